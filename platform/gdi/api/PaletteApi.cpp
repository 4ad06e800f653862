// Logical palettes and the system palette.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/gdi/PaletteRealizedHook.h"
#include "platform/gdi/api/Selection.h"

#include <algorithm>
#include <vector>

using namespace plt::gdi;

// Manages logical palettes and their path to the screen. A palette is created or edited in
// GdiState's table, placed in a DC by SelectPalette, and mapped into the system palette by
// RealizePalette, which then may call a registered hook. Stock palettes can be read but not
// changed. Most of this works on any display, but realizing and reading the system palette depend
// on a palette device.
HPALETTE CreatePalette(const LOGPALETTE* lp)
{
    if (!lp || lp->palNumEntries == 0 || lp->palNumEntries > Palette::kMaxEntries)
        return 0;
    // The entries follow the header in memory, so the caller's block must really hold
    // palNumEntries of them. They are copied, and the block may be freed afterwards.
    std::vector<PALETTEENTRY> entries(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
    return gdiState().palettes.insert(std::make_unique<Palette>(std::move(entries)));
}

UINT GetPaletteEntries(HPALETTE hpal, UINT start, UINT count, PALETTEENTRY* entries)
{
    const Palette* p = gdiState().palettes.get(hpal);
    if (!p)
        return 0;
    // A null buffer asks for the palette's size, whatever start and count say.
    if (!entries)
        return UINT(p->size());
    if (start >= p->size())
        return 0;
    // The test above keeps this unsigned subtraction from wrapping. With 16 entries, start 10 and
    // count 20 give 6.
    const UINT n = std::min<UINT>(count, UINT(p->size()) - start);
    std::copy_n(p->entries().begin() + start, n, entries);
    return n;
}

UINT SetPaletteEntries(HPALETTE hpal, UINT start, UINT count, const PALETTEENTRY* entries)
{
    Palette* p = gdiState().palettes.get(hpal);
    if (!p || p->stock || !entries)
        return 0;
    return UINT(p->setEntries(start, count, entries));
}

BOOL ResizePalette(HPALETTE hpal, UINT count)
{
    Palette* p = gdiState().palettes.get(hpal);
    if (!p || p->stock || count == 0 || count > Palette::kMaxEntries)
        return FALSE;
    p->resize(count);
    return TRUE;
}

void AnimatePalette(HPALETTE hpal, UINT start, UINT count, const PALETTEENTRY* entries)
{
    GdiState& g = gdiState();
    Palette* p = g.palettes.get(hpal);
    if (!p || p->stock || !entries)
        return;
    g.display.systemPalette().animate(*p, hpal, start, count, entries);
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hpal, BOOL forceBackground)
{
    GdiState& g = gdiState();
    DeviceContext* dc = g.dcs.get(hdc);
    if (!dc)
        return 0;
    return selectPalette(g, *dc, hpal, forceBackground != FALSE);
}

namespace {
// One hook serves the whole program: setting another replaces it, and null turns the notice off.
plt::gdi::PaletteRealizedHook paletteRealizedHook = nullptr;
} // namespace

void plt::gdi::setPaletteRealizedHook(PaletteRealizedHook hook) { paletteRealizedHook = hook; }

UINT RealizePalette(HDC hdc)
{
    GdiState& g = gdiState();
    DeviceContext* dc = g.dcs.get(hdc);
    if (!dc || !g.display.isPaletteDevice())
        return 0;
    const HPALETTE h = dc->state().palette;
    Palette* p = g.palettes.get(h);
    if (!p)
        return 0;
    if (h == g.defaultPalette())
        return 0; // the default palette is the static colours, always in place
    // Only a DC that draws on the display can hold the foreground palette; a memory DC's
    // palette is realized in the background, into what the screen already has.
    const bool background = dc->state().paletteBackground || dc->kind() == DeviceContext::Kind::Memory;
    // The serial is taken before realizing so that the comparison below can tell whether the
    // system palette changed.
    const std::uint64_t before = g.display.systemPalette().serial();
    const UINT mapped = g.display.systemPalette().realize(*p, h, background);
    // Background realizations and those that change nothing stay silent. A hook whose work leads
    // to the same palette being realized again is therefore not called again once the colours have
    // settled.
    if (!background && g.display.systemPalette().serial() != before && paletteRealizedHook)
        paletteRealizedHook(hdc);
    return mapped;
}

UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries)
{
    GdiState& g = gdiState();
    if (!g.dcs.get(hdc))
        return 0;
    // The result is 0 even though the buffer has been filled, so the caller cannot take the count
    // as a sign of what was written.
    if (!g.display.isPaletteDevice()) {
        // No hardware palette: what a caller reads is black.
        if (entries)
            std::fill_n(entries, std::min<UINT>(count, 256), PALETTEENTRY{0, 0, 0, 0});
        return 0;
    }
    if (!entries)
        return 256;
    if (start >= 256)
        return 0;
    // Clamped to the 256 slots of the system palette: start 250 with count 20 yields 6 entries.
    const UINT n = std::min<UINT>(count, 256 - start);
    for (UINT i = 0; i < n; ++i) {
        entries[i] = g.display.systemPalette().entry(int(start + i));
        // The flags describe how a logical palette's entry is to be realized, so colours read back
        // carry none.
        entries[i].peFlags = 0;
    }
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE hpal, COLORREF color)
{
    const Palette* p = gdiState().palettes.get(hpal);
    if (!p)
        return 0;
    // Only the three colour channels take part; the top byte of the COLORREF is ignored. An
    // unknown palette also gives 0, which is a valid index too.
    return UINT(p->nearestEntry(GetRValue(color), GetGValue(color), GetBValue(color)));
}

UINT GetSystemPaletteUse(HDC hdc)
{
    constexpr UINT SYSPAL_STATIC = 1;
    // The answer is the same for every valid DC, and 0 marks a bad one.
    return gdiState().dcs.get(hdc) ? SYSPAL_STATIC : 0;
}
