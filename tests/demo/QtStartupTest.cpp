// The demo starting on the Qt backend (offscreen): its window with the menu bar, and
// closing it ending the message loop.
#include "demo/MainWindow.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/gdi/GdiState.h"
#include "platform/user/Backend.h"
#include "platform/user/UserState.h"
#include "resources/pltdemo/PltdemoResources.h"
#include "tests/support/TempDir.h"
#include "tests/support/QtScreen.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenuBar>

#include <gtest/gtest.h>

// Qt's font database keeps fontconfig's caches for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

TEST(DemoQtStartup, MainWindowOpensWithItsMenuAndClosingEndsTheLoop)
{
    testsupport::StartQtScreen(1024, 768);
    plt::user::registerResources(0, resources::pltdemoResources());
    demo::program() = demo::ProgramState{};
    // An empty slide list of its own: a missing one would be reported in a modal box.
    testsupport::TempDir dir;
    dir.write("PELTRANO.INI", "[Last Information]\nNUMFILES=-1\n");
    demo::program().programDirectory = dir.path().string() + "/";

    HWND main = demo::CreateMainWindow(0, SW_SHOWNORMAL);
    ASSERT_NE(main, 0);
    // No intro: its pictures are not here, and the missing ones would be reported in modal boxes.
    demo::program().introCounter = demo::INTRO_DONE;
    EXPECT_TRUE(IsWindowVisible(main));
    QMenuBar* bar = plt::backend::qtMenuBarOf(main);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 4);
    EXPECT_EQ(bar->actions()[0]->text(), "&Setup");
    EXPECT_EQ(bar->actions()[3]->text(), "&Help");

    // The client area is what the frame metrics leave of the 640 x 520 window (632 x 474),
    // also once Qt has laid it out with its menu bar, whatever height that bar takes.
    MSG pending;
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        while (PeekMessage(&pending, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&pending);
    }
    const SIZE expected{632, 474};
    RECT client{};
    GetClientRect(main, &client);
    EXPECT_EQ(client.right, expected.cx);
    EXPECT_EQ(client.bottom, expected.cy);
    const QWidget* view = plt::backend::qtClientViewOf(main);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->width(), expected.cx) << "the widget showing the client area";
    EXPECT_EQ(view->height(), expected.cy);

    PostMessage(main, WM_CLOSE, 0, 0L);
    MSG msg;
    int dispatched = 0;
    while (GetMessage(&msg, 0, 0, 0) > 0 && dispatched < 10000) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        ++dispatched;
    }
    EXPECT_EQ(msg.message, UINT(WM_QUIT)) << "closing the window ends the program's loop";
    EXPECT_FALSE(IsWindow(main));
    plt::user::useHeadlessBackend();
}

} // namespace
