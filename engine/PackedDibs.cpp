// Packed DIBs: a bitmap written into one movable global block (header, colour table, bits),
// and such a block drawn onto a DC.
#include "engine/CanvasHelpers.h"

#include "images/DibHeader.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Scoped.h"
#include "platform/kernel/Kernel.h"

namespace engine {

namespace {

void freeGlobal(WORD block) { GlobalFree(block); }

// A global memory block freed at the end of the scope unless released.
using GlobalBlock = scoped::Handle<freeGlobal>;

} // namespace

HGLOBAL BitmapToDib(HBITMAP hbm, DWORD dwCompression, WORD nBitCount, HDC hdc, HPALETTE hPal, HPALETTE hPalOver)
{
    BITMAP bm{};
    if (!GetObject(hbm, sizeof bm, &bm))
        return 0;
    if (nBitCount == 0)
        nBitCount = WORD(bm.bmPlanes * bm.bmBitsPixel);

    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = bm.bmWidth;
    header.biHeight = bm.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = nBitCount;
    header.biCompression = dwCompression;
    const DWORD tableBytes = images::ColorTableSize(&header);
    GlobalBlock block(GlobalAlloc(GHND, sizeof header + tableBytes));
    if (!block)
        return 0;
    auto* info = static_cast<BITMAPINFO*>(GlobalLock(block.get()));
    if (!info)
        return 0;
    info->bmiHeader = header;
    GlobalUnlock(block.get());

    const scoped::MemoryDC mem(hdc);
    if (!mem)
        return 0;
    const scoped::PaletteSelection palette(mem.get(), hPal, FALSE);
    RealizePalette(mem.get());
    const scoped::PaletteSelection over(mem.get(), hPalOver, TRUE);
    if (hPalOver)
        RealizePalette(mem.get());

    // The first call, without bits, says how many bytes the bits take; the block grows to
    // hold them, and the second call writes them.
    bool ok = false;
    info = static_cast<BITMAPINFO*>(GlobalLock(block.get()));
    if (GetDIBits(mem.get(), hbm, 0, UINT(bm.bmHeight), nullptr, info, DIB_RGB_COLORS)) {
        DWORD image = info->bmiHeader.biSizeImage;
        if (image == 0) {
            image = DWORD(((bm.bmWidth * nBitCount + 31) / 32) * 4 * bm.bmHeight);
            if (dwCompression != BI_RGB)
                image = image + image / 2;
            info->bmiHeader.biSizeImage = image;
        }
        GlobalUnlock(block.get());
        if (const HGLOBAL grown = GlobalReAlloc(block.get(), sizeof header + tableBytes + image, GMEM_MOVEABLE)) {
            block.release(); // the block lives on under the handle the reallocation returned
            block.reset(grown);
            info = static_cast<BITMAPINFO*>(GlobalLock(block.get()));
            auto* bits = reinterpret_cast<BYTE*>(info) + info->bmiHeader.biSize + tableBytes;
            ok = GetDIBits(mem.get(), hbm, 0, UINT(bm.bmHeight), bits, info, DIB_RGB_COLORS) != 0;
            GlobalUnlock(block.get());
        }
    } else {
        GlobalUnlock(block.get());
    }
    return ok ? block.release() : 0;
}

BOOL DrawDib(HDC hdc, int x, int y, int cx, int cy, HGLOBAL hDib, int xs, int ys, DWORD dwRop, UINT wUsage)
{
    if (!hDib)
        return PatBlt(hdc, x, y, cx, cy, dwRop);
    auto* info = static_cast<const BITMAPINFO*>(GlobalLock(hDib));
    if (!info)
        return FALSE;
    const BYTE* bits = reinterpret_cast<const BYTE*>(info) + info->bmiHeader.biSize + images::ColorTableSize(info);
    const int height = info->bmiHeader.biHeight;
    const BOOL result
        = StretchDIBits(hdc, x, y, cx, cy, xs, height - ys - cy, cx, cy, bits, info, wUsage, dwRop) != 0;
    GlobalUnlock(hDib);
    return result;
}

void DrawDibWithPalette(HDC hdc, int x, int y, int cx, int cy, HGLOBAL hDib, HPALETTE hPal, UINT wUsage, BOOL bBackground)
{
    const scoped::PaletteSelection palette(hdc, hPal, bBackground);
    if (hPal)
        RealizePalette(hdc);
    DrawDib(hdc, x, y, cx, cy, hDib, 0, 0, SRCCOPY, wUsage);
}

} // namespace engine
