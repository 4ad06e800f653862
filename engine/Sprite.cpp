#include "engine/Sprite.h"

#include "engine/CanvasHelpers.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Scoped.h"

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
            const scoped::Selection lent(hdcSrc, hbmSprite);
            *phbmMask = MakeMask(hdcSrc, 0, 0, cxBitmap, cyBitmap, crTransparent);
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
    // `second` holds the sprite's background, then in turn the picture and the mask to draw.
    const scoped::MemoryDC second(hdcDest);
    if (!second)
        return 0;
    const scoped::Selection secondBitmap(second.get(), s->hbmBackground);

    if (cx <= 0 || cy <= 0) {
        BitBlt(hdcDest, s->x, s->y, s->cx, s->cy, second.get(), 0, 0, SRCCOPY);
        return 1;
    }

    // The union starts on a multiple of 8 pixels (remainder of a truncating division).
    int left = std::min(s->x, x);
    left -= left % 8;
    const int top = std::min(s->y, y);
    const int right = std::max(s->x + s->cx, x + cx);
    const int bottom = std::max(s->y + s->cy, y + cy);
    const int cxUnion = right - left, cyUnion = bottom - top;

    const scoped::Object unionBitmap(CreateCompatibleBitmap(hdcDest, cxUnion, cyUnion));
    const scoped::MemoryDC work = unionBitmap ? scoped::MemoryDC(hdcDest) : scoped::MemoryDC();
    const bool resized = cx != s->cx || cy != s->cy;
    // A new size needs a background bitmap of that size.
    scoped::Object resizedBackground(work && resized ? CreateCompatibleBitmap(hdcDest, cx, cy) : 0);
    if (!work || !(resized ? resizedBackground.get() : s->hbmBackground))
        return 0;
    const scoped::Selection workBitmap(work.get(), unionBitmap.get());
    const scoped::PaletteSelection workPalette(work.get(), s->hPalette, FALSE);
    if (s->hPalette)
        RealizePalette(work.get());

    // The screen without the sprite.
    BitBlt(work.get(), 0, 0, cxUnion, cyUnion, hdcDest, left, top, SRCCOPY);
    BitBlt(work.get(), s->x - left, s->y - top, s->cx, s->cy, second.get(), 0, 0, SRCCOPY);

    if (resized) {
        // The old background leaves `second` so that it can go.
        SelectObject(second.get(), s->hbmSprite);
        DeleteObject(s->hbmBackground);
        s->hbmBackground = resizedBackground.release();
        SelectObject(second.get(), s->hbmBackground);
    }
    const int xNew = x - left, yNew = y - top;
    BitBlt(second.get(), 0, 0, cx, cy, work.get(), xNew, yNew, SRCCOPY);

    const int cxs = std::min(cxSrc, s->cxBitmap - xSrc);
    const int cys = std::min(cySrc, s->cyBitmap - ySrc);
    // The source rectangle of `bitmap`, scaled onto the sprite's new place in the work bitmap.
    const auto drawFrom = [&](HBITMAP bitmap, DWORD rop) {
        SelectObject(second.get(), bitmap);
        StretchBlt(work.get(), xNew, yNew, cx, cy, second.get(), xSrc, ySrc, cxs, cys, rop);
    };
    if (s->bTransparent && (GetDeviceCaps(hdcDest, CAPS1) & C1_TRANSPARENT)) {
        SetBkColor(second.get(), s->crTransparent);
        const scoped::BkMode transparent(work.get(), NEWTRANSPARENT);
        SetBkColor(work.get(), s->crTransparent);
        drawFrom(s->hbmSprite, SRCCOPY);
    } else if (s->bTransparent) {
        // work = ((work XOR picture) AND mask) XOR picture: the old screen where the mask is 1.
        drawFrom(s->hbmSprite, SRCINVERT);
        drawFrom(s->hbmMask, SRCAND);
        drawFrom(s->hbmSprite, SRCINVERT);
    } else {
        drawFrom(s->hbmSprite, SRCCOPY);
    }

    BitBlt(hdcDest, left, top, cxUnion, cyUnion, work.get(), 0, 0, SRCCOPY);
    s->x = x;
    s->y = y;
    s->cx = cx;
    s->cy = cy;
    return 1;
}

} // namespace engine
