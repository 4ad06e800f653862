// Polygons and poly-polygons: an edge table sorted by first row, an active edge list, and per
// row the crossings sorted by x and turned into spans by the fill mode. Work is O(n log n) for
// the table plus O(k log k) per row for k active edges; rows whose active edges are all
// vertical hold the same spans until the next edge starts or ends and go out as one band.
#include "platform/gdi/region/ScanConvert.h"

#include "platform/gdi/region/CoordinateLimit.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>
#include <vector>

namespace plt::gdi {

namespace {

using i64 = std::int64_t;

i64 floorDiv(i64 n, i64 d) // d > 0
{
    i64 q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

i64 ceilDiv(i64 n, i64 d) { return -floorDiv(-n, d); } // d > 0

// A non-horizontal edge from its upper end (x0, y0) down to y1, with dx = x1 − x0 and
// dy = y1 − y0 > 0. It crosses the centre line of rows y0 <= y < y1. Where the crossing is
// at x, the first pixel whose centre is at or right of it is ceil(x − ½) = ceil(N(y) / D), with
// N(y) = 2·x0·dy + (2y + 1 − 2·y0)·dx − dy and D = 2·dy. That boundary is kept exactly, as
// quotient and remainder, and stepped down one row at a time: N grows by 2·dx per row.
// With coordinates within ±kCoordLimit every product stays below 2^60.
struct ActiveEdge {
    int bottom = 0;          // first row the edge no longer crosses
    int winding = 0;         // +1 for an edge running down, −1 for one running up
    i64 boundary = 0;        // ceil(N / D) in the current row
    i64 remainder = 0;       // boundary·D − N, in [0, D)
    i64 denominator = 1;     // D
    i64 stepQuotient = 0;    // 2·dx = stepQuotient·D + stepRemainder, 0 <= stepRemainder < D
    i64 stepRemainder = 0;

    bool vertical() const { return stepQuotient == 0 && stepRemainder == 0; }

    void advance()
    {
        boundary += stepQuotient;
        remainder -= stepRemainder;
        if (remainder < 0) {
            ++boundary;
            remainder += denominator;
        }
    }
};

struct PendingEdge {
    int top = 0; // first row the edge crosses inside the clip
    ActiveEdge edge;
};

struct Crossing {
    i64 x = 0;
    int winding = 0;
};

// The edge a → b cut to the rows of `clip`; false when it crosses no row there.
bool makeEdge(POINT a, POINT b, const Rect& clip, PendingEdge& out)
{
    if (a.y == b.y)
        return false;
    const int winding = a.y < b.y ? 1 : -1;
    if (winding < 0)
        std::swap(a, b);
    const int top = std::max(a.y, clip.top);
    const int bottom = std::min(b.y, clip.bottom);
    if (top >= bottom)
        return false;

    // The numbers depend only on the edge's two ends, not on its direction.
    const i64 x0 = a.x;
    const i64 y0 = a.y;
    const i64 dx = i64(b.x) - a.x;
    const i64 dy = i64(b.y) - a.y;
    const i64 d = 2 * dy;
    const i64 n = 2 * x0 * dy + (2 * i64(top) + 1 - 2 * y0) * dx - dy;

    ActiveEdge& e = out.edge;
    out.top = top;
    e.bottom = bottom;
    e.winding = winding;
    e.denominator = d;
    e.boundary = ceilDiv(n, d);
    e.remainder = e.boundary * d - n;
    e.stepQuotient = floorDiv(2 * dx, d);
    e.stepRemainder = 2 * dx - e.stepQuotient * d;
    return true;
}

void appendSpan(std::vector<XSpan>& spans, i64 left, i64 right, const Rect& clip)
{
    left = std::max<i64>(left, clip.left);
    right = std::min<i64>(right, clip.right);
    if (left >= right)
        return;
    // Crossings that fall on the same pixel boundary would otherwise leave touching spans.
    if (!spans.empty() && spans.back().right >= left) {
        spans.back().right = std::max(spans.back().right, static_cast<int>(right));
        return;
    }
    spans.push_back({static_cast<int>(left), static_cast<int>(right)});
}

// The spans of the current row. Pixel x is inside when the crossings with boundary <= x give
// an odd count (Alternate) or a non-zero winding sum (Winding). Crossings on the same boundary
// may come in any order: between them lie only empty spans.
void rowSpans(const std::vector<ActiveEdge>& active, FillMode mode, const Rect& clip,
    std::vector<Crossing>& crossings, std::vector<XSpan>& spans)
{
    crossings.clear();
    for (const ActiveEdge& e : active)
        crossings.push_back({e.boundary, e.winding});
    std::sort(crossings.begin(), crossings.end(),
        [](const Crossing& a, const Crossing& b) { return a.x < b.x; });

    auto inside = [mode](int count) { return mode == FillMode::Alternate ? (count & 1) != 0 : count != 0; };
    spans.clear();
    int count = 0;
    i64 start = 0;
    for (const Crossing& c : crossings) {
        const bool was = inside(count);
        count += c.winding;
        const bool now = inside(count);
        if (!was && now)
            start = c.x;
        else if (was && !now)
            appendSpan(spans, start, c.x, clip);
    }
}

void scanEdges(std::vector<PendingEdge>& pending, FillMode mode, const Rect& clip, SpanSink& sink)
{
    std::sort(pending.begin(), pending.end(),
        [](const PendingEdge& a, const PendingEdge& b) { return a.top < b.top; });

    std::vector<ActiveEdge> active;
    std::vector<Crossing> crossings;
    std::vector<XSpan> spans;
    std::size_t next = 0;
    int y = 0;
    while (next < pending.size() || !active.empty()) {
        if (active.empty())
            y = pending[next].top;
        for (; next < pending.size() && pending[next].top == y; ++next)
            active.push_back(pending[next].edge);

        // The active set stays the same up to `event`.
        int event = next < pending.size() ? pending[next].top : INT_MAX;
        bool allVertical = true;
        for (const ActiveEdge& e : active) {
            event = std::min(event, e.bottom);
            allVertical = allVertical && e.vertical();
        }

        rowSpans(active, mode, clip, crossings, spans);
        const int bandBottom = allVertical ? event : y + 1;
        if (!spans.empty())
            sink.band(y, bandBottom, spans);
        for (ActiveEdge& e : active)
            e.advance();
        y = bandBottom;
        std::erase_if(active, [y](const ActiveEdge& e) { return e.bottom <= y; });
    }
}

POINT clampPoint(POINT p) { return {clampCoord(p.x), clampCoord(p.y)}; }

} // namespace

bool scanPolyPolygon(std::span<const POINT> points, std::span<const int> counts, FillMode mode,
    const Rect& clipIn, SpanSink& sink) noexcept
{
    if (mode != FillMode::Alternate && mode != FillMode::Winding)
        return false;
    std::size_t total = 0;
    for (int c : counts) {
        if (c < 0)
            return false;
        total += static_cast<std::size_t>(c);
        if (total > points.size())
            return false;
    }
    const Rect clip = clipIn.intersect(kRasterWindow);
    if (total < 3 || clip.empty())
        return true;

    try {
        std::vector<PendingEdge> pending;
        pending.reserve(total);
        std::size_t first = 0;
        for (int c : counts) {
            const std::span<const POINT> contour = points.subspan(first, static_cast<std::size_t>(c));
            first += static_cast<std::size_t>(c);
            for (std::size_t i = 0; i < contour.size(); ++i) {
                const POINT a = clampPoint(contour[i]);
                const POINT b = clampPoint(contour[(i + 1) % contour.size()]);
                PendingEdge e;
                if (makeEdge(a, b, clip, e))
                    pending.push_back(e);
            }
        }
        scanEdges(pending, mode, clip, sink);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool scanPolygon(std::span<const POINT> points, FillMode mode, const Rect& clip, SpanSink& sink) noexcept
{
    if (points.size() > static_cast<std::size_t>(INT_MAX))
        return false;
    const int count = static_cast<int>(points.size());
    return scanPolyPolygon(points, {&count, 1}, mode, clip, sink);
}

} // namespace plt::gdi
