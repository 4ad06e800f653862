// The system metrics and colours, and the frame, caption and menu bar that the metrics
// describe around a window's client area.
#include "platform/gdi/GdiState.h"
#include "platform/user/Backend.h"
#include "platform/user/Internal.h"

#include <iterator>

namespace plt::user {

namespace {

constexpr int kCaption = 20;
constexpr int kMenuBar = 18;
constexpr int kFrame = 4;
constexpr int kDialogFrame = 4;

} // namespace

RECT nonClientInsets(DWORD style, DWORD exStyle, bool hasMenu)
{
    int frame = 0;
    if (style & WS_THICKFRAME)
        frame = kFrame;
    else if ((style & WS_CAPTION) == WS_DLGFRAME || (style & DS_MODALFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        frame = kDialogFrame;
    else if (style & WS_BORDER)
        frame = 1;
    // The frame, caption and menu bar are as tall as their metrics say (SM_CYFRAME,
    // SM_CYCAPTION, SM_CYMENU), so a program that works out its client area from the metrics
    // gets the one the window has.
    RECT r{frame, frame, frame, frame};
    if ((style & WS_CAPTION) == WS_CAPTION && !(style & WS_CHILD))
        r.top += kCaption;
    if (hasMenu && !(style & WS_CHILD))
        r.top += kMenuBar;
    return r;
}

} // namespace plt::user

using namespace plt::user;

void AdjustWindowRect(RECT* rect, DWORD style, BOOL bMenu)
{
    if (!rect)
        return;
    const RECT insets = nonClientInsets(style, 0, bMenu != FALSE);
    rect->left -= insets.left;
    rect->top -= insets.top;
    rect->right += insets.right;
    rect->bottom += insets.bottom;
}

int GetSystemMetrics(int index)
{
    const auto& d = plt::gdi::gdiState().display.config();
    switch (index) {
    case SM_CXSCREEN: return d.width;
    case SM_CYSCREEN: return d.height;
    case SM_CXVSCROLL: return 17;
    case SM_CYHSCROLL: return 17;
    case SM_CYCAPTION: return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return kDialogFrame;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return kMenuBar;
    case SM_CXFULLSCREEN: return d.width;
    case SM_CYFULLSCREEN: return d.height - kCaption;
    case SM_MOUSEPRESENT: return 1;
    case SM_CXMIN: return 100;
    case SM_CYMIN: return 28;
    case SM_CXFRAME:
    case SM_CYFRAME: return kFrame;
    case SM_CXDOUBLECLK: return 4;
    case SM_CYDOUBLECLK: return 4;
    default: return 0;
    }
}

DWORD GetSysColor(int index)
{
    // The default colour scheme of the platform.
    static constexpr DWORD kColors[] = {
        0xC0C0C0, 0x808000, 0x800000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0xFFFFFF,
        0xC0C0C0, 0xC0C0C0, 0xFFFFFF, 0x800000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080, 0x000000, 0x000000,
        0xFFFFFF,
    };
    if (index < 0 || index >= int(std::size(kColors)))
        return 0;
    return kColors[index];
}

int GetDisplayRefreshRate()
{
    const int hz = backend().refreshRate();
    return hz >= 1 ? hz : 60;
}
