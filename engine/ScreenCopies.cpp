// Copies of a DC's rectangle into a bitmap of its own, and the size of the bitmap a memory DC
// holds.
#include "engine/CanvasHelpers.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Scoped.h"

namespace engine {

BOOL SelectedBitmapSize(HDC hdc, int* pcx, int* pcy)
{
    scoped::Object probe(CreateBitmap(1, 1, 1, 1, nullptr));
    if (!probe)
        return FALSE;
    BITMAP bm{};
    bool ok = false;
    {
        // A DC gives its bitmap up only in exchange for another one.
        const scoped::Selection swap(hdc, probe.get());
        ok = swap && GetObject(swap.previous(), sizeof bm, &bm) != 0;
    }
    if (!ok)
        return FALSE;
    *pcx = bm.bmWidth;
    *pcy = bm.bmHeight;
    return TRUE;
}

HBITMAP SaveScreenRect(HDC hdc, int x, int y, int cx, int cy, BOOL bSystemPalette)
{
    const scoped::MemoryDC mem(hdc);
    if (!mem)
        return 0;
    // The copy keeps the colours the screen shows: through the system palette, or through the
    // palette hdc draws with.
    const scoped::Object systemPalette(bSystemPalette ? SystemPaletteCopy(hdc) : 0);
    const scoped::PaletteSelection palette(mem.get(), bSystemPalette ? systemPalette.get() : CurrentPalette(hdc), FALSE);
    RealizePalette(mem.get());
    scoped::Object bitmap(CreateCompatibleBitmap(hdc, cx, cy));
    if (bitmap) {
        const scoped::Selection into(mem.get(), bitmap.get());
        BitBlt(mem.get(), 0, 0, cx, cy, hdc, x, y, SRCCOPY);
    }
    return bitmap.release();
}

} // namespace engine
