// Drawing objects: bitmaps, brushes and pens; selection, deletion and description.
#include "platform/gdi/BitmapBits.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/gdi/api/Selection.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace plt;
using namespace plt::gdi;

// Creates drawing objects and stores them in GdiState's tables, one table per kind, which own them
// until DeleteObject removes them. A handle carries its kind, and selection, deletion and
// description all switch on it before looking in the matching table. Creation calls return the new
// handle, or 0 when the arguments or the object are refused. Stock objects are shared, so they
// survive deletion and their bits cannot be set. An object with a nonzero select count cannot be
// deleted until it is selected out.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj)
{
    GdiState& g = gdiState();
    DeviceContext* dc = g.dcs.get(hdc);
    if (!dc)
        return 0;
    switch (kindOfHandle(obj)) {
    case ObjectKind::Bitmap: return selectBitmap(g, hdc, *dc, obj);
    case ObjectKind::Brush: return selectBrush(g, *dc, obj);
    case ObjectKind::Pen: return selectPen(g, *dc, obj);
    case ObjectKind::Font: return selectFont(g, *dc, obj);
    // The value returned is the clipping call's result code cast to a handle, not an earlier
    // region that could be selected back.
    case ObjectKind::Region: return HGDIOBJ(SelectClipRgn(hdc, obj));
    default: return 0; // palettes go through SelectPalette
    }
}

BOOL DeleteObject(HGDIOBJ obj)
{
    GdiState& g = gdiState();
    GdiObject* o = g.object(obj);
    if (!o)
        return FALSE;
    // Deleting a stock object reports success and does nothing. This test comes before the select
    // count, so the answer is the same while the object is in use.
    if (o->stock)
        return TRUE;
    // Removing an object still in use would leave a DC holding a dead handle, so the caller has to
    // select something else first.
    if (o->selectCount > 0)
        return FALSE;
    switch (kindOfHandle(obj)) {
    case ObjectKind::Bitmap: g.bitmaps.remove(obj); break;
    case ObjectKind::Brush: g.brushes.remove(obj); break;
    case ObjectKind::Pen: g.pens.remove(obj); break;
    case ObjectKind::Font: g.fonts.remove(obj); break;
    case ObjectKind::Region: g.regions.remove(obj); break;
    case ObjectKind::Palette:
        // Realizing and animating a palette give the system palette this handle, so it is told to
        // drop it before the palette itself goes.
        g.display.systemPalette().forget(obj);
        g.palettes.remove(obj);
        break;
    default: return FALSE;
    }
    return TRUE;
}

HGDIOBJ GetStockObject(int index)
{
    GdiState& g = gdiState();
    // The sign is tested first, as the cast would turn a negative index into a very large one.
    if (index < 0 || std::size_t(index) >= g.stock.size())
        return 0;
    return g.stock[std::size_t(index)];
}

namespace {

// Shared ending of the GetObject cases. A null buffer asks for the record's size; otherwise the
// copy is cut to the shorter length, so a size of 10 for a 24-byte record copies and returns 10. A
// size of zero or less copies nothing.
int copyOut(const void* record, int recordSize, int size, void* buffer)
{
    if (!buffer)
        return recordSize;
    int n = std::min(size, recordSize);
    if (n <= 0)
        return 0;
    std::memcpy(buffer, record, std::size_t(n));
    return n;
}

} // namespace

int GetObject(HGDIOBJ obj, int size, void* buffer)
{
    GdiState& g = gdiState();
    switch (kindOfHandle(obj)) {
    case ObjectKind::Bitmap:
        if (const Bitmap* b = g.bitmaps.get(obj)) {
            const Surface& s = b->surface();
            // The bits pointer is left null because pixels are fetched with GetBitmapBits. Planes
            // are reported as 1, with the whole depth given as bits per pixel.
            BITMAP bm{0, s.width(), s.height(), b->widthBytes(), 1, BYTE(bitsPerPixel(s.format())), nullptr};
            return copyOut(&bm, sizeof bm, size, buffer);
        }
        return 0;
    case ObjectKind::Palette:
        if (const Palette* p = g.palettes.get(obj)) {
            // A palette is described by its number of entries alone, in one WORD;
            // GetPaletteEntries reads the colours.
            WORD count = WORD(p->size());
            return copyOut(&count, sizeof count, size, buffer);
        }
        return 0;
    case ObjectKind::Brush:
        if (const Brush* b = g.brushes.get(obj)) {
            LOGBRUSH lb = b->logBrush();
            return copyOut(&lb, sizeof lb, size, buffer);
        }
        return 0;
    case ObjectKind::Pen:
        if (const Pen* p = g.pens.get(obj))
            return copyOut(&p->logPen, sizeof p->logPen, size, buffer);
        return 0;
    case ObjectKind::Font:
        if (const Font* f = g.fonts.get(obj))
            return copyOut(&f->logFont, sizeof f->logFont, size, buffer);
        return 0;
    default: return 0;
    }
}

BOOL UnrealizeObject(HGDIOBJ obj)
{
    GdiState& g = gdiState();
    if (g.brushes.get(obj))
        return TRUE; // patterns follow the DC's brush origin at every use
    if (Palette* p = g.palettes.get(obj)) {
        p->forgetRealization();
        return TRUE;
    }
    return FALSE;
}

// ---- bitmaps ---------------------------------------------------------------------------

namespace {

// The handle returned may be the shared stock bitmap, so a caller that goes on to write pixels has
// to compare it with g.stockBitmap first.
HBITMAP makeBitmap(GdiState& g, int width, int height, PixelFormat format)
{
    if (width == 0 || height == 0)
        return g.stockBitmap; // the platform answers an empty size with a 1x1 monochrome bitmap
    auto surface = Surface::create(width, height, format);
    if (!surface)
        return 0;
    return g.bitmaps.insert(std::make_unique<Bitmap>(std::move(surface)));
}

} // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    GdiState& g = gdiState();
    // Planes and bits per plane are judged by their product, so 3 planes of 8 bits ask for the
    // same depth as 1 plane of 24. Apart from monochrome, only the display's depth is accepted.
    const UINT depth = planes * bitsPerPixel;
    PixelFormat format;
    if (depth == 1)
        format = PixelFormat::Mono1;
    else if (int(depth) == plt::gdi::bitsPerPixel(g.display.format()))
        format = g.display.format();
    else
        return 0;
    HBITMAP h = makeBitmap(g, width, height, format);
    // An empty size yields the shared stock bitmap, which must not take on one caller's pixels.
    if (h && bits && h != g.stockBitmap) {
        Surface& s = g.bitmaps.get(h)->surface();
        // No length comes with the bits, so the caller must supply a full image: the packed row
        // size times the height.
        writePackedBits(s, static_cast<const std::uint8_t*>(bits), packedRowBytes(s) * std::size_t(s.height()));
    }
    return h;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm)
{
    if (!bm)
        return 0;
    // The record's bmWidthBytes is not passed on, so the bits are read with the row size that
    // packedRowBytes gives.
    return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    GdiState& g = gdiState();
    DeviceContext* dc = g.dcs.get(hdc);
    if (!dc)
        return 0;
    // Compatible with what the DC draws on: a memory DC holding a monochrome bitmap
    // makes monochrome bitmaps.
    return makeBitmap(g, width, height, dc->format());
}

HBITMAP CreateDiscardableBitmap(HDC hdc, int width, int height) { return CreateCompatibleBitmap(hdc, width, height); }

LONG GetBitmapBits(HBITMAP hbm, LONG count, void* bits)
{
    const Bitmap* b = gdiState().bitmaps.get(hbm);
    if (!b || !bits || count <= 0)
        return 0;
    return LONG(readPackedBits(b->surface(), static_cast<std::uint8_t*>(bits), std::size_t(count)));
}

LONG SetBitmapBits(HBITMAP hbm, DWORD count, const void* bits)
{
    Bitmap* b = gdiState().bitmaps.get(hbm);
    // Stock bitmaps are refused because other users share their pixels.
    if (!b || b->stock || !bits)
        return 0;
    return LONG(writePackedBits(b->surface(), static_cast<const std::uint8_t*>(bits), count));
}

// ---- brushes and pens ------------------------------------------------------------------

namespace {

// Keeps null objects out of the table, so a factory that refuses its arguments produces the handle
// 0 and not a handle to nothing.
template <class Table, class T>
std::uint16_t insertOrZero(Table& table, std::unique_ptr<T> object)
{
    return object ? table.insert(std::move(object)) : 0;
}

} // namespace

HBRUSH CreateSolidBrush(COLORREF color) { return gdiState().brushes.insert(Brush::solid(color)); }

HBRUSH CreateHatchBrush(int style, COLORREF color)
{
    return insertOrZero(gdiState().brushes, Brush::hatched(style, color));
}

HBRUSH CreatePatternBrush(HBITMAP hbm)
{
    GdiState& g = gdiState();
    const Bitmap* b = g.bitmaps.get(hbm);
    if (!b)
        return 0;
    return insertOrZero(g.brushes, Brush::pattern(b->surface()));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb)
{
    if (!lb)
        return 0;
    // The meaning of lbHatch depends on the style: a hatch style for BS_HATCHED, a bitmap handle
    // for BS_PATTERN, and unused for the solid and null brushes.
    switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    case BS_NULL: return insertOrZero(gdiState().brushes, Brush::null());
    case BS_HATCHED: return CreateHatchBrush(lb->lbHatch, lb->lbColor);
    case BS_PATTERN: return CreatePatternBrush(HBITMAP(lb->lbHatch));
    default: return 0;
    }
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    // The accepted styles form one unbroken range of constants, so two comparisons cover them.
    if (style < int(PS_SOLID) || style > int(PS_INSIDEFRAME))
        return 0;
    // A negative width becomes 0: -3 is stored as 0. Only x carries the width, and y is set to 0.
    LOGPEN lp{UINT(style), {std::max(width, 0), 0}, color};
    return gdiState().pens.insert(std::make_unique<Pen>(lp));
}

HPEN CreatePenIndirect(const LOGPEN* lp)
{
    if (!lp)
        return 0;
    return CreatePen(int(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
}

// ---- fonts -----------------------------------------------------------------------------

HFONT CreateFontIndirect(const LOGFONT* lf)
{
    if (!lf)
        return 0;
    LOGFONT copy = *lf;
    // The caller's name may fill the whole array without a terminator. Ending the private copy
    // here cuts such a name by one character and leaves the caller's record untouched.
    copy.lfFaceName[LF_FACESIZE - 1] = '\0';
    return gdiState().fonts.insert(std::make_unique<Font>(copy));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
    const char* face)
{
    // The values are matched by position, so their order must follow the fields of LOGFONT.
    LOGFONT lf{height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet, outPrecision,
        clipPrecision, quality, pitchAndFamily, {}};
    // A name that is too long is cut to fit with its terminator. A null face leaves the name
    // empty, as initialized above.
    if (face)
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
    return CreateFontIndirect(&lf);
}
