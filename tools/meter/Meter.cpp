// The installer's progress-bar library. Loading it registers the window class "meter";
// unloading it takes the class away again. A meter keeps two words: the number of parts of
// the whole job (message 0x0400) and the parts done (0x0402), and shows done / total as a bar
// filled from the left: drawn into its own client area, and handed to the window system's
// progress bar where there is one.
//
// The library takes the platform's calls from the program that loads it.
#include "platform/gdi/DrawApi.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <algorithm>

namespace {

constexpr UINT MM_SETTOTAL = WM_USER + 0;
constexpr UINT MM_SETDONE = WM_USER + 2;
constexpr int kTotalWord = 0;
constexpr int kDoneWord = 2;

void paintMeter(HWND hwnd)
{
    PAINTSTRUCT ps;
    const HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    const WORD total = GetWindowWord(hwnd, kTotalWord);
    const WORD done = GetWindowWord(hwnd, kDoneWord);
    const int width = client.right - client.left;
    const int filled = total == 0 ? 0 : int(long(width) * std::min(done, total) / total);
    RECT bar = client;
    bar.right = client.left + filled;
    RECT rest = client;
    rest.left = bar.right;
    const HBRUSH doneBrush = CreateSolidBrush(0x800000); // dark blue (0x00BBGGRR)
    const HBRUSH restBrush = CreateSolidBrush(0xFFFFFF);
    FillRect(hdc, &bar, doneBrush);
    FillRect(hdc, &rest, restBrush);
    DeleteObject(doneBrush);
    DeleteObject(restBrush);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK MeterWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case MM_SETTOTAL:
    case MM_SETDONE:
        SetWindowWord(hwnd, message == MM_SETTOTAL ? kTotalWord : kDoneWord, wParam);
        SetWindowProgress(hwnd, GetWindowWord(hwnd, kDoneWord), GetWindowWord(hwnd, kTotalWord));
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_PAINT:
        paintMeter(hwnd);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

__attribute__((constructor)) void registerMeter()
{
    WNDCLASS wc;
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = MeterWndProc;
    wc.cbWndExtra = 4;
    wc.lpszClassName = "meter";
    RegisterClass(&wc);
}

__attribute__((destructor)) void unregisterMeter()
{
    UnregisterClass("meter", 0);
}

} // namespace
