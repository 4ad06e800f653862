// A show driven by the Qt backend's own input events (offscreen): a click on the picture, the
// wheel and PageDown/PageUp move through the pictures, P pauses the show and the title says so.
#include "demo/FolderShow.h"
#include "demo/MainWindow.h"
#include "demo/ShowPause.h"
#include "engine/Pacing.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/user/Backend.h"
#include "resources/pltdemo/PltdemoResources.h"
#include "tests/support/PhotoEncoders.h"
#include "tests/support/QtScreen.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

// Runs at least one full pass even for a duration of zero, since the clock is checked only after
// the body. Each pass lets Qt deliver its events first, so that window messages they post are
// dispatched in the same pass.
void pump(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    MSG msg;
    do {
        QCoreApplication::processEvents();
        // Drains the queue completely, including messages posted by the handlers being dispatched,
        // such as the character message TranslateMessage adds for a key-down.
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    } while (std::chrono::steady_clock::now() < end);
}

std::string title(HWND hwnd)
{
    // A title longer than 259 characters would be cut at its end, the very part titleEndsWith
    // compares.
    char text[260] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

// Runs the loop until the title ends with `ending`.
bool titleEndsWith(HWND hwnd, const std::string& ending)
{
    // Returns without pumping if the title already matches; otherwise gives up after 200 rounds of
    // at least 5 ms, about a second.
    for (int i = 0; i < 200 && !title(hwnd).ends_with(ending); ++i)
        pump(std::chrono::milliseconds(5));
    return title(hwnd).ends_with(ending);
}

void click(QWidget* view)
{
    const QPointF at(view->width() / 2.0, view->height() / 2.0);
    const QPointF global = view->mapToGlobal(at);
    // The last button argument is the state after the event: the left button is held after the
    // press, none after the release. sendEvent delivers synchronously and takes no ownership, so
    // the events can live on the stack.
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &release);
}

// One notch: positive away from the user.
void wheel(QWidget* view, int notches)
{
    const QPointF at(view->width() / 2.0, view->height() / 2.0);
    // Qt counts the angle in eighths of a degree, 120 for a usual notch of 15 degrees: notches =
    // -1 gives -120, towards the user.
    QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &event);
}

void press(QWidget* view, int key)
{
    // The event carries no text, only the key code.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(view, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(view, &up);
}

TEST(DemoQtShowInput, ClicksTheWheelAndPageKeysMoveThroughThePicturesAndPPauses)
{
    testsupport::StartQtScreen(1024, 768);
    plt::user::registerResources(0, resources::pltdemoResources());
    demo::program() = demo::ProgramState{};
    testsupport::TempDir dir;
    dir.write("PELTRANO.INI", "[Last Information]\nNUMFILES=-1\n");
    demo::program().programDirectory = dir.path().string() + "/";
    // All three pictures are the same grey, so only the title tells which one is showing.
    std::vector<std::string> files;
    for (const char* name : {"1-red.png", "2-blue.png", "3-green.png"})
        files.push_back(dir.write(name, testsupport::EncodePng(32, 24, [](int, int) {
            return testsupport::Rgba{90, 90, 90, 255};
        })));
    demo::BeginFolderShow(files);

    HWND main = demo::CreateMainWindow(0, SW_SHOWNORMAL);
    ASSERT_NE(main, 0);
    engine::SetPacingMode(engine::PACING_NONE, main);
    SetActiveWindow(main);
    QWidget* view = plt::backend::qtClientViewOf(main);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(titleEndsWith(main, "(1-red.png)"));

    // The steps go 1, 2, 3, 2, 3, 2: each changes the title, so a wait cannot pass on the previous
    // one, and none runs past either end of the list.
    click(view);
    EXPECT_TRUE(titleEndsWith(main, "(2-blue.png)")) << "a left click goes forward";
    wheel(view, -1);
    EXPECT_TRUE(titleEndsWith(main, "(3-green.png)")) << "the wheel turned towards the user goes forward";
    wheel(view, 1);
    EXPECT_TRUE(titleEndsWith(main, "(2-blue.png)")) << "turned away, back";
    press(view, Qt::Key_PageDown);
    EXPECT_TRUE(titleEndsWith(main, "(3-green.png)"));
    press(view, Qt::Key_PageUp);
    EXPECT_TRUE(titleEndsWith(main, "(2-blue.png)"));
    press(view, Qt::Key_P);
    // The picture's name is part of the ending, so this also checks that P did not move the show.
    // Once resumed, the plain ending matches only when the suffix is gone.
    EXPECT_TRUE(titleEndsWith(main, "(2-blue.png) (paused)"));
    EXPECT_TRUE(demo::ShowPaused());
    press(view, Qt::Key_P);
    EXPECT_TRUE(titleEndsWith(main, "(2-blue.png)"));
    EXPECT_FALSE(demo::ShowPaused());

    DestroyWindow(main);
    // One pass handles what the destroyed window left queued, while the folder show and the Qt
    // backend are still in place.
    pump(std::chrono::milliseconds(0));
    demo::EndFolderShow();
    plt::user::useHeadlessBackend();
}

} // namespace
