// Mouse input from the window system: double clicks reach a window as such only when its
// class asks for them (CS_DBLCLKS); other windows get a second button-down. Positions travel
// in lParam as signed client coordinates; the wheel's turn travels in wParam, its position in
// screen coordinates.
#include "UserTestSupport.h"

#include "platform/user/NativeEvents.h"

using namespace usertest;

namespace {

TEST_F(UserTest, DoubleClicksReachOnlyWindowsWhoseClassAsksForThem)
{
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Clicks";
    ASSERT_NE(RegisterClass(&wc), 0);
    const HWND wants = CreateWindow("Clicks", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, 0, 0, 0, nullptr);
    const HWND plain = makeWindow();
    drain();
    seen().clear();
    for (const HWND hwnd : {wants, plain}) {
        plt::user::nativeMouse(hwnd, WM_LBUTTONDBLCLK, 5, -3, MK_LBUTTON);
        plt::user::nativeMouse(hwnd, WM_RBUTTONDBLCLK, 7, 9, MK_RBUTTON);
    }
    drain();
    const auto mouse = [](HWND hwnd) {
        std::vector<UINT> out;
        for (const Seen& s : seen())
            if (s.hwnd == hwnd && s.message >= WM_MOUSEFIRST && s.message <= WM_MOUSELAST)
                out.push_back(s.message);
        return out;
    };
    EXPECT_EQ(mouse(wants), (std::vector<UINT>{WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK}));
    EXPECT_EQ(mouse(plain), (std::vector<UINT>{WM_LBUTTONDOWN, WM_RBUTTONDOWN}));
    for (const Seen& s : seen())
        if (s.hwnd == wants && s.message == WM_LBUTTONDBLCLK) {
            EXPECT_EQ(s.wParam, MK_LBUTTON);
            EXPECT_EQ(short(LOWORD(s.lParam)), 5);
            EXPECT_EQ(short(HIWORD(s.lParam)), -3);
        }
}

TEST_F(UserTest, TheWheelPostsItsSignedTurnAndThePointerOnTheScreen)
{
    const HWND hwnd = CreateWindow("Recorder", "", WS_POPUP | WS_VISIBLE, 40, 30, 100, 80, 0, 0, 0, nullptr);
    drain();
    seen().clear();
    plt::user::nativeWheel(hwnd, -WHEEL_DELTA, 5, 6);
    plt::user::nativeWheel(hwnd, 0, 5, 6); // no turn, no message
    plt::user::nativeWheel(hwnd, 100000, 1, 2);
    drain();
    std::vector<std::pair<short, LPARAM>> wheel;
    for (const Seen& s : seen())
        if (s.hwnd == hwnd && s.message == WM_MOUSEWHEEL)
            wheel.emplace_back(short(s.wParam), s.lParam);
    EXPECT_EQ(wheel, (std::vector<std::pair<short, LPARAM>>{{-WHEEL_DELTA, MAKELPARAM(45, 36)}, {32767, MAKELPARAM(41, 32)}}));
}

} // namespace
