// The STATIC class: text, icons, frames and rectangles. Nothing but its text and icon
// changes; it never takes the focus.
#include "platform/user/Backend.h"
#include "platform/user/Internal.h"

namespace plt::user {

LRESULT staticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ControlState* c = controlOf(hwnd, ControlKind::Static);
    if (!c)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case STM_SETICON: {
        const HICON old = c->icon;
        c->icon = HICON(wParam);
        backend().controlChanged(hwnd);
        return old;
    }
    case STM_GETICON:
        return c->icon;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace plt::user
