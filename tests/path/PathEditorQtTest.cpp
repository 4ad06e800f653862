// The path editor on the Qt backend (QT_QPA_PLATFORM=offscreen): a real maximized window
// whose client widget takes Qt mouse and key events; P3 dragged with the mouse and Enter
// pressed change the path.
#include "path/PathEditor.h"
#include "path/PathEditorState.h"
#include "path/PathEditorView.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/user/Backend.h"
#include "platform/user/Resources.h"
#include "platform/user/User.h"
#include "platform/user/UserState.h"
#include "tests/path/ScriptedUser.h"
#include "tests/support/QtScreen.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

// Qt's font database keeps fontconfig's caches for the life of the process; the leak checker
// of sanitizer builds is told so.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

LRESULT MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The widget that shows the window's client area and takes its input.
QWidget* ClientWidget(HWND hwnd)
{
    // Null when the window has no Qt widget, which the caller has to check before sending events.
    QWidget* top = plt::backend::qtWidgetOf(hwnd);
    return top ? top->findChild<QWidget*>() : nullptr;
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    // Qt wants the button that changed and, apart from it, the buttons down after the event: a
    // press lists its own button as held, a release does not, and a move has no changed button.
    // sendEvent delivers before it returns, so the event can live on the stack.
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

class PathEditorQtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::StartQtScreen(1024, 768);
        WNDCLASS wc;
        wc.lpfnWndProc = MainProc;
        wc.lpszClassName = "Peltrano";
        wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
        ASSERT_NE(RegisterClass(&wc), 0);
        main = CreateWindow("Peltrano", "Peltrano", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, 0, 640, 480, 0, 0,
            0, nullptr);
        ASSERT_NE(main, 0);
        MSG msg;
        // Handles what creating and showing the window queued, so that the editor's loop starts
        // from an empty queue.
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }
    void TearDown() override
    {
        DestroyWindow(main);
        // Counted before the reset, so that the zero is owed to the windows having been destroyed.
        EXPECT_EQ(plt::user::liveUserObjects(plt::ObjectKind::Window), 0u);
        plt::user::useHeadlessBackend();
        plt::user::resetUser();
    }
    HWND main = 0;
};

TEST_F(PathEditorQtTest, DraggingP3WithTheMouseAndPressingEnterMovesIt)
{
    // Counts from before the editor opens; the same numbers must be found after it has closed.
    const std::size_t dcs = plt::gdi::liveObjects(plt::ObjectKind::DC);
    const std::size_t bitmaps = plt::gdi::liveObjects(plt::ObjectKind::Bitmap);
    path::PATHINFO pathInfo = path::DefaultPath();
    // Filled in by the first step while EditPath runs, as it depends on the size of the editor's
    // client area.
    POINT expected{};
    pathtest::ScriptedUser user;
    // The steps are handed over before EditPath is called, because that call runs its own message
    // loop and returns when the editor is finished.
    user.start("PLTMOVEMENT", {
        [&](HWND editor) {
            QWidget* top = plt::backend::qtWidgetOf(editor);
            QWidget* view = ClientWidget(editor);
            ASSERT_NE(view, nullptr);
            EXPECT_TRUE(top->isVisible());
            EXPECT_TRUE(IsZoomed(editor));
            // Where P3 is on the screen, through the editor's own mapping.
            RECT client, mainClient;
            GetClientRect(editor, &client);
            GetClientRect(main, &mainClient);
            path::PATHEDITINFO e;
            e.W = client.right;
            e.H = client.bottom;
            e.mainW = mainClient.right;
            e.mainH = mainClient.bottom;
            // The zoom handle's initial place. The product comes before the division to keep
            // precision: a width of 1024 gives 4096 / 5 = 819.
            e.hx = 4 * e.W / 5;
            e.hy = 4 * e.H / 5;
            // A separate memory DC gets the mapping, so the editor's own DC is not touched by the
            // calculation.
            const HDC hdc = CreateCompatibleDC(0);
            path::SetEditorMapping(hdc, e);
            POINT p3{150, 150};
            LPtoDP(hdc, &p3, 1);
            const QPoint from(p3.x, p3.y);
            const QPoint to = from + QPoint(90, -60);
            const POINT grabbed = path::EditorToMain(hdc, from.x(), from.y());
            const POINT dropped = path::EditorToMain(hdc, to.x(), to.y());
            DeleteDC(hdc);
            // The handle keeps its distance from the mouse, so P3 moves by the difference of the
            // two converted points. If the press converts to (151, 150) and the drop to (190,
            // 130), P3 ends at (189, 130), not at the drop itself.
            expected = POINT{150 + dropped.x - grabbed.x, 150 + dropped.y - grabbed.y};
            SendMouse(view, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
            SendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
            SendMouse(view, QEvent::MouseMove, from + QPoint(30, -20), Qt::NoButton, Qt::LeftButton);
            SendMouse(view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
            SendMouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        },
        [](HWND editor) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
            QCoreApplication::sendEvent(ClientWidget(editor), &press);
        },
    }, 5);
    const int result = path::EditPath(main, &pathInfo, 0);
    user.stop();
    EXPECT_EQ(result, 1);
    // Shows that the 90 pixels to the right amount to at least one unit; a drag that converts to
    // no movement would prove nothing below.
    EXPECT_GT(expected.x, 150);
    EXPECT_EQ(pathInfo.xEnd, expected.x);
    EXPECT_EQ(pathInfo.yEnd, expected.y);
    EXPECT_EQ(pathInfo.cxEnd, 100);
    EXPECT_EQ(pathInfo.xMid1, 50) << "only P3 moved";
    EXPECT_EQ(FindWindow("PLTMOVEMENT", nullptr), 0);
    EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::DC), dcs);
    EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::Bitmap), bitmaps);
}

} // namespace
