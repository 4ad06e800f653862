// The palette messages of the palette display: WM_QUERYNEWPALETTE to a top-level window that
// becomes active, so it can realize its palette in the foreground, and WM_PALETTECHANGED to
// every top-level window after a window's foreground palette changed the system palette, so
// the others can realize theirs again in what is left.
#include "platform/gdi/GdiState.h"
#include "platform/gdi/PaletteRealizedHook.h"
#include "platform/user/Internal.h"

#include <algorithm>
#include <vector>

namespace plt::user {

namespace {

HWND windowOfDc(HDC hdc)
{
    HWND owner = 0;
    userState().windows.forEach([&](std::uint16_t hwnd, const Window& w) {
        if (w.ownDc == hdc || std::find(w.lentDcs.begin(), w.lentDcs.end(), hdc) != w.lentDcs.end())
            owner = hwnd;
    });
    return owner;
}

void paletteRealized(HDC hdc)
{
    // A window that realizes its palette in answer realizes it in the background, which
    // cannot change the system palette again; the guard keeps a careless one from looping.
    static bool telling = false;
    const HWND realizer = windowOfDc(hdc);
    if (telling || !realizer)
        return;
    telling = true;
    std::vector<HWND> top;
    userState().windows.forEach([&](std::uint16_t hwnd, const Window& w) {
        if (!w.isChild() && !w.destroying)
            top.push_back(hwnd);
    });
    for (HWND hwnd : top)
        if (userState().window(hwnd))
            sendMessageCore(hwnd, WM_PALETTECHANGED, WPARAM(realizer), 0);
    telling = false;
}

} // namespace

void listenForPaletteChanges() { plt::gdi::setPaletteRealizedHook(&paletteRealized); }

void queryNewPalette(HWND hwnd)
{
    const Window* w = userState().window(hwnd);
    if (w && !w->isChild() && plt::gdi::gdiState().display.isPaletteDevice())
        sendMessageCore(hwnd, WM_QUERYNEWPALETTE, 0, 0);
}

} // namespace plt::user
