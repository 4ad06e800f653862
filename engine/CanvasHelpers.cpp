#include "engine/CanvasHelpers.h"

#include "engine/TransStatus.h"
#include "images/DibHeader.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>

namespace engine {

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

HPALETTE defaultPalette() { return HPALETTE(GetStockObject(DEFAULT_PALETTE)); }

// A DC's background and text colours, put back when the saver goes.
class SavedColors {
public:
    explicit SavedColors(HDC hdc) : hdc_(hdc), bk_(GetBkColor(hdc)), text_(GetTextColor(hdc)) {}
    ~SavedColors()
    {
        SetBkColor(hdc_, bk_);
        SetTextColor(hdc_, text_);
    }
    SavedColors(const SavedColors&) = delete;
    SavedColors& operator=(const SavedColors&) = delete;

private:
    HDC hdc_;
    COLORREF bk_;
    COLORREF text_;
};

} // namespace

HPALETTE SystemPaletteCopy(HDC hdc)
{
    constexpr UINT kBytes = sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY); // 1032
    HLOCAL block = LocalAlloc(LHND, kBytes);
    if (!block)
        return 0;
    auto* lp = static_cast<LOGPALETTE*>(LocalLock(block));
    HPALETTE pal = 0;
    if (lp) {
        lp->palVersion = 0x300;
        lp->palNumEntries = 256;
        GetSystemPaletteEntries(hdc, 0, 256, lp->palPalEntry);
        pal = CreatePalette(lp);
        LocalUnlock(block);
    }
    LocalFree(block);
    return pal;
}

BOOL IsPaletteDevice(HDC hdc) { return (GetDeviceCaps(hdc, RASTERCAPS) & RC_PALETTE) ? TRUE : FALSE; }

BOOL IsSinglePlane(HDC hdc) { return GetDeviceCaps(hdc, PLANES) == 1 ? TRUE : FALSE; }

HPALETTE CurrentPalette(HDC hdc)
{
    HPALETTE current = SelectPalette(hdc, defaultPalette(), FALSE);
    SelectPalette(hdc, current, FALSE);
    return current;
}

BOOL SelectedBitmapSize(HDC hdc, int* pcx, int* pcy)
{
    HBITMAP probe = CreateBitmap(1, 1, 1, 1, nullptr);
    if (!probe)
        return FALSE;
    HBITMAP picture = HBITMAP(SelectObject(hdc, probe));
    BITMAP bm{};
    const bool ok = picture && GetObject(picture, sizeof bm, &bm) != 0;
    if (picture)
        SelectObject(hdc, picture);
    DeleteObject(probe);
    if (!ok)
        return FALSE;
    *pcx = bm.bmWidth;
    *pcy = bm.bmHeight;
    return TRUE;
}

HBITMAP SaveScreenRect(HDC hdc, int x, int y, int cx, int cy, BOOL bSystemPalette)
{
    HDC mem = CreateCompatibleDC(hdc);
    if (!mem)
        return 0;
    HPALETTE pal = bSystemPalette ? SystemPaletteCopy(hdc) : CurrentPalette(hdc);
    HPALETTE oldPal = pal ? SelectPalette(mem, pal, FALSE) : 0;
    RealizePalette(mem);
    HBITMAP bm = CreateCompatibleBitmap(hdc, cx, cy);
    if (bm) {
        HGDIOBJ old = SelectObject(mem, bm);
        BitBlt(mem, 0, 0, cx, cy, hdc, x, y, SRCCOPY);
        SelectObject(mem, old);
    }
    if (oldPal)
        SelectPalette(mem, oldPal, FALSE);
    DeleteDC(mem);
    if (bSystemPalette && pal)
        DeleteObject(pal);
    return bm;
}

HBITMAP MakeMask(HDC hdc, int x, int y, int cx, int cy, COLORREF crTransparent)
{
    SavedColors colors(hdc);
    HDC mem = CreateCompatibleDC(hdc);
    if (!mem)
        return 0;
    HBITMAP mask = CreateBitmap(cx, cy, 1, 1, nullptr);
    if (mask) {
        HGDIOBJ old = SelectObject(mem, mask);
        SetBkColor(hdc, crTransparent); // pixels of the background colour become 1
        BitBlt(mem, 0, 0, cx, cy, hdc, x, y, SRCCOPY);
        SelectObject(mem, old);
    }
    DeleteDC(mem);
    return mask;
}

HBITMAP StretchSourceRect(HDC hdcSrc, int cx, int cy, int xs, int ys, int cxs, int cys)
{
    HDC mem = CreateCompatibleDC(hdcSrc);
    if (!mem)
        return 0;
    HPALETTE oldPal = SelectPalette(mem, CurrentPalette(hdcSrc), FALSE);
    RealizePalette(mem);
    HBITMAP bm = CreateCompatibleBitmap(hdcSrc, cx, cy);
    int w = 0;
    int h = 0;
    if (bm && SelectedBitmapSize(hdcSrc, &w, &h)) {
        HGDIOBJ old = SelectObject(mem, bm);
        StretchBlt(mem, 0, 0, cx, cy, hdcSrc, xs, ys, std::min(cxs, w - xs), std::min(cys, h - ys), SRCCOPY);
        SelectObject(mem, old);
    }
    SelectPalette(mem, oldPal, FALSE);
    DeleteDC(mem);
    return bm;
}

HBITMAP ComposeTransparent(HDC hdcDest, HDC hdcSrc, int xs, int ys, int cx, int cy, BOOL bTransparent, COLORREF,
    HBITMAP hbmBackground, HBITMAP hbmMask, int* pxs, int* pys, HPALETTE* phPalSaved, int)
{
    if (!bTransparent)
        return 0;
    *phPalSaved = SelectPalette(hdcSrc, defaultPalette(), FALSE);
    HPALETTE p = SystemPaletteCopy(hdcDest);
    SavedColors colors(hdcSrc);

    HDC maskDc = CreateCompatibleDC(hdcSrc);
    HDC backDc = maskDc ? CreateCompatibleDC(hdcSrc) : 0;
    if (!maskDc || !backDc) {
        if (maskDc)
            DeleteDC(maskDc);
        SelectPalette(hdcSrc, *phPalSaved, FALSE);
        if (p)
            DeleteObject(p);
        return 0;
    }
    HPALETTE maskOldPal = p ? SelectPalette(maskDc, p, FALSE) : 0;
    RealizePalette(maskDc);
    HGDIOBJ maskOld = SelectObject(maskDc, hbmMask);
    HPALETTE backOldPal = p ? SelectPalette(backDc, p, FALSE) : 0;
    RealizePalette(backDc);
    HGDIOBJ backOld = SelectObject(backDc, hbmBackground);
    SetBkColor(backDc, kWhite);

    BitBlt(backDc, 0, 0, cx, cy, hdcSrc, xs, ys, SRCINVERT);
    BitBlt(backDc, 0, 0, cx, cy, maskDc, 0, 0, SRCAND);
    BitBlt(backDc, 0, 0, cx, cy, hdcSrc, xs, ys, SRCINVERT);

    SelectObject(backDc, backOld);
    if (p)
        SelectPalette(hdcSrc, p, FALSE);
    HBITMAP picture = HBITMAP(SelectObject(hdcSrc, hbmBackground));
    *pxs = 0;
    *pys = 0;

    SelectObject(maskDc, maskOld);
    if (maskOldPal)
        SelectPalette(maskDc, maskOldPal, FALSE);
    if (backOldPal)
        SelectPalette(backDc, backOldPal, FALSE);
    DeleteDC(maskDc);
    DeleteDC(backDc);
    return picture;
}

void UndoCompose(HDC hdcSrc, BOOL bTransparent, HBITMAP hbmPicture, HPALETTE hPalSaved)
{
    if (!bTransparent)
        return;
    SelectObject(hdcSrc, hbmPicture);
    HPALETTE copy = SelectPalette(hdcSrc, hPalSaved, FALSE);
    if (copy && copy != defaultPalette())
        DeleteObject(copy);
}

HDC OpenSnapshot(HDC hdc, HDC hdcSrc, int x, int y, int cx, int cy, HBITMAP hbmGiven, CANVASINFO* canvas)
{
    canvas->hdcSource = hdcSrc;
    HDC mem = CreateCompatibleDC(hdc);
    if (!mem)
        return 0;
    SetBkMode(hdc, OPAQUE);
    canvas->hPalRestore = 0;
    canvas->hPalSrc = hdcSrc ? CurrentPalette(hdcSrc) : 0;
    if (hdcSrc)
        RealizePalette(hdcSrc);
    canvas->hPal = SystemPaletteCopy(hdc);
    canvas->hPalOld = canvas->hPal ? SelectPalette(mem, canvas->hPal, FALSE) : 0;
    RealizePalette(mem);
    if (hbmGiven) {
        canvas->hbmOld = HBITMAP(SelectObject(mem, hbmGiven));
    } else {
        canvas->hbmOwn = CreateCompatibleBitmap(hdc, cx, cy);
        if (!canvas->hbmOwn) {
            TRANSSTATUS = TS_NOMEMORY;
            if (canvas->hPalOld)
                SelectPalette(mem, canvas->hPalOld, FALSE);
            if (canvas->hPal)
                DeleteObject(canvas->hPal);
            canvas->hPal = 0;
            DeleteDC(mem);
            return 0;
        }
        canvas->hbmOld = HBITMAP(SelectObject(mem, canvas->hbmOwn));
        BitBlt(mem, 0, 0, cx, cy, hdc, x, y, SRCCOPY);
    }
    canvas->hdcMem = mem;
    return mem;
}

HDC OpenScreenColorCopy(HDC hdc, HDC hdcSrc, int xs, int ys, int cx, int cy, CANVASINFO* canvas)
{
    canvas->hdcSource = hdcSrc;
    HDC mem = CreateCompatibleDC(hdc);
    if (!mem) {
        TRANSSTATUS = TS_NOMEMORY;
        return 0;
    }
    canvas->hdcMem = mem;
    canvas->hPal = SystemPaletteCopy(hdc);
    canvas->hPalOld = canvas->hPal ? SelectPalette(mem, canvas->hPal, FALSE) : 0;
    RealizePalette(mem);
    canvas->hPalSrc = canvas->hPalRestore = CurrentPalette(hdcSrc);
    canvas->hbmOwn = CreateCompatibleBitmap(hdc, cx, cy);
    bool ok = canvas->hbmOwn != 0;
    if (ok) {
        canvas->hbmOld = HBITMAP(SelectObject(mem, canvas->hbmOwn));
        // Take the picture out of the source DC to convert it, and put it back after.
        HBITMAP probe = CreateBitmap(1, 1, 1, 1, nullptr);
        HBITMAP picture = probe ? HBITMAP(SelectObject(hdcSrc, probe)) : 0;
        ok = picture != 0;
        if (ok) {
            BITMAP bm{};
            GetObject(picture, sizeof bm, &bm);
            HGLOBAL dib = BitmapToDib(picture, BI_RGB, bm.bmBitsPixel, hdcSrc, canvas->hPalSrc, 0);
            ok = dib != 0;
            if (ok) {
                DrawDib(mem, 0, 0, cx, cy, dib, xs, ys, SRCCOPY, DIB_RGB_COLORS);
                GlobalFree(dib);
            }
            SelectObject(hdcSrc, picture);
        }
        if (probe)
            DeleteObject(probe);
    }
    if (!ok) {
        TRANSSTATUS = TS_NOMEMORY;
        CloseCanvas(canvas);
        return 0;
    }
    return mem;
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

namespace {

// The three passes of the mask identity into a work bitmap, and the result onto hdc:
// the shared body of TransparentCopy and TransparentStretch.
struct TransparentWork {
    HDC maskDc = 0;
    HDC workDc = 0;
    HDC backDc = 0;
    HBITMAP work = 0;
    HGDIOBJ maskOld = 0;
    HGDIOBJ workOld = 0;
    HGDIOBJ backOld = 0;

    bool open(HDC hdc, HDC hdcSrc, int cx, int cy, HBITMAP hbmBackground, HBITMAP hbmMask)
    {
        maskDc = CreateCompatibleDC(hdcSrc);
        workDc = CreateCompatibleDC(hdc);
        backDc = CreateCompatibleDC(hdc);
        work = CreateCompatibleBitmap(hdc, cx, cy);
        if (!maskDc || !workDc || !backDc || !work)
            return false;
        maskOld = SelectObject(maskDc, hbmMask);
        workOld = SelectObject(workDc, work);
        backOld = SelectObject(backDc, hbmBackground);
        return true;
    }

    ~TransparentWork()
    {
        if (maskOld)
            SelectObject(maskDc, maskOld);
        if (workOld)
            SelectObject(workDc, workOld);
        if (backOld)
            SelectObject(backDc, backOld);
        for (HDC dc : {maskDc, workDc, backDc})
            if (dc)
                DeleteDC(dc);
        if (work)
            DeleteObject(work);
    }
};

} // namespace

BOOL TransparentCopy(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int xs, int ys, DWORD dwRop, int x0, int y0,
    int xs0, int ys0, HBITMAP hbmBackground, HBITMAP hbmMask)
{
    if (!hbmMask)
        return FALSE;
    SavedColors destColors(hdc);
    SavedColors srcColors(hdcSrc);
    SetTextColor(hdc, kBlack);
    TransparentWork w;
    if (!w.open(hdc, hdcSrc, cx, cy, hbmBackground, hbmMask))
        return FALSE;
    SavedColors workColors(w.workDc);
    SetTextColor(w.workDc, kBlack);
    BitBlt(w.workDc, 0, 0, cx, cy, w.backDc, x - x0, y - y0, SRCCOPY);
    SetBkColor(w.workDc, kWhite);
    BitBlt(w.workDc, 0, 0, cx, cy, hdcSrc, xs, ys, SRCINVERT);
    BitBlt(w.workDc, 0, 0, cx, cy, w.maskDc, xs - xs0, ys - ys0, SRCAND);
    BitBlt(w.workDc, 0, 0, cx, cy, hdcSrc, xs, ys, SRCINVERT);
    return BitBlt(hdc, x, y, cx, cy, w.workDc, 0, 0, dwRop);
}

BOOL TransparentStretch(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int xs, int ys, int cxs, int cys,
    DWORD dwRop, int x0, int y0, int xs0, int ys0, HBITMAP hbmBackground, HBITMAP hbmMask)
{
    if (!hbmMask)
        return FALSE;
    SavedColors destColors(hdc);
    SavedColors srcColors(hdcSrc);
    SetTextColor(hdc, kBlack);
    TransparentWork w;
    if (!w.open(hdc, hdcSrc, cx, cy, hbmBackground, hbmMask))
        return FALSE;
    SavedColors workColors(w.workDc);
    SetTextColor(w.workDc, kBlack);
    SetStretchBltMode(w.workDc, COLORONCOLOR);
    HPALETTE oldPal = SelectPalette(w.workDc, CurrentPalette(hdc), FALSE);
    RealizePalette(w.workDc);
    BitBlt(w.workDc, 0, 0, cx, cy, w.backDc, x - x0, y - y0, SRCCOPY);
    SetBkColor(w.workDc, kWhite);
    StretchBlt(w.workDc, 0, 0, cx, cy, hdcSrc, xs, ys, cxs, cys, SRCINVERT);
    StretchBlt(w.workDc, 0, 0, cx, cy, w.maskDc, xs - xs0, ys - ys0, cxs, cys, SRCAND);
    StretchBlt(w.workDc, 0, 0, cx, cy, hdcSrc, xs, ys, cxs, cys, SRCINVERT);
    BOOL result = BitBlt(hdc, x, y, cx, cy, w.workDc, 0, 0, dwRop);
    SelectPalette(w.workDc, oldPal, FALSE);
    return result;
}

BOOL StretchCopy(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int xs, int ys, int cxs, int cys, DWORD dwRop,
    HDC hdcBuffer)
{
    if (!hdcBuffer)
        return StretchBlt(hdc, x, y, cx, cy, hdcSrc, xs, ys, cxs, cys, SRCCOPY);
    StretchBlt(hdcBuffer, 0, 0, cx, cy, hdcSrc, xs, ys, cxs, cys, SRCCOPY);
    return BitBlt(hdc, x, y, cx, cy, hdcBuffer, 0, 0, dwRop);
}

HDC MirrorCopy(HPALETTE hPal, HDC hdc, int cx, int cy, BOOL bFlipX, BOOL bFlipY, HBITMAP* phbm, HBITMAP* phbmOld)
{
    HDC mem = CreateCompatibleDC(hdc);
    if (!mem)
        return 0;
    SelectPalette(mem, hPal ? hPal : CurrentPalette(hdc), TRUE);
    *phbm = CreateCompatibleBitmap(hdc, cx, cy);
    if (!*phbm) {
        SelectPalette(mem, defaultPalette(), TRUE);
        DeleteDC(mem);
        return 0;
    }
    *phbmOld = HBITMAP(SelectObject(mem, *phbm));
    StretchBlt(mem, 0, 0, cx, cy, hdc, bFlipX ? cx - 1 : 0, bFlipY ? cy - 1 : 0, bFlipX ? -cx : cx, bFlipY ? -cy : cy,
        SRCCOPY);
    return mem;
}

HDC MirrorSourceBitmap(HDC hdcTarget, HDC hdcSrc, int* pcx, int* pcy, BOOL bGivenDC, BOOL bFlipX, BOOL bFlipY,
    HBITMAP* phbm, HBITMAP* phbmOld, HDC hdcGiven)
{
    const int oldMode = SetStretchBltMode(hdcTarget, COLORONCOLOR);
    HDC copy = 0;
    if (bGivenDC)
        copy = MirrorCopy(0, hdcGiven, *pcx, *pcy, bFlipX, bFlipY, phbm, phbmOld);
    else if (SelectedBitmapSize(hdcSrc, pcx, pcy))
        copy = MirrorCopy(0, hdcSrc, *pcx, *pcy, bFlipX, bFlipY, phbm, phbmOld);
    SetStretchBltMode(hdcTarget, oldMode);
    return copy;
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
    HGLOBAL block = GlobalAlloc(GHND, sizeof header + tableBytes);
    if (!block)
        return 0;
    auto* info = static_cast<BITMAPINFO*>(GlobalLock(block));
    if (!info) {
        GlobalFree(block);
        return 0;
    }
    info->bmiHeader = header;
    GlobalUnlock(block);

    HDC mem = CreateCompatibleDC(hdc);
    if (!mem) {
        GlobalFree(block);
        return 0;
    }
    HPALETTE oldPal = hPal ? SelectPalette(mem, hPal, FALSE) : 0;
    RealizePalette(mem);
    if (hPalOver) {
        SelectPalette(mem, hPalOver, TRUE);
        RealizePalette(mem);
    }

    bool ok = false;
    info = static_cast<BITMAPINFO*>(GlobalLock(block));
    if (GetDIBits(mem, hbm, 0, UINT(bm.bmHeight), nullptr, info, DIB_RGB_COLORS)) {
        DWORD image = info->bmiHeader.biSizeImage;
        if (image == 0) {
            image = DWORD(((bm.bmWidth * nBitCount + 31) / 32) * 4 * bm.bmHeight);
            if (dwCompression != BI_RGB)
                image = image + image / 2;
            info->bmiHeader.biSizeImage = image;
        }
        GlobalUnlock(block);
        HGLOBAL grown = GlobalReAlloc(block, sizeof header + tableBytes + image, GMEM_MOVEABLE);
        if (grown) {
            block = grown;
            info = static_cast<BITMAPINFO*>(GlobalLock(block));
            auto* bits = reinterpret_cast<BYTE*>(info) + info->bmiHeader.biSize + tableBytes;
            ok = GetDIBits(mem, hbm, 0, UINT(bm.bmHeight), bits, info, DIB_RGB_COLORS) != 0;
            GlobalUnlock(block);
        }
    } else {
        GlobalUnlock(block);
    }

    if (oldPal)
        SelectPalette(mem, oldPal, FALSE);
    DeleteDC(mem);
    if (!ok) {
        GlobalFree(block);
        return 0;
    }
    return block;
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
    HPALETTE old = 0;
    if (hPal) {
        old = SelectPalette(hdc, hPal, bBackground);
        RealizePalette(hdc);
    }
    DrawDib(hdc, x, y, cx, cy, hDib, 0, 0, SRCCOPY, wUsage);
    if (old)
        SelectPalette(hdc, old, FALSE);
}

} // namespace engine
