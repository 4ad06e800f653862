// The drawing primitives: logical coordinates in, device-space areas to the span painter.
#include "platform/gdi/DrawApi.h"

#include "platform/gdi/ColorResolve.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/gdi/draw/ArcGeometry.h"
#include "platform/gdi/draw/FloodFill.h"
#include "platform/gdi/draw/PenStyle.h"
#include "platform/gdi/draw/Rop2.h"
#include "platform/gdi/draw/ShapeOutline.h"
#include "platform/gdi/draw/SpanPainter.h"
#include "platform/gdi/draw/Stroke.h"
#include "platform/gdi/region/CoordinateLimit.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>
#include <span>
#include <utility>
#include <vector>

using namespace plt::gdi;

namespace {

constexpr std::uint8_t kPatCopy = 0xF0;
constexpr std::uint8_t kDstInvert = 0x55;

POINT toDevice(const DeviceContext& dc, int x, int y)
{
    return {clampCoord(dc.toDeviceX(clampCoord(x))), clampCoord(dc.toDeviceY(clampCoord(y)))};
}

Rect deviceBox(const DeviceContext& dc, int left, int top, int right, int bottom)
{
    const POINT a = toDevice(dc, left, top);
    const POINT b = toDevice(dc, right, bottom);
    return normalizedRect(Rect{a.x, a.y, b.x, b.y});
}

int deviceLengthX(const DeviceContext& dc, int length)
{
    return std::min(std::abs(dc.state().mapping.lengthToDeviceX(std::clamp(length, -kMaxPenWidth, kMaxPenWidth))),
        kMaxPenWidth);
}

int deviceLengthY(const DeviceContext& dc, int length)
{
    return std::min(std::abs(dc.state().mapping.lengthToDeviceY(std::clamp(length, -kMaxPenWidth, kMaxPenWidth))),
        kMaxPenWidth);
}

// One drawing call: the DC's pen, brush and raster mode made ready, and the window of device
// space that can show anything (the bounds of the visible region).
class Drawing {
public:
    Drawing(const GdiState& g, DeviceContext& dc)
        : dc_(dc), pen_(realizePen(g, dc)), rop3_(rop3FromRop2(dc.state().rop2)), painter_(g, dc),
          window_(painter_.visible().bounds())
    {
    }

    DeviceContext& dc() { return dc_; }
    const RealizedPen& pen() const { return pen_; }
    const Rect& window() const { return window_; }
    bool nothingVisible() const { return window_.empty(); }
    // The pen's width in pixels; 0 for the null pen.
    int penWidth() const { return pen_.kind == RealizedPen::Kind::Null ? 0 : pen_.width; }

    // The DC's brush through the raster mode.
    bool fill(const Region& area)
    {
        if (area.complexity() == Complexity::Error)
            return false;
        if (area.isEmpty() || !painter_.prepareBrush(0, rop3_))
            return true;
        return painter_.paint(area);
    }

    // The pen's pixels (and its gaps, for a styled pen in OPAQUE mode) through the raster mode.
    bool stroke(const Region& penArea, const Region& gapArea)
    {
        if (penArea.complexity() == Complexity::Error || gapArea.complexity() == Complexity::Error)
            return false;
        if (!penArea.isEmpty() && painter_.prepareColor(pen_.color, rop3_) && !painter_.paint(penArea))
            return false;
        if (!gapArea.isEmpty() && painter_.prepareColor(pen_.gapColor, rop3_) && !painter_.paint(gapArea))
            return false;
        return true;
    }

    bool stroke(const Stroke& s) { return stroke(s.penArea(), s.gapArea()); }

private:
    DeviceContext& dc_;
    RealizedPen pen_;
    std::uint8_t rop3_;
    SpanPainter painter_;
    Rect window_;
};

DeviceContext* dcOf(HDC hdc) { return gdiState().dcs.get(hdc); }

// Appends the pixels of a thin outline to a stroke in the order the figure is drawn: by angle,
// counter-clockwise from the start radial.
void strokeCurve(Stroke& stroke, const Region& outline, const ArcSweep& sweep)
{
    struct Pixel {
        double angle;
        int x;
        int y;
    };
    std::vector<Pixel> pixels;
    for (const Region::Box& b : outline.rects())
        for (int y = b.y1; y < b.y2; ++y)
            for (int x = b.x1; x < b.x2; ++x)
                pixels.push_back({sweep.angleFromStart(x, y), x, y});
    std::sort(pixels.begin(), pixels.end(), [](const Pixel& a, const Pixel& b) {
        return a.angle < b.angle || (a.angle == b.angle && (a.y < b.y || (a.y == b.y && a.x < b.x)));
    });
    for (const Pixel& p : pixels)
        stroke.curvePixel(p.x, p.y);
}

// The pen's pixels of a box shape's outline (solid or styled).
bool strokeOutline(Drawing& d, const Region& outline, const ArcSweep& sweep, Stroke* extra)
{
    if (d.pen().kind == RealizedPen::Kind::Thin && d.pen().dash) {
        Stroke s(d.pen(), d.window());
        strokeCurve(s, outline, sweep);
        if (extra) {
            Region pen = s.penArea() | extra->penArea();
            Region gaps = (s.gapArea() | extra->gapArea()) - pen;
            return d.stroke(pen, gaps);
        }
        return d.stroke(s);
    }
    if (extra)
        return d.stroke(outline | extra->penArea(), extra->gapArea() - outline);
    return d.stroke(outline, Region());
}

BOOL drawBoxShape(HDC hdc, const BoxFigure& logical, int left, int top, int right, int bottom)
{
    const GdiState& g = gdiState();
    DeviceContext* dc = g.dcs.get(hdc);
    if (!dc)
        return FALSE;
    BoxFigure shape = logical;
    shape.box = deviceBox(*dc, left, top, right, bottom);
    shape.cornerWidth = deviceLengthX(*dc, logical.cornerWidth);
    shape.cornerHeight = deviceLengthY(*dc, logical.cornerHeight);
    Drawing d(g, *dc);
    if (d.nothingVisible() || shape.box.empty())
        return TRUE;
    try {
        const ShapeAreas areas = boxShapeAreas(shape, d.penWidth(), d.pen().insideFrame, d.window());
        if (!d.fill(areas.interior))
            return FALSE;
        if (d.penWidth() == 0)
            return TRUE;
        const Rect& b = shape.box;
        const POINT east{b.right, int((std::int64_t(b.top) + b.bottom) / 2)};
        return strokeOutline(d, areas.outline, ArcSweep(b, east, east), nullptr) ? TRUE : FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

enum class ArcKind { Arc, Chord, Pie };

BOOL drawArc(HDC hdc, ArcKind kind, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    const GdiState& g = gdiState();
    DeviceContext* dc = g.dcs.get(hdc);
    if (!dc)
        return FALSE;
    const Rect box = deviceBox(*dc, left, top, right, bottom);
    Drawing d(g, *dc);
    if (d.nothingVisible() || box.empty())
        return TRUE;
    const int w = d.penWidth();
    if (kind == ArcKind::Arc && w == 0)
        return TRUE;
    try {
        const ArcSweep sweep(box, toDevice(*dc, xStart, yStart), toDevice(*dc, xEnd, yEnd));
        const BoxFigure ellipse{BoxShape::Ellipse, box, 0, 0};
        const ShapeAreas areas = boxShapeAreas(ellipse, w, d.pen().insideFrame, d.window());

        // The straight part of the outline: the chord, or the two radials of the pie.
        Stroke straight(d.pen(), d.window());
        const Rect penBox = penCentreBox(box, w, d.pen().insideFrame);
        const POINT from = sweep.startPixel(penBox);
        const POINT to = sweep.endPixel(penBox);
        if (kind == ArcKind::Pie) {
            const POINT radials[] = {to, sweep.centrePixel(), from};
            straight.polyline(radials, false);
        } else if (kind == ArcKind::Chord && !sweep.whole()) {
            const POINT chord[] = {to, from};
            straight.polyline(chord, false);
        }
        const Region strokeArea = straight.penArea();

        if (kind != ArcKind::Arc) {
            Region inside = kind == ArcKind::Pie ? sweep.cut(areas.interior)
                : sweep.whole()                  ? areas.interior
                                                 : cutBesideChord(areas.interior, from, to);
            if (!d.fill(inside - strokeArea))
                return FALSE;
        }
        if (w == 0)
            return TRUE;
        return strokeOutline(d, sweep.cut(areas.outline), sweep, kind == ArcKind::Arc ? nullptr : &straight) ? TRUE
                                                                                                        : FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

// Polygons: the brush fills the polygons' region inside the pen's outline.
BOOL drawPolygons(HDC hdc, const POINT* points, const int* counts, int polygons)
{
    const GdiState& g = gdiState();
    DeviceContext* dc = g.dcs.get(hdc);
    if (!dc || !points || !counts || polygons <= 0)
        return FALSE;
    std::size_t total = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 2)
            return FALSE;
        total += std::size_t(counts[i]);
        if (total > std::size_t(INT_MAX))
            return FALSE;
    }
    Drawing d(g, *dc);
    if (d.nothingVisible())
        return TRUE;
    try {
        std::vector<POINT> device(total);
        for (std::size_t i = 0; i < total; ++i)
            device[i] = toDevice(*dc, points[i].x, points[i].y);
        Stroke outline(d.pen(), d.window());
        std::size_t first = 0;
        for (int i = 0; i < polygons; ++i) {
            outline.polyline(std::span(device).subspan(first, std::size_t(counts[i])), true);
            first += std::size_t(counts[i]);
        }
        const Region penArea = outline.penArea();
        const FillMode mode = dc->state().polyFillMode == WINDING ? FillMode::Winding : FillMode::Alternate;
        const Region inside = polygonRegionIn(device, std::span(counts, std::size_t(polygons)), mode, d.window());
        if (!d.fill(inside - penArea))
            return FALSE;
        return d.stroke(penArea, outline.gapArea()) ? TRUE : FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

const Region* regionOf(HRGN hrgn)
{
    const RegionObject* r = gdiState().regions.get(hrgn);
    return r ? &r->region : nullptr;
}

// Paints `area` with a brush (0: the DC's) or a plain operation, cut to the clip.
BOOL paintArea(DeviceContext& dc, const Region& area, HBRUSH brush, std::uint8_t rop3, bool withBrush)
{
    SpanPainter painter(gdiState(), dc);
    const bool ready = withBrush ? painter.prepareBrush(brush, rop3) : painter.prepareRop(rop3);
    if (!ready)
        return TRUE;
    return painter.paint(area) ? TRUE : FALSE;
}

bool validBrush(HBRUSH h) { return gdiState().brushes.get(h) != nullptr; }

} // namespace

// ---- drawing state ---------------------------------------------------------------------

int SetROP2(HDC hdc, int mode)
{
    DeviceContext* dc = dcOf(hdc);
    if (!dc || !isRop2(mode))
        return 0;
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
    return std::exchange(dc->state().polyFillMode, mode);
}

int GetPolyFillMode(HDC hdc)
{
    const DeviceContext* dc = dcOf(hdc);
    return dc ? dc->state().polyFillMode : 0;
}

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
    const POINT from = dc->state().currentPosition;
    const POINT line[] = {from, {x, y}};
    dc->state().currentPosition = {x, y};
    return Polyline(hdc, line, 2);
}

BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    const GdiState& g = gdiState();
    DeviceContext* dc = g.dcs.get(hdc);
    if (!dc || !points || count < 2)
        return FALSE;
    Drawing d(g, *dc);
    if (d.nothingVisible() || d.penWidth() == 0)
        return TRUE;
    try {
        std::vector<POINT> device(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < device.size(); ++i)
            device[i] = toDevice(*dc, points[i].x, points[i].y);
        Stroke s(d.pen(), d.window());
        s.polyline(device, false);
        return d.stroke(s) ? TRUE : FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return drawArc(hdc, ArcKind::Arc, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

// ---- filled shapes ---------------------------------------------------------------------

BOOL Polygon(HDC hdc, const POINT* points, int count)
{
    return drawPolygons(hdc, points, &count, 1);
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const int* counts, int polygons)
{
    return drawPolygons(hdc, points, counts, polygons);
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    return drawBoxShape(hdc, {BoxShape::Rectangle, {}, 0, 0}, left, top, right, bottom);
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    return drawBoxShape(hdc, {BoxShape::RoundRect, {}, cornerWidth, cornerHeight}, left, top, right, bottom);
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    return drawBoxShape(hdc, {BoxShape::Ellipse, {}, 0, 0}, left, top, right, bottom);
}

BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return drawArc(hdc, ArcKind::Chord, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return drawArc(hdc, ArcKind::Pie, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

// ---- rectangles and regions with a brush ----------------------------------------------

int FillRect(HDC hdc, const RECT* rect, HBRUSH hbrush)
{
    DeviceContext* dc = dcOf(hdc);
    if (!dc || !rect || !validBrush(hbrush))
        return 0;
    const Rect r = deviceBox(*dc, rect->left, rect->top, rect->right, rect->bottom);
    return paintArea(*dc, Region(r), hbrush, kPatCopy, true);
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH hbrush)
{
    DeviceContext* dc = dcOf(hdc);
    if (!dc || !rect || !validBrush(hbrush))
        return 0;
    const Rect r = deviceBox(*dc, rect->left, rect->top, rect->right, rect->bottom);
    if (r.empty())
        return 1;
    // One logical unit wide, and at least one pixel.
    const int wx = std::max(1, deviceLengthX(*dc, 1));
    const int wy = std::max(1, deviceLengthY(*dc, 1));
    const Region frame = Region(r) - Region(growRect(r, -wx, -wy, -wx, -wy));
    return paintArea(*dc, frame, hbrush, kPatCopy, true);
}

void InvertRect(HDC hdc, const RECT* rect)
{
    DeviceContext* dc = dcOf(hdc);
    if (!dc || !rect)
        return;
    paintArea(*dc, Region(deviceBox(*dc, rect->left, rect->top, rect->right, rect->bottom)), 0, kDstInvert, false);
}

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbrush)
{
    DeviceContext* dc = dcOf(hdc);
    const Region* r = regionOf(hrgn);
    if (!dc || !r || !validBrush(hbrush))
        return FALSE;
    return paintArea(*dc, *r, hbrush, kPatCopy, true);
}

BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbrush, int width, int height)
{
    DeviceContext* dc = dcOf(hdc);
    const Region* r = regionOf(hrgn);
    if (!dc || !r || !validBrush(hbrush))
        return FALSE;
    const Rect box = r->bounds();
    const int rx = std::min(deviceLengthX(*dc, width), box.width());
    const int ry = std::min(deviceLengthY(*dc, height), box.height());
    const Region frame = *r - erodeBox(*r, rx, ry);
    return paintArea(*dc, frame, hbrush, kPatCopy, true);
}

BOOL PaintRgn(HDC hdc, HRGN hrgn)
{
    DeviceContext* dc = dcOf(hdc);
    const Region* r = regionOf(hrgn);
    if (!dc || !r)
        return FALSE;
    return paintArea(*dc, *r, 0, rop3FromRop2(dc->state().rop2), true);
}

BOOL InvertRgn(HDC hdc, HRGN hrgn)
{
    DeviceContext* dc = dcOf(hdc);
    const Region* r = regionOf(hrgn);
    if (!dc || !r)
        return FALSE;
    return paintArea(*dc, *r, 0, kDstInvert, false);
}

// ---- flood fill ------------------------------------------------------------------------

BOOL FloodFill(HDC hdc, int x, int y, COLORREF border) { return ExtFloodFill(hdc, x, y, border, FLOODFILLBORDER); }

BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type)
{
    const GdiState& g = gdiState();
    DeviceContext* dc = g.dcs.get(hdc);
    if (!dc || (type != FLOODFILLBORDER && type != FLOODFILLSURFACE))
        return FALSE;
    const POINT p = toDevice(*dc, x, y);
    SpanPainter painter(g, *dc);
    const Region area = floodArea(dc->target(), painter.visible(), p.x, p.y, physicalColor(g, *dc, color),
        type == FLOODFILLSURFACE ? FloodRule::Surface : FloodRule::Border);
    if (area.isEmpty() || area.complexity() == Complexity::Error)
        return FALSE;
    if (!painter.prepareBrush(0, kPatCopy))
        return TRUE;
    return painter.paint(area) ? TRUE : FALSE;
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

BOOL IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }

BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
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
    return rect && pt.x >= rect->left && pt.x < rect->right && pt.y >= rect->top && pt.y < rect->bottom;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
