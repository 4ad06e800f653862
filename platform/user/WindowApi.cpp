// The window calls of the facade: making and destroying windows, the window tree, places and
// coordinates, text, focus, activation and capture, enabling, and a window's words and longs.
// Each checks its arguments, converts them and calls the core (WindowManager.cpp).
#include "platform/user/Backend.h"
#include "platform/user/DdeLink.h"
#include "platform/user/Internal.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

using namespace plt::user;

namespace {

std::string textOf(LPCSTR s)
{
    return (s && !IS_INTRESOURCE(s)) ? std::string(s) : std::string();
}

std::string classNameOf(LPCSTR s)
{
    if (!s)
        return {};
    if (IS_INTRESOURCE(s))
        return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(s));
    return s;
}

} // namespace

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
    HWND parent, HMENU menu, HINSTANCE instance, const void* param)
{
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
    int height, HWND parent, HMENU menu, HINSTANCE instance, const void* param)
{
    if (!className || !isGuiThread())
        return 0;
    CreateParams p;
    p.exStyle = exStyle;
    p.className = classNameOf(className);
    p.text = textOf(windowName);
    p.style = style;
    p.x = x;
    p.y = y;
    p.cx = width;
    p.cy = height;
    p.parent = parent;
    p.menu = menu;
    p.instance = instance;
    p.param = param;
    return createWindow(p);
}

BOOL DestroyWindow(HWND hwnd)
{
    if (!isGuiThread())
        return FALSE;
    return destroyWindow(hwnd) ? TRUE : FALSE;
}

BOOL IsWindow(HWND hwnd)
{
    return isGuiThread() && userState().window(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd)
{
    return isShownWithParents(hwnd) ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    return isDescendant(parent, hwnd) ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd)
{
    const Window* w = userState().window(hwnd);
    if (!w)
        return 0;
    return w->isChild() ? w->parent : w->owner;
}

HWND GetWindow(HWND hwnd, UINT relation)
{
    return relatedWindow(hwnd, relation);
}

BOOL ShowWindow(HWND hwnd, int command)
{
    if (!isGuiThread())
        return FALSE;
    if (isRemoteWindow(hwnd))
        return callRemoteWindow(hwnd, WindowCallKind::Show, WORD(command)).value_or(FALSE) ? TRUE : FALSE;
    return showWindowCore(hwnd, command) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    if (!userState().window(hwnd) || width < 0 || height < 0)
        return FALSE;
    setWindowRect(hwnd, RECT{x, y, x + width, y + height}, repaint != FALSE, true);
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags)
{
    UserState& s = userState();
    Window* w = s.window(hwnd);
    if (!w)
        return FALSE;
    RECT r = w->rect;
    if (!(flags & SWP_NOMOVE)) {
        const int width = r.right - r.left, height = r.bottom - r.top;
        r = RECT{x, y, x + width, y + height};
    }
    if (!(flags & SWP_NOSIZE)) {
        if (cx < 0 || cy < 0)
            return FALSE;
        r.right = r.left + cx;
        r.bottom = r.top + cy;
    }
    setWindowRect(hwnd, r, !(flags & SWP_NOREDRAW), true);
    if (flags & SWP_SHOWWINDOW)
        showWindowCore(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (flags & SWP_HIDEWINDOW)
        showWindowCore(hwnd, SW_HIDE);
    return TRUE;
}

BOOL BringWindowToTop(HWND hwnd)
{
    if (!userState().window(hwnd))
        return FALSE;
    setActive(hwnd, true);
    return TRUE;
}

void GetClientRect(HWND hwnd, RECT* rect)
{
    if (!rect)
        return;
    const Window* w = userState().window(hwnd);
    *rect = w ? RECT{0, 0, w->clientWidth(), w->clientHeight()} : RECT{};
}

void GetWindowRect(HWND hwnd, RECT* rect)
{
    if (!rect)
        return;
    const Window* w = userState().window(hwnd);
    if (!w) {
        *rect = RECT{};
        return;
    }
    POINT origin{};
    if (w->isChild())
        origin = clientOrigin(w->parent);
    *rect = RECT{w->rect.left + origin.x, w->rect.top + origin.y, w->rect.right + origin.x, w->rect.bottom + origin.y};
}

void ClientToScreen(HWND hwnd, POINT* point)
{
    if (!point || !userState().window(hwnd))
        return;
    const POINT o = clientOrigin(hwnd);
    point->x += o.x;
    point->y += o.y;
}

void ScreenToClient(HWND hwnd, POINT* point)
{
    if (!point || !userState().window(hwnd))
        return;
    const POINT o = clientOrigin(hwnd);
    point->x -= o.x;
    point->y -= o.y;
}

void SetWindowText(HWND hwnd, LPCSTR text)
{
    SendMessage(hwnd, WM_SETTEXT, 0, static_cast<const void*>(text ? text : ""));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(std::min(size, 0xFFFF)), static_cast<void*>(buffer)));
}

int GetWindowTextLength(HWND hwnd)
{
    return int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, LPARAM(0)));
}

HWND SetFocus(HWND hwnd)
{
    UserState& s = userState();
    const HWND old = s.focus;
    if (hwnd != 0) {
        const Window* w = s.window(hwnd);
        if (!w || !w->enabled)
            return 0;
        setActive(hwnd, true); // the top-level window of hwnd, unless it is active already
    }
    setFocusTo(hwnd, true);
    return old;
}

HWND GetFocus()
{
    return userState().focus;
}

HWND GetActiveWindow()
{
    return userState().active;
}

HWND SetActiveWindow(HWND hwnd)
{
    UserState& s = userState();
    const HWND old = s.active;
    if (!s.window(hwnd))
        return 0;
    setActive(hwnd, true);
    return old;
}

HWND SetCapture(HWND hwnd)
{
    UserState& s = userState();
    const HWND old = s.capture;
    if (s.window(hwnd))
        s.capture = hwnd;
    return old;
}

void ReleaseCapture()
{
    userState().capture = 0;
}

HWND GetCapture()
{
    return userState().capture;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName)
{
    std::optional<std::string> classKey;
    if (className)
        classKey = upperCase(classNameOf(className));
    std::optional<std::string> title;
    if (windowName)
        title = windowName;
    if (const HWND found = findTopLevelWindow(classKey, title))
        return found;
    return (classKey || title) ? findRemoteWindow(classKey, title) : HWND(0);
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    if (isRemoteWindow(hwnd))
        return callRemoteWindow(hwnd, WindowCallKind::Enable, enable != FALSE).value_or(FALSE) ? TRUE : FALSE;
    return enableWindowCore(hwnd, enable != FALSE) ? TRUE : FALSE;
}

BOOL SetWindowProgress(HWND hwnd, UINT done, UINT total)
{
    Window* w = userState().window(hwnd);
    if (!w || !w->isChild())
        return FALSE;
    w->progress = Window::Progress{done, total};
    backend().progressChanged(hwnd);
    return TRUE;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    if (isRemoteWindow(hwnd))
        return callRemoteWindow(hwnd, WindowCallKind::IsEnabled, 0).value_or(FALSE) ? TRUE : FALSE;
    const Window* w = userState().window(hwnd);
    return w && w->enabled ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd)
{
    const Window* w = userState().window(hwnd);
    return w && w->minimized ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd)
{
    const Window* w = userState().window(hwnd);
    return w && w->maximized ? TRUE : FALSE;
}

WORD GetWindowWord(HWND hwnd, int offset)
{
    Window* w = userState().window(hwnd);
    return w ? windowWord(*w, offset) : WORD(0);
}

WORD SetWindowWord(HWND hwnd, int offset, WORD value)
{
    Window* w = userState().window(hwnd);
    return w ? setWindowWordCore(*w, offset, value) : WORD(0);
}

LONG GetWindowLong(HWND hwnd, int offset)
{
    Window* w = userState().window(hwnd);
    return w ? windowLong(*w, offset) : 0;
}

LONG SetWindowLong(HWND hwnd, int offset, LONG value)
{
    Window* w = userState().window(hwnd);
    return w ? setWindowLongCore(*w, offset, value) : 0;
}

WNDPROC SubclassWindow(HWND hwnd, WNDPROC proc)
{
    Window* w = userState().window(hwnd);
    if (!w || !proc)
        return nullptr;
    return std::exchange(w->proc, proc);
}
