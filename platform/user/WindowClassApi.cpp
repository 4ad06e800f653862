// The window-class calls of the facade: registering, unregistering and asking classes. The
// registry and its rules are in WindowClass.h.
#include "platform/user/Internal.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace plt::user;

ATOM RegisterClass(const WNDCLASS* wc)
{
    if (!wc)
        return 0;
    WindowClass* c = userState().classes.add(*wc);
    return c ? c->atom : ATOM(0);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance)
{
    if (!className || IS_INTRESOURCE(className))
        return FALSE;
    return userState().classes.remove(className, instance) ? TRUE : FALSE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wc)
{
    if (!className || IS_INTRESOURCE(className) || !wc)
        return FALSE;
    const WindowClass* c = userState().classes.find(className, instance);
    if (!c)
        return FALSE;
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = int(c->extra.size());
    wc->cbWndExtra = c->wndExtra;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    wc->lpszMenuName = nullptr;
    wc->lpszClassName = className;
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size)
{
    const Window* w = userState().window(hwnd);
    if (!w || !w->windowClass || !buffer || size <= 0)
        return 0;
    const std::string& name = w->windowClass->name;
    const std::size_t n = std::min(name.size(), std::size_t(size - 1));
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return int(n);
}
