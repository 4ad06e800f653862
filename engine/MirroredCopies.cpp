// Mirrored copies: a memory DC holding a picture turned over left to right, top to bottom or
// both, handed to the caller until ReleaseCopy.
#include "engine/CanvasHelpers.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Scoped.h"

namespace engine {

namespace {

HPALETTE defaultPalette() { return HPALETTE(GetStockObject(DEFAULT_PALETTE)); }

} // namespace

HDC MirrorCopy(HPALETTE hPal, HDC hdc, int cx, int cy, BOOL bFlipX, BOOL bFlipY, HBITMAP* phbm, HBITMAP* phbmOld)
{
    scoped::MemoryDC mem(hdc);
    if (!mem)
        return 0;
    scoped::PaletteSelection palette(mem.get(), hPal ? hPal : CurrentPalette(hdc), TRUE);
    scoped::Object bitmap(CreateCompatibleBitmap(hdc, cx, cy));
    *phbm = bitmap.get();
    if (!bitmap)
        return 0;
    scoped::Selection selection(mem.get(), bitmap.get());
    *phbmOld = HBITMAP(selection.previous());
    StretchBlt(mem.get(), 0, 0, cx, cy, hdc, bFlipX ? cx - 1 : 0, bFlipY ? cy - 1 : 0, bFlipX ? -cx : cx, bFlipY ? -cy : cy,
        SRCCOPY);
    // The caller holds the copy now; ReleaseCopy takes all of it back.
    selection.release();
    bitmap.release();
    palette.release();
    return mem.release();
}

HDC MirrorSourceBitmap(HDC hdcTarget, HDC hdcSrc, int* pcx, int* pcy, BOOL bGivenDC, BOOL bFlipX, BOOL bFlipY,
    HBITMAP* phbm, HBITMAP* phbmOld, HDC hdcGiven)
{
    const scoped::StretchMode mode(hdcTarget, COLORONCOLOR);
    if (bGivenDC)
        return MirrorCopy(0, hdcGiven, *pcx, *pcy, bFlipX, bFlipY, phbm, phbmOld);
    if (SelectedBitmapSize(hdcSrc, pcx, pcy))
        return MirrorCopy(0, hdcSrc, *pcx, *pcy, bFlipX, bFlipY, phbm, phbmOld);
    return 0;
}

void ReleaseCopy(HDC hdcCopy, HBITMAP hbm, HBITMAP hbmOld)
{
    SelectObject(hdcCopy, hbmOld);
    // The copy's palette was the caller's or the source's: put the default back, delete nothing.
    SelectPalette(hdcCopy, defaultPalette(), TRUE);
    DeleteDC(hdcCopy);
    if (hbm)
        DeleteObject(hbm);
}

} // namespace engine
