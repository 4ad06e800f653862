#include "platform/gdi/draw/ShapeOutline.h"

#include "platform/gdi/region/CoordinateLimit.h"

#include <algorithm>
#include <new>
#include <vector>

namespace plt::gdi {

namespace {

// Gathers scan-converted bands as rectangles.
class RectCollector final : public SpanSink {
public:
    void band(int top, int bottom, std::span<const XSpan> spans) override
    {
        if (failed_)
            return;
        try {
            for (const XSpan& s : spans)
                rects_.push_back({s.left, top, s.right, bottom});
        } catch (const std::bad_alloc&) {
            failed_ = true;
        }
    }

    Region finish(bool scanned) const
    {
        return scanned && !failed_ ? Region::fromRects(rects_) : Region::error();
    }

private:
    std::vector<Rect> rects_;
    bool failed_ = false;
};

Region shifted(const Region& r, int dx, int dy)
{
    Region s = r;
    s.offset(dx, dy);
    return s;
}

} // namespace

Rect growRect(const Rect& r, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    return {clampCoord(r.left - left), clampCoord(r.top - top), clampCoord(r.right + right), clampCoord(r.bottom + bottom)};
}

Region boxShapeRegion(const BoxFigure& shape, const Rect& window)
{
    if (shape.box.empty() || window.empty())
        return Region();
    switch (shape.kind) {
    case BoxShape::Rectangle: return Region(shape.box.intersect(window));
    case BoxShape::Ellipse: {
        RectCollector c;
        scanEllipse(shape.box, window, c);
        return c.finish(true);
    }
    case BoxShape::RoundRect: {
        RectCollector c;
        scanRoundRect(shape.box, shape.cornerWidth, shape.cornerHeight, window, c);
        return c.finish(true);
    }
    }
    return Region();
}

Rect penCentreBox(const Rect& box, int w, bool insideFrame)
{
    if (!insideFrame || w <= 1)
        return box;
    return growRect(box, -(w / 2), -(w / 2), -((w - 1) / 2), -((w - 1) / 2));
}

ShapeAreas boxShapeAreas(const BoxFigure& shape, int w, bool insideFrame, const Rect& window)
{
    // One pixel more than the window, so that the border found inside the window is exact.
    const Rect wide = growRect(window, 1, 1, 1, 1);
    ShapeAreas areas;
    if (w <= 0) {
        BoxFigure smaller = shape;
        smaller.box = growRect(shape.box, 0, 0, -1, -1);
        areas.interior = boxShapeRegion(smaller, window);
        return areas;
    }
    BoxFigure outer = shape;
    BoxFigure inner = shape;
    if (insideFrame) {
        inner.box = growRect(shape.box, -(w - 1), -(w - 1), -(w - 1), -(w - 1));
    } else {
        outer.box = growRect(shape.box, w / 2, w / 2, (w - 1) / 2, (w - 1) / 2);
        inner.box = growRect(shape.box, -((w - 1) / 2), -((w - 1) / 2), -(w / 2), -(w / 2));
    }
    if (shape.kind == BoxShape::RoundRect) {
        const int grow = insideFrame ? 0 : w - 1;
        const int shrink = insideFrame ? 2 * (w - 1) : w - 1;
        outer.cornerWidth = clampCoord(std::int64_t(std::abs(shape.cornerWidth)) + grow);
        outer.cornerHeight = clampCoord(std::int64_t(std::abs(shape.cornerHeight)) + grow);
        inner.cornerWidth = std::max(0, std::abs(shape.cornerWidth) - shrink);
        inner.cornerHeight = std::max(0, std::abs(shape.cornerHeight) - shrink);
    }
    const Region all = boxShapeRegion(outer, wide);
    const Region core = inner.box.empty() ? Region() : boxShapeRegion(inner, wide);
    Region interior = erodeCross(core);
    interior.intersect(window);
    areas.outline = all - interior;
    areas.outline.intersect(window);
    areas.interior = std::move(interior);
    return areas;
}

Region polygonRegionIn(std::span<const POINT> points, std::span<const int> counts, FillMode mode, const Rect& window)
{
    RectCollector c;
    const bool scanned = scanPolyPolygon(points, counts, mode, window, c);
    return c.finish(scanned);
}

Region erodeCross(const Region& area)
{
    if (area.isEmpty())
        return area;
    Region r = area;
    r.intersect(shifted(area, 1, 0));
    r.intersect(shifted(area, -1, 0));
    r.intersect(shifted(area, 0, 1));
    r.intersect(shifted(area, 0, -1));
    return r;
}

Region erodeBox(const Region& area, int rx, int ry)
{
    // After eroding by a, eroding the result by s <= 2a + 1 more reaches a + s: the moved
    // copies overlap, so their intersection is the erosion by the sum.
    auto erodeAxis = [](Region r, int radius, bool horizontal) {
        int done = 0;
        while (done < radius && !r.isEmpty()) {
            const int step = std::min(radius - done, 2 * done + 1);
            const Region base = r;
            r.intersect(shifted(base, horizontal ? step : 0, horizontal ? 0 : step));
            r.intersect(shifted(base, horizontal ? -step : 0, horizontal ? 0 : -step));
            done += step;
        }
        return r;
    };
    return erodeAxis(erodeAxis(area, rx, true), ry, false);
}

} // namespace plt::gdi
