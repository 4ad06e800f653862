#include "engine/Sprite.h"

#include "engine/CanvasHelpers.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>

namespace engine {

namespace {

bool bitmapSize(HBITMAP hbm, int* cx, int* cy)
{
    BITMAP bm{};
    if (!hbm || !GetObject(hbm, sizeof bm, &bm))
        return false;
    *cx = bm.bmWidth;
    *cy = bm.bmHeight;
    return true;
}

} // namespace

BOOL InitSprite(HDC hdcSrc, HBITMAP* phbmMask, HBITMAP hbmSprite, HBITMAP hbmBackground, BOOL bTransparent,
    COLORREF crTransparent, HPALETTE hPalette, int x, int y, int cx, int cy, SPRITEINFO* sprite)
{
    int cxBitmap = 0, cyBitmap = 0;
    if (!bitmapSize(hbmSprite, &cxBitmap, &cyBitmap))
        return 0;
    if (bTransparent) {
        int cxMask = 0, cyMask = 0;
        if (!bitmapSize(*phbmMask, &cxMask, &cyMask))
            return 0;
        // The mask must cover the whole picture: each move reads any source rectangle of it.
        if (cxMask != cxBitmap || cyMask != cyBitmap) {
            DeleteObject(*phbmMask);
            const HGDIOBJ old = SelectObject(hdcSrc, hbmSprite);
            *phbmMask = MakeMask(hdcSrc, 0, 0, cxBitmap, cyBitmap, crTransparent);
            SelectObject(hdcSrc, old);
        }
    }
    sprite->cy = cy;
    sprite->hbmSprite = hbmSprite;
    sprite->hbmMask = *phbmMask;
    sprite->hbmBackground = hbmBackground;
    sprite->cx = cx;
    sprite->x = x;
    sprite->y = y;
    sprite->bTransparent = bTransparent;
    sprite->crTransparent = crTransparent;
    sprite->hPalette = hPalette;
    sprite->cxBitmap = cxBitmap;
    sprite->cyBitmap = cyBitmap;
    return 1;
}

BOOL MoveSprite(HDC hdcDest, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc,
    SPRITEINFO* s)
{
    HDC second = CreateCompatibleDC(hdcDest);
    if (!second)
        return 0;
    const HGDIOBJ secondOld = SelectObject(second, s->hbmBackground);

    if (cx <= 0 || cy <= 0) {
        BitBlt(hdcDest, s->x, s->y, s->cx, s->cy, second, 0, 0, SRCCOPY);
        SelectObject(second, secondOld);
        DeleteDC(second);
        return 1;
    }

    // The union starts on a multiple of 8 pixels (remainder of a truncating division).
    int left = std::min(s->x, x);
    left -= left % 8;
    const int top = std::min(s->y, y);
    const int right = std::max(s->x + s->cx, x + cx);
    const int bottom = std::max(s->y + s->cy, y + cy);
    const int cxUnion = right - left, cyUnion = bottom - top;

    HBITMAP unionBitmap = CreateCompatibleBitmap(hdcDest, cxUnion, cyUnion);
    HDC work = unionBitmap ? CreateCompatibleDC(hdcDest) : 0;
    HBITMAP background = s->hbmBackground;
    const bool resized = cx != s->cx || cy != s->cy;
    if (work && resized)
        background = CreateCompatibleBitmap(hdcDest, cx, cy);
    if (!work || !background) {
        if (work)
            DeleteDC(work);
        if (unionBitmap)
            DeleteObject(unionBitmap);
        SelectObject(second, secondOld);
        DeleteDC(second);
        return 0;
    }
    const HGDIOBJ workOld = SelectObject(work, unionBitmap);
    HPALETTE workOldPalette = 0;
    if (s->hPalette) {
        workOldPalette = SelectPalette(work, s->hPalette, FALSE);
        RealizePalette(work);
    }

    // The screen without the sprite.
    BitBlt(work, 0, 0, cxUnion, cyUnion, hdcDest, left, top, SRCCOPY);
    BitBlt(work, s->x - left, s->y - top, s->cx, s->cy, second, 0, 0, SRCCOPY);

    if (resized) {
        SelectObject(second, s->hbmSprite);
        DeleteObject(s->hbmBackground);
        s->hbmBackground = background;
        SelectObject(second, background);
    }
    const int xNew = x - left, yNew = y - top;
    BitBlt(second, 0, 0, cx, cy, work, xNew, yNew, SRCCOPY);

    const int cxs = std::min(cxSrc, s->cxBitmap - xSrc);
    const int cys = std::min(cySrc, s->cyBitmap - ySrc);
    if (s->bTransparent && (GetDeviceCaps(hdcDest, CAPS1) & C1_TRANSPARENT)) {
        SetBkColor(second, s->crTransparent);
        SelectObject(second, s->hbmSprite);
        const int oldMode = SetBkMode(work, NEWTRANSPARENT);
        SetBkColor(work, s->crTransparent);
        StretchBlt(work, xNew, yNew, cx, cy, second, xSrc, ySrc, cxs, cys, SRCCOPY);
        SetBkMode(work, oldMode);
    } else if (s->bTransparent) {
        // work = ((work XOR picture) AND mask) XOR picture: the old screen where the mask is 1.
        SelectObject(second, s->hbmSprite);
        StretchBlt(work, xNew, yNew, cx, cy, second, xSrc, ySrc, cxs, cys, SRCINVERT);
        SelectObject(second, s->hbmMask);
        StretchBlt(work, xNew, yNew, cx, cy, second, xSrc, ySrc, cxs, cys, SRCAND);
        SelectObject(second, s->hbmSprite);
        StretchBlt(work, xNew, yNew, cx, cy, second, xSrc, ySrc, cxs, cys, SRCINVERT);
    } else {
        SelectObject(second, s->hbmSprite);
        StretchBlt(work, xNew, yNew, cx, cy, second, xSrc, ySrc, cxs, cys, SRCCOPY);
    }

    BitBlt(hdcDest, left, top, cxUnion, cyUnion, work, 0, 0, SRCCOPY);

    if (s->hPalette)
        SelectPalette(work, workOldPalette, FALSE);
    SelectObject(work, workOld);
    SelectObject(second, secondOld);
    DeleteDC(work);
    DeleteDC(second);
    DeleteObject(unionBitmap);
    s->x = x;
    s->y = y;
    s->cx = cx;
    s->cy = cy;
    return 1;
}

} // namespace engine
