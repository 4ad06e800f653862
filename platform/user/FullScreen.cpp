// Full screen: a top-level window loses its caption, border and menu bar and covers the
// screen; going back restores them and its place.
#include "platform/user/Backend.h"
#include "platform/user/User.h"
#include "platform/user/UserState.h"
#include "platform/user/Window.h"

namespace {

// Every style bit of the frame: caption, border, sizing frame, system menu, the boxes.
constexpr DWORD kFrameStyles = WS_OVERLAPPEDWINDOW | WS_DLGFRAME | WS_BORDER;

} // namespace

BOOL SetWindowFullScreen(HWND hwnd, BOOL full)
{
    using plt::user::Window;
    Window* w = plt::user::userState().window(hwnd);
    if (!w || w->isChild())
        return FALSE;
    if ((full != FALSE) == w->fullScreen.has_value())
        return TRUE;
    if (full) {
        const Window::Restore restore{w->style, w->rect, w->menu};
        SetMenu(hwnd, 0);
        SetWindowLong(hwnd, GWL_STYLE, LONG((restore.style & ~kFrameStyles) | WS_POPUP));
        // The window record may move while messages are sent: look it up again.
        if ((w = plt::user::userState().window(hwnd)) == nullptr)
            return FALSE;
        w->fullScreen = restore;
        // The real screen, which may be larger or smaller than the virtual one.
        const RECT screen = plt::user::backend().screenOf(hwnd);
        MoveWindow(hwnd, screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top, TRUE);
    } else {
        const Window::Restore restore = *w->fullScreen;
        w->fullScreen.reset();
        SetWindowLong(hwnd, GWL_STYLE, LONG(restore.style));
        SetMenu(hwnd, restore.menu);
        MoveWindow(hwnd, restore.rect.left, restore.rect.top, restore.rect.right - restore.rect.left,
            restore.rect.bottom - restore.rect.top, TRUE);
    }
    plt::user::backend().fullScreenChanged(hwnd);
    return TRUE;
}

BOOL IsWindowFullScreen(HWND hwnd)
{
    const plt::user::Window* w = plt::user::userState().window(hwnd);
    return w && w->fullScreen ? TRUE : FALSE;
}
