// The show on the Qt backend (offscreen) on a screen of device pixel ratio 2: F11 makes the
// window full screen without its menu bar and Escape brings it back; the framebuffer is drawn
// pixel for pixel at twice its size, crisp.
#include "demo/FolderShow.h"
#include "demo/MainWindow.h"
#include "engine/Pacing.h"
#include "engine/TransInfo.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/user/Backend.h"
#include "platform/user/UserState.h"
#include "resources/pltdemo/PltdemoResources.h"
#include "tests/support/PhotoEncoders.h"
#include "tests/support/TempDir.h"
#include "tests/support/QtScreen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <utility>

// Qt's font database keeps fontconfig's caches for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

// Before Qt starts: every screen of this program has two device pixels per logical one.
const bool kScaled = ::setenv("QT_SCALE_FACTOR", "2", 1) == 0;

void pump(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    MSG msg;
    do {
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    } while (std::chrono::steady_clock::now() < end);
}

TEST(DemoQtScreen, FullScreenAndDoubleDensityDrawing)
{
    ASSERT_TRUE(kScaled);
    testsupport::StartQtScreen(1024, 768);
    plt::user::registerResources(0, resources::pltdemoResources());
    demo::program() = demo::ProgramState{};
    testsupport::TempDir dir;
    dir.write("PELTRANO.INI", "[Last Information]\nNUMFILES=-1\n");
    demo::program().programDirectory = dir.path().string() + "/";
    // One-pixel stripes: any smoothing of the enlarged framebuffer would mix them.
    const std::string stripes = dir.write("stripes.png", testsupport::EncodePng(64, 64, [](int x, int) {
        return x % 2 ? testsupport::Rgba{255, 255, 255, 255} : testsupport::Rgba{0, 0, 0, 255};
    }));
    demo::BeginFolderShow({stripes});

    HWND main = demo::CreateMainWindow(0, SW_SHOWNORMAL);
    ASSERT_NE(main, 0);
    engine::SetPacingMode(engine::PACING_NONE, main);
    SetActiveWindow(main);
    pump(std::chrono::milliseconds(300));

    QWidget* view = plt::backend::qtClientViewOf(main);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->devicePixelRatioF(), 2.0);
    const QImage drawn = view->grab().toImage();
    RECT client{};
    GetClientRect(main, &client);
    ASSERT_EQ(drawn.width(), 2 * client.right);
    // Every framebuffer pixel becomes two by two device pixels of exactly its colour.
    const HDC hdc = GetDC(main);
    const int y = client.bottom / 2;
    int changes = 0;
    COLORREF previous = GetPixel(hdc, client.right / 2 - 60, y);
    for (int x = client.right / 2 - 60; x < client.right / 2 + 60; ++x) {
        const COLORREF c = GetPixel(hdc, x, y);
        const QRgb expected = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
        for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
            ASSERT_EQ(drawn.pixel(2 * x + dx, 2 * y + dy) & 0xFFFFFF, expected & 0xFFFFFF) << x << "," << y;
        changes += c != previous;
        previous = c;
    }
    ReleaseDC(main, hdc);
    EXPECT_GT(changes, 10) << "the stripes are there";

    SendMessage(main, WM_KEYDOWN, VK_F11, 0);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_NE(screen.size(), QSize(1024, 768)) << "a real screen unlike the virtual one";
    GetClientRect(main, &client);
    EXPECT_EQ(client.right, screen.width()) << "full screen is the real screen from the start";
    EXPECT_EQ(client.bottom, screen.height());
    pump(std::chrono::milliseconds(300));
    EXPECT_TRUE(view->window()->isFullScreen());
    GetClientRect(main, &client);
    EXPECT_EQ(client.right, screen.width());
    EXPECT_EQ(client.bottom, screen.height());
    EXPECT_EQ(plt::backend::qtMenuBarOf(main), nullptr);

    demo::program().runState = demo::RUN_TEST_SLIDE; // Escape then stops without a message box
    SendMessage(main, WM_KEYDOWN, VK_ESCAPE, 0);
    pump(std::chrono::milliseconds(300));
    EXPECT_FALSE(view->window()->isFullScreen());
    ASSERT_NE(plt::backend::qtMenuBarOf(main), nullptr);
    EXPECT_TRUE(plt::backend::qtMenuBarOf(main)->isVisible());

    DestroyWindow(main);
    pump(std::chrono::milliseconds(0));
    demo::EndFolderShow();
    plt::user::useHeadlessBackend();
}

} // namespace
