// The drawing calls of the facade: each checks its arguments, maps logical coordinates to
// device space and calls the drawing core (platform/gdi/draw): polylines and polygons, box
// shapes, arcs, brush areas and flood fill. The rectangle helpers are pure.
#include "platform/gdi/DrawApi.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/gdi/draw/Arcs.h"
#include "platform/gdi/draw/AreaPaint.h"
#include "platform/gdi/draw/BoxShapes.h"
#include "platform/gdi/draw/DeviceCoords.h"
#include "platform/gdi/draw/FloodFill.h"
#include "platform/gdi/draw/Polylines.h"
#include "platform/gdi/draw/Rop2.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

using namespace plt::gdi;

namespace {

// Resolves DC, brush and region handles through the global GdiState and hands device-space work to
// the drawing core. The state setters store the raster mode, fill mode and current position in the
// DC, where later calls find them: LineTo starts from the stored position and PaintRgn converts
// the stored raster mode. Boxes and arcs pass through boxShapeOn and arcOn, while brush areas
// become a device Region that paintOn fills. A handle or argument that fails its check ends the
// call before anything is drawn. The RECT helpers at the end need no DC and work on the caller's
// memory.
constexpr std::uint8_t kPatCopy = 0xF0;
// Inversion depends on the destination pixels alone, which is why the callers that pass this code
// give brush 0 and withBrush false.
constexpr std::uint8_t kDstInvert = 0x55;

DeviceContext* dcOf(HDC hdc) { return gdiState().dcs.get(hdc); }

// The box inside the figure passed in is a placeholder: callers leave it empty and it is
// overwritten with the mapped edges. Only the shape kind and the corner sizes are taken from it.
BOOL boxShapeOn(HDC hdc, const BoxFigure& logical, int left, int top, int right, int bottom)
{
    DeviceContext* dc = dcOf(hdc);
    if (!dc)
        return FALSE;
    BoxFigure shape = logical;
    shape.box = deviceBox(*dc, left, top, right, bottom);
    // Corner sizes are lengths, not positions, so they go through the length conversion instead of
    // the point mapping.
    shape.cornerWidth = deviceLengthX(*dc, logical.cornerWidth);
    shape.cornerHeight = deviceLengthY(*dc, logical.cornerHeight);
    return drawBoxShape(gdiState(), *dc, shape) ? TRUE : FALSE;
}

// Shared by Arc, Chord and Pie, which differ only in the kind they pass. The start and end points
// are positions and go through the same mapping as the box, so the three stay aligned when origins
// or scales change.
BOOL arcOn(HDC hdc, ArcKind kind, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    DeviceContext* dc = dcOf(hdc);
    if (!dc)
        return FALSE;
    const Rect box = deviceBox(*dc, left, top, right, bottom);
    const POINT start = toDevice(*dc, xStart, yStart);
    const POINT end = toDevice(*dc, xEnd, yEnd);
    return drawArc(gdiState(), *dc, kind, box, start, end) ? TRUE : FALSE;
}

// Polygons: at least two points each, and no more than INT_MAX points in all.
BOOL polygonsOn(HDC hdc, const POINT* points, const int* counts, int polygons)
{
    DeviceContext* dc = dcOf(hdc);
    if (!dc || !points || !counts || polygons <= 0)
        return FALSE;
    std::size_t total = 0;
    for (int i = 0; i < polygons; ++i) {
        // This also stops a negative count, which the cast to size_t below would turn into a huge
        // number.
        if (counts[i] < 2)
            return FALSE;
        total += std::size_t(counts[i]);
        // Testing after every addition keeps the sum small: it was at most INT_MAX before, so it
        // can reach 4294967294 at the most, which still fits an unsigned 32-bit value.
        if (total > std::size_t(INT_MAX))
            return FALSE;
    }
    // The polygons lie end to end in one array. Counts of 3 and 4 make a span of 7 points, the
    // second polygon starting at index 3, so the caller must supply as many points as the counts
    // add up to.
    const std::span<const POINT> all(points, total);
    return drawPolygons(gdiState(), *dc, all, std::span(counts, std::size_t(polygons))) ? TRUE : FALSE;
}

// Gives a borrowed pointer into the region table, or null when the handle names no region. It must
// not be kept past the deletion of that region.
const Region* regionOf(HRGN hrgn)
{
    const RegionObject* r = gdiState().regions.get(hrgn);
    return r ? &r->region : nullptr;
}

// A region of logical coordinates as the device pixels it covers. Each rectangle's corners
// go through the mapping as a Rectangle's would; rectangles that share an edge share it on
// the device too, since equal coordinates map alike, so the pieces tile without gaps.
Region deviceRegion(const DeviceContext& dc, const Region& logical)
{
    const Mapping& m = dc.state().mapping;
    // Without scaling a shift is enough, and the rectangles need no rebuilding. A window origin of
    // 10 and a viewport origin of 30 move the region by 20.
    if (m.isIdentityScale()) {
        Region moved = logical;
        moved.offset(m.viewportOrg.x - m.windowOrg.x, m.viewportOrg.y - m.windowOrg.y);
        return moved;
    }
    const std::span<const Region::Box> boxes = logical.rects();
    std::vector<Rect> rects;
    rects.reserve(boxes.size());
    for (const Region::Box& b : boxes)
        rects.push_back(deviceBox(dc, b.x1, b.y1, b.x2, b.y2));
    return Region::fromRects(rects);
}

// Brush 0 has two uses here. With withBrush false the raster code needs no brush; with withBrush
// true, as in PaintRgn, no handle was given by the caller and the DC's selected brush is meant.
BOOL paintOn(DeviceContext& dc, const Region& area, HBRUSH brush, std::uint8_t rop3, bool withBrush)
{
    return paintArea(gdiState(), dc, area, brush, rop3, withBrush) ? TRUE : FALSE;
}

// Calls that take a brush handle test it with this first, so an unknown handle fails before any
// mapping or painting.
bool validBrush(HBRUSH h) { return gdiState().brushes.get(h) != nullptr; }

} // namespace

// ---- drawing state ---------------------------------------------------------------------

int SetROP2(HDC hdc, int mode)
{
    DeviceContext* dc = dcOf(hdc);
    if (!dc || !isRop2(mode))
        return 0;
    // Returns the mode that was in force so the caller can restore it. Valid modes start at 1,
    // which leaves 0 free to report failure.
    return std::exchange(dc->state().rop2, mode);
}

int GetROP2(HDC hdc)
{
    const DeviceContext* dc = dcOf(hdc);
    return dc ? dc->state().rop2 : 0;
}

int SetPolyFillMode(HDC hdc, int mode)
{
    DeviceContext* dc = dcOf(hdc);
    if (!dc || (mode != ALTERNATE && mode != WINDING))
        return 0;
    // As with the raster mode, the old value comes back for restoring, and 0 is neither ALTERNATE
    // nor WINDING.
    return std::exchange(dc->state().polyFillMode, mode);
}

int GetPolyFillMode(HDC hdc)
{
    const DeviceContext* dc = dcOf(hdc);
    return dc ? dc->state().polyFillMode : 0;
}

// Packs the old position into 32 bits, x in the low word and y in the high word, keeping 16 bits
// of each: (-1, 2) comes back as 0x0002FFFF. A result of 0 can mean a bad DC or an old position of
// (0, 0). MoveToEx returns the full values.
DWORD MoveTo(HDC hdc, int x, int y)
{
    POINT old{};
    if (!MoveToEx(hdc, x, y, &old))
        return 0;
    return MAKELONG(WORD(old.x), WORD(old.y));
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous)
{
    DeviceContext* dc = dcOf(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->state().currentPosition;
    // The position is stored in logical units, unmapped. If the mapping changes before the next
    // LineTo, the line's start moves on the device with it.
    dc->state().currentPosition = {x, y};
    return TRUE;
}

DWORD GetCurrentPosition(HDC hdc)
{
    const DeviceContext* dc = dcOf(hdc);
    if (!dc)
        return 0;
    const POINT p = dc->state().currentPosition;
    return MAKELONG(WORD(p.x), WORD(p.y));
}

// ---- lines and outlines ----------------------------------------------------------------

BOOL LineTo(HDC hdc, int x, int y)
{
    DeviceContext* dc = dcOf(hdc);
    if (!dc)
        return FALSE;
    // Read the start before the position is overwritten below, or the line would shrink to its end
    // point. The position advances before drawing and stays advanced even if the drawing fails.
    const POINT from = dc->state().currentPosition;
    const POINT line[] = {from, {x, y}};
    dc->state().currentPosition = {x, y};
    return Polyline(hdc, line, 2);
}

BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    DeviceContext* dc = dcOf(hdc);
    if (!dc || !points || count < 2)
        return FALSE;
    // The points are passed on as given, with no mapping at this level. The current position is
    // neither read nor moved, which lets LineTo manage it by itself.
    return drawPolyline(gdiState(), *dc, std::span(points, std::size_t(count))) ? TRUE : FALSE;
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return arcOn(hdc, ArcKind::Arc, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

// ---- filled shapes ---------------------------------------------------------------------

BOOL Polygon(HDC hdc, const POINT* points, int count)
{
    // A single polygon is the one-element case: the address of the local count serves as the array
    // of counts.
    return polygonsOn(hdc, points, &count, 1);
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const int* counts, int polygons)
{
    return polygonsOn(hdc, points, counts, polygons);
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    return boxShapeOn(hdc, {BoxShape::Rectangle, {}, 0, 0}, left, top, right, bottom);
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    return boxShapeOn(hdc, {BoxShape::RoundRect, {}, cornerWidth, cornerHeight}, left, top, right, bottom);
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    return boxShapeOn(hdc, {BoxShape::Ellipse, {}, 0, 0}, left, top, right, bottom);
}

BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return arcOn(hdc, ArcKind::Chord, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return arcOn(hdc, ArcKind::Pie, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

// ---- rectangles and regions with a brush ----------------------------------------------

int FillRect(HDC hdc, const RECT* rect, HBRUSH hbrush)
{
    DeviceContext* dc = dcOf(hdc);
    if (!dc || !rect || !validBrush(hbrush))
        return 0;
    const Rect r = deviceBox(*dc, rect->left, rect->top, rect->right, rect->bottom);
    // The raster operation is fixed, so the DC's own raster mode is not consulted here as it is in
    // PaintRgn.
    return paintOn(*dc, Region(r), hbrush, kPatCopy, true);
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH hbrush)
{
    DeviceContext* dc = dcOf(hdc);
    if (!dc || !rect || !validBrush(hbrush))
        return 0;
    const Rect r = deviceBox(*dc, rect->left, rect->top, rect->right, rect->bottom);
    // A rectangle that maps to nothing counts as success, with nothing painted.
    if (r.empty())
        return 1;
    // One logical unit wide, and at least one pixel.
    const int wx = std::max(1, deviceLengthX(*dc, 1));
    // The axes are converted separately because their scales can differ: with 3 pixels per unit
    // across and 1 down, the thicknesses are 3 and 1.
    const int wy = std::max(1, deviceLengthY(*dc, 1));
    return paintOn(*dc, rectFrame(r, wx, wy), hbrush, kPatCopy, true);
}

void InvertRect(HDC hdc, const RECT* rect)
{
    DeviceContext* dc = dcOf(hdc);
    if (!dc || !rect)
        return;
    // Inverting the same rectangle a second time brings the old pixels back. No result reaches the
    // caller, so a failed paint goes unreported.
    paintOn(*dc, Region(deviceBox(*dc, rect->left, rect->top, rect->right, rect->bottom)), 0, kDstInvert, false);
}

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbrush)
{
    DeviceContext* dc = dcOf(hdc);
    const Region* r = regionOf(hrgn);
    if (!dc || !r || !validBrush(hbrush))
        return FALSE;
    // A region holds logical coordinates until this point, so the same region painted on DCs with
    // different mappings can cover different pixels.
    return paintOn(*dc, deviceRegion(*dc, *r), hbrush, kPatCopy, true);
}

BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbrush, int width, int height)
{
    DeviceContext* dc = dcOf(hdc);
    const Region* r = regionOf(hrgn);
    if (!dc || !r || !validBrush(hbrush))
        return FALSE;
    // The region is mapped first and the frame cut from the result, so the thickness has to be
    // converted to device units as well.
    const Region frame = regionFrame(deviceRegion(*dc, *r), deviceLengthX(*dc, width), deviceLengthY(*dc, height));
    return paintOn(*dc, frame, hbrush, kPatCopy, true);
}

BOOL PaintRgn(HDC hdc, HRGN hrgn)
{
    DeviceContext* dc = dcOf(hdc);
    const Region* r = regionOf(hrgn);
    if (!dc || !r)
        return FALSE;
    // This is the region call that follows the DC's raster mode: the stored two-operand mode is
    // turned into the three-operand code that paintOn expects.
    return paintOn(*dc, deviceRegion(*dc, *r), 0, rop3FromRop2(dc->state().rop2), true);
}

BOOL InvertRgn(HDC hdc, HRGN hrgn)
{
    DeviceContext* dc = dcOf(hdc);
    const Region* r = regionOf(hrgn);
    if (!dc || !r)
        return FALSE;
    return paintOn(*dc, deviceRegion(*dc, *r), 0, kDstInvert, false);
}

// ---- flood fill ------------------------------------------------------------------------

BOOL FloodFill(HDC hdc, int x, int y, COLORREF border) { return ExtFloodFill(hdc, x, y, border, FLOODFILLBORDER); }

BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type)
{
    DeviceContext* dc = dcOf(hdc);
    if (!dc || (type != FLOODFILLBORDER && type != FLOODFILLSURFACE))
        return FALSE;
    const POINT p = toDevice(*dc, x, y);
    // Surface spreads over pixels that have the given color, while Border spreads until it meets
    // that color. The same color argument therefore names either what is filled or what stops the
    // fill.
    const FloodRule rule = type == FLOODFILLSURFACE ? FloodRule::Surface : FloodRule::Border;
    return floodFill(gdiState(), *dc, p.x, p.y, color, rule) ? TRUE : FALSE;
}

// ---- rectangle helpers -----------------------------------------------------------------

void SetRect(RECT* rect, int left, int top, int right, int bottom)
{
    if (rect)
        *rect = {left, top, right, bottom};
}

void SetRectEmpty(RECT* rect)
{
    if (rect)
        *rect = {};
}

void CopyRect(RECT* dst, const RECT* src)
{
    if (dst && src)
        *dst = *src;
}

// Negative amounts shrink the rectangle, and nothing stops the edges from crossing: {10, 10, 20,
// 20} inflated by -6 becomes {16, 16, 14, 14}, which IsRectEmpty reports as empty.
void InflateRect(RECT* rect, int dx, int dy)
{
    if (!rect)
        return;
    rect->left -= dx;
    rect->top -= dy;
    rect->right += dx;
    rect->bottom += dy;
}

void OffsetRect(RECT* rect, int dx, int dy)
{
    if (!rect)
        return;
    rect->left += dx;
    rect->top += dy;
    rect->right += dx;
    rect->bottom += dy;
}

// Right and bottom are exclusive, so equal edges already mean empty, and so do crossed ones. A
// null pointer counts as empty too.
BOOL IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }

BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
    // The result is built in a local, so dst may be the same rectangle as a or b. Rectangles that
    // merely touch do not intersect: {0, 0, 10, 10} and {10, 0, 20, 10} give left 10 and right 10,
    // and dst is cleared.
    const RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
        std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *dst = {};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
    const bool emptyA = IsRectEmpty(a);
    const bool emptyB = IsRectEmpty(b);
    if (emptyA && emptyB) {
        *dst = {};
        return FALSE;
    }
    // An empty rectangle must not stretch the union. {0, 0, 0, 0} with {50, 50, 60, 60} yields the
    // second one unchanged, not {0, 0, 60, 60}.
    if (emptyA || emptyB) {
        *dst = emptyA ? *b : *a;
        return TRUE;
    }
    *dst = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
        std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL PtInRect(const RECT* rect, POINT pt)
{
    // Left and top belong to the rectangle, right and bottom do not: {0, 0, 10, 10} holds (9, 9)
    // but not (10, 10). Adjacent rectangles thus never both claim a point.
    return rect && pt.x >= rect->left && pt.x < rect->right && pt.y >= rect->top && pt.y < rect->bottom;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    // Compares coordinates, not areas, so two empty rectangles with different edges are unequal.
    // Two null pointers are unequal as well.
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
