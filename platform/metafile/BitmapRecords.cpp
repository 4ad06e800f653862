// Records that blit bitmaps: the old forms with a device-dependent bitmap, the DIB forms,
// StretchDIB and SetDIBitsToDevice.
//
// A blit record without a bitmap (its parameter count is the high byte of its function
// number, a reserved word standing where the bitmap's would begin) takes the DC itself as
// the source, which only raster operations that ignore the source make sense of.
#include "platform/gdi/Gdi.h"
#include "platform/metafile/Bitmap16.h"
#include "platform/metafile/Metafile.h"
#include "platform/metafile/PackedDib.h"
#include "platform/metafile/RecordHandler.h"

namespace plt::metafile {

namespace {

bool withoutBitmap(std::uint16_t function, const RecordParams& p) { return p.words() == std::size_t(function >> 8); }

// Where a blit record keeps its rectangles; `bitmapAt` is where its bitmap starts.
struct Blit {
    DWORD rop = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    int xs = 0, ys = 0, cxs = 0, cys = 0;
    std::size_t bitmapAt = 0;
};

// rop, ySrc, xSrc, [reserved,] height, width, yDest, xDest.
Blit unscaledBlit(const RecordParams& p, bool reserved)
{
    const std::size_t r = reserved ? 1 : 0;
    Blit b;
    b.rop = p.dword(0);
    b.ys = p.integer(2);
    b.xs = p.integer(3);
    b.cy = b.cys = p.integer(4 + r);
    b.cx = b.cxs = p.integer(5 + r);
    b.y = p.integer(6 + r);
    b.x = p.integer(7 + r);
    b.bitmapAt = 8 + r;
    return b;
}

// rop, srcHeight, srcWidth, ySrc, xSrc, [reserved,] destHeight, destWidth, yDest, xDest.
Blit stretchedBlit(const RecordParams& p, bool reserved)
{
    const std::size_t r = reserved ? 1 : 0;
    Blit b;
    b.rop = p.dword(0);
    b.cys = p.integer(2);
    b.cxs = p.integer(3);
    b.ys = p.integer(4);
    b.xs = p.integer(5);
    b.cy = p.integer(6 + r);
    b.cx = p.integer(7 + r);
    b.y = p.integer(8 + r);
    b.x = p.integer(9 + r);
    b.bitmapAt = 10 + r;
    return b;
}

void blitFromDc(HDC hdc, const Blit& b)
{
    StretchBlt(hdc, b.x, b.y, b.cx, b.cy, hdc, b.xs, b.ys, b.cxs, b.cys, b.rop);
}

// The Bitmap16 at b.bitmapAt (five words, then its rows), selected into a memory DC.
void blitBitmap16(HDC hdc, const RecordParams& p, const Blit& b)
{
    const HBITMAP bitmap = bitmapOfBitmap16(p, b.bitmapAt, b.bitmapAt + 5);
    if (!bitmap)
        return;
    const HDC source = CreateCompatibleDC(hdc);
    const HGDIOBJ old = SelectObject(source, bitmap);
    if (old != 0) {
        StretchBlt(hdc, b.x, b.y, b.cx, b.cy, source, b.xs, b.ys, b.cxs, b.cys, b.rop);
        SelectObject(source, old);
    }
    DeleteDC(source);
    DeleteObject(bitmap);
}

// The DIB at b.bitmapAt. Its source rectangle is placed as in a DC holding the bitmap,
// from the top; StretchDIBits counts a bottom-up DIB's rows from the bottom.
void blitDib(HDC hdc, const RecordParams& p, Blit b)
{
    const PackedDib dib = packedDibOf(p.bytesFrom(b.bitmapAt), DIB_RGB_COLORS);
    if (!dib)
        return;
    if (!dib.topDown)
        b.ys = b.cys > 0 ? dib.height - b.ys - b.cys : dib.height - b.ys - b.cys - 2;
    StretchDIBits(hdc, b.x, b.y, b.cx, b.cy, b.xs, b.ys, b.cxs, b.cys, dib.bits, dib.info, DIB_RGB_COLORS, b.rop);
}

void bitBlt(const PlayContext& c, const RecordParams& p)
{
    const bool bare = withoutBitmap(META_BITBLT, p);
    const Blit b = unscaledBlit(p, bare);
    if (bare)
        blitFromDc(c.hdc, b);
    else
        blitBitmap16(c.hdc, p, b);
}

void stretchBlt(const PlayContext& c, const RecordParams& p)
{
    const bool bare = withoutBitmap(META_STRETCHBLT, p);
    const Blit b = stretchedBlit(p, bare);
    if (bare)
        blitFromDc(c.hdc, b);
    else
        blitBitmap16(c.hdc, p, b);
}

void dibBitBlt(const PlayContext& c, const RecordParams& p)
{
    const bool bare = withoutBitmap(META_DIBBITBLT, p);
    const Blit b = unscaledBlit(p, bare);
    if (bare)
        blitFromDc(c.hdc, b);
    else
        blitDib(c.hdc, p, b);
}

void dibStretchBlt(const PlayContext& c, const RecordParams& p)
{
    const bool bare = withoutBitmap(META_DIBSTRETCHBLT, p);
    const Blit b = stretchedBlit(p, bare);
    if (bare)
        blitFromDc(c.hdc, b);
    else
        blitDib(c.hdc, p, b);
}

// rop, usage, srcHeight, srcWidth, ySrc, xSrc, destHeight, destWidth, yDest, xDest, DIB:
// the arguments of StretchDIBits, whose conventions they keep.
void stretchDib(const PlayContext& c, const RecordParams& p)
{
    const UINT usage = p.word(2);
    const PackedDib dib = packedDibOf(p.bytesFrom(11), usage);
    if (dib)
        StretchDIBits(c.hdc, p.integer(10), p.integer(9), p.integer(8), p.integer(7), p.integer(6), p.integer(5),
            p.integer(4), p.integer(3), dib.bits, dib.info, usage, p.dword(0));
}

// usage, scanCount, startScan, ySrc, xSrc, height, width, yDest, xDest, DIB holding the
// scans handed over.
void setDibToDevice(const PlayContext& c, const RecordParams& p)
{
    const UINT usage = p.word(0);
    const UINT scans = p.word(1);
    const PackedDib dib = packedDibOf(p.bytesFrom(9), usage, scans);
    if (dib)
        SetDIBitsToDevice(c.hdc, p.integer(8), p.integer(7), p.integer(6), p.integer(5), p.integer(4), p.integer(3),
            p.word(2), scans, dib.bits, dib.info, usage);
}

constexpr RecordHandler kHandlers[] = {
    {META_BITBLT, 9, bitBlt},
    {META_STRETCHBLT, 11, stretchBlt},
    {META_DIBBITBLT, 9, dibBitBlt},
    {META_DIBSTRETCHBLT, 11, dibStretchBlt},
    {META_STRETCHDIB, 11, stretchDib},
    {META_SETDIBTODEV, 9, setDibToDevice},
};

} // namespace

std::span<const RecordHandler> bitmapRecordHandlers() { return kHandlers; }

} // namespace plt::metafile
