// Scaled copies of a source rectangle: into a bitmap of their own, or onto a DC through an
// optional buffer.
#include "engine/CanvasHelpers.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Scoped.h"

#include <algorithm>

namespace engine {

HBITMAP StretchSourceRect(HDC hdcSrc, int cx, int cy, int xs, int ys, int cxs, int cys)
{
    const scoped::MemoryDC mem(hdcSrc);
    if (!mem)
        return 0;
    const scoped::PaletteSelection palette(mem.get(), CurrentPalette(hdcSrc), FALSE);
    RealizePalette(mem.get());
    scoped::Object bitmap(CreateCompatibleBitmap(hdcSrc, cx, cy));
    int w = 0;
    int h = 0;
    if (bitmap && SelectedBitmapSize(hdcSrc, &w, &h)) {
        const scoped::Selection into(mem.get(), bitmap.get());
        // The source rectangle is cut to the picture.
        StretchBlt(mem.get(), 0, 0, cx, cy, hdcSrc, xs, ys, std::min(cxs, w - xs), std::min(cys, h - ys), SRCCOPY);
    }
    return bitmap.release();
}

BOOL StretchCopy(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int xs, int ys, int cxs, int cys, DWORD dwRop,
    HDC hdcBuffer)
{
    if (!hdcBuffer)
        return StretchBlt(hdc, x, y, cx, cy, hdcSrc, xs, ys, cxs, cys, SRCCOPY);
    StretchBlt(hdcBuffer, 0, 0, cx, cy, hdcSrc, xs, ys, cxs, cys, SRCCOPY);
    return BitBlt(hdc, x, y, cx, cy, hdcBuffer, 0, 0, dwRop);
}

} // namespace engine
