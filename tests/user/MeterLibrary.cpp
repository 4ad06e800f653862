// A library like the installer's progress-bar library: loading it registers the "meter"
// class, unloading it unregisters the class. Its symbols come from the program that loads
// it.
#include "platform/user/User.h"

namespace {

LRESULT CALLBACK MeterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_USER + 0:
        SetWindowWord(hwnd, 0, wParam);
        return 0;
    case WM_USER + 2: {
        const WORD total = GetWindowWord(hwnd, 0);
        return total ? LRESULT(wParam) * 100 / total : 0;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

__attribute__((constructor)) void registerMeter()
{
    WNDCLASS wc;
    wc.lpfnWndProc = MeterProc;
    wc.lpszClassName = "meter";
    wc.cbWndExtra = 4;
    wc.style = CS_GLOBALCLASS;
    RegisterClass(&wc);
}

__attribute__((destructor)) void unregisterMeter()
{
    UnregisterClass("meter", 0);
}

} // namespace
