#include "platform/gdi/draw/Stroke.h"

#include "platform/gdi/draw/LineRaster.h"

#include <new>

namespace plt::gdi {

namespace {

// Appends pixel (x, y) to `runs`, extending the last run when the pixel continues it.
void appendPixel(std::vector<Rect>& runs, int x, int y)
{
    if (!runs.empty()) {
        Rect& last = runs.back();
        if (last.top == y) {
            if (x == last.right) {
                ++last.right;
                return;
            }
            if (x == last.left - 1) {
                --last.left;
                return;
            }
            if (x >= last.left && x < last.right)
                return;
        }
    }
    runs.push_back({x, y, x + 1, y + 1});
}

} // namespace

void Stroke::pixel(int x, int y, bool dash)
{
    if (failed_)
        return;
    try {
        if (dash)
            appendPixel(penRuns_, x, y);
        else if (pen_.opaqueGaps)
            appendPixel(gapRuns_, x, y);
    } catch (const std::bad_alloc&) {
        failed_ = true;
    }
}

void Stroke::curvePixel(int x, int y)
{
    const bool dash = !pen_.dash || pen_.dash->onDash(position_);
    ++position_;
    if (bounds_.contains(x, y))
        pixel(x, y, dash);
}

void Stroke::segment(POINT a, POINT b)
{
    if (pen_.kind == RealizedPen::Kind::Wide) {
        if (failed_)
            return;
        try {
            wideLineRows(a, b, pen_.width, bounds_, penRuns_);
        } catch (const std::bad_alloc&) {
            failed_ = true;
        }
        return;
    }
    const std::int64_t base = position_;
    const DashPattern* dash = pen_.dash;
    rasterLine(a, b, false, bounds_, [&](int x, int y, std::int64_t k) {
        pixel(x, y, !dash || dash->onDash(base + k));
    });
    position_ += std::max(std::llabs(std::int64_t(b.x) - a.x), std::llabs(std::int64_t(b.y) - a.y));
}

void Stroke::polyline(std::span<const POINT> points, bool closed)
{
    if (pen_.kind == RealizedPen::Kind::Null || points.empty())
        return;
    if (points.size() == 1) {
        // A figure of one point: a wide pen leaves a dot, a thin one nothing.
        if (pen_.kind == RealizedPen::Kind::Wide)
            segment(points[0], points[0]);
        return;
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        segment(points[i], points[i + 1]);
    if (closed)
        segment(points.back(), points.front());
}

void Stroke::addArea(const Region& area)
{
    if (penExtra_.isEmpty())
        penExtra_ = area;
    else
        penExtra_.unite(area);
}

Region Stroke::penArea() const
{
    if (failed_)
        return Region::error();
    Region r = Region::fromRects(penRuns_);
    if (!penExtra_.isEmpty() || penExtra_.complexity() == Complexity::Error)
        r.unite(penExtra_);
    return r;
}

Region Stroke::gapArea() const
{
    if (failed_)
        return Region::error();
    Region r = Region::fromRects(gapRuns_);
    return r - penArea();
}

} // namespace plt::gdi
