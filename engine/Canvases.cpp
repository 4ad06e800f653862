// Canvases: memory DCs that hold, for the length of a transition, a snapshot of the screen
// under the target or the picture redrawn in the screen's colours. A CANVASINFO record owns
// what its opening made; CloseCanvas gives it all back.
#include "engine/CanvasHelpers.h"

#include "engine/TransStatus.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Scoped.h"
#include "platform/kernel/Kernel.h"

namespace engine {

namespace {

// Draws the picture of hdcSrc onto mem through a DIB made with the source's palette, so that
// mem maps its colours into its own palette. False when the DIB cannot be had.
bool redrawThroughDib(HDC mem, HDC hdcSrc, HPALETTE sourcePalette, int xs, int ys, int cx, int cy)
{
    // Only a bitmap that no DC holds can be read as a DIB: the picture leaves the source DC,
    // in exchange for a 1x1 bitmap, until it is read.
    const scoped::Object probe(CreateBitmap(1, 1, 1, 1, nullptr));
    const scoped::Selection out(hdcSrc, probe.get());
    const HBITMAP picture = HBITMAP(out.previous());
    if (!picture)
        return false;
    BITMAP bm{};
    GetObject(picture, sizeof bm, &bm);
    const HGLOBAL dib = BitmapToDib(picture, BI_RGB, bm.bmBitsPixel, hdcSrc, sourcePalette, 0);
    if (!dib)
        return false;
    DrawDib(mem, 0, 0, cx, cy, dib, xs, ys, SRCCOPY, DIB_RGB_COLORS);
    GlobalFree(dib);
    return true;
}

} // namespace

HDC OpenSnapshot(HDC hdc, HDC hdcSrc, int x, int y, int cx, int cy, HBITMAP hbmGiven, CANVASINFO* canvas)
{
    canvas->hdcSource = hdcSrc;
    scoped::MemoryDC mem(hdc);
    if (!mem)
        return 0;
    SetBkMode(hdc, OPAQUE);
    canvas->hPalRestore = 0;
    canvas->hPalSrc = hdcSrc ? CurrentPalette(hdcSrc) : 0;
    if (hdcSrc)
        RealizePalette(hdcSrc);
    scoped::Object palette(SystemPaletteCopy(hdc));
    scoped::PaletteSelection paletteSelection(mem.get(), palette.get(), FALSE);
    RealizePalette(mem.get());
    // A given bitmap (the motion's background) is the snapshot already; else the screen is copied.
    scoped::Object own(hbmGiven ? 0 : CreateCompatibleBitmap(hdc, cx, cy));
    if (!hbmGiven && !own) {
        TRANSSTATUS = TS_NOMEMORY;
        return 0;
    }
    scoped::Selection bitmap(mem.get(), hbmGiven ? hbmGiven : own.get());
    if (!hbmGiven)
        BitBlt(mem.get(), 0, 0, cx, cy, hdc, x, y, SRCCOPY);

    canvas->hPal = palette.release();
    canvas->hPalOld = paletteSelection.release();
    canvas->hbmOwn = own.release();
    canvas->hbmOld = HBITMAP(bitmap.release());
    canvas->hdcMem = mem.release();
    return canvas->hdcMem;
}

HDC OpenScreenColorCopy(HDC hdc, HDC hdcSrc, int xs, int ys, int cx, int cy, CANVASINFO* canvas)
{
    canvas->hdcSource = hdcSrc;
    scoped::MemoryDC mem(hdc);
    if (!mem) {
        TRANSSTATUS = TS_NOMEMORY;
        return 0;
    }
    scoped::Object palette(SystemPaletteCopy(hdc));
    scoped::PaletteSelection paletteSelection(mem.get(), palette.get(), FALSE);
    RealizePalette(mem.get());
    const HPALETTE sourcePalette = CurrentPalette(hdcSrc);
    scoped::Object own(CreateCompatibleBitmap(hdc, cx, cy));
    scoped::Selection bitmap(mem.get(), own.get());
    if (!own || !redrawThroughDib(mem.get(), hdcSrc, sourcePalette, xs, ys, cx, cy)) {
        TRANSSTATUS = TS_NOMEMORY;
        return 0;
    }

    canvas->hPal = palette.release();
    canvas->hPalOld = paletteSelection.release();
    canvas->hPalSrc = canvas->hPalRestore = sourcePalette;
    canvas->hbmOwn = own.release();
    canvas->hbmOld = HBITMAP(bitmap.release());
    canvas->hdcMem = mem.release();
    return canvas->hdcMem;
}

void CloseCanvas(CANVASINFO* canvas)
{
    if (!canvas->hdcMem)
        return;
    if (canvas->hPalOld)
        SelectPalette(canvas->hdcMem, canvas->hPalOld, FALSE);
    if (canvas->hPalRestore)
        SelectPalette(canvas->hdcSource, canvas->hPalRestore, FALSE);
    if (canvas->hPal)
        DeleteObject(canvas->hPal);
    if (canvas->hbmOld)
        SelectObject(canvas->hdcMem, canvas->hbmOld);
    DeleteDC(canvas->hdcMem);
    if (canvas->hbmOwn)
        DeleteObject(canvas->hbmOwn);
    *canvas = CANVASINFO{};
}

HPALETTE CanvasPalette(const CANVASINFO* canvas) { return canvas->hPal; }

} // namespace engine
