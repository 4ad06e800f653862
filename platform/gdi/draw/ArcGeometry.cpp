#include "platform/gdi/draw/ArcGeometry.h"

#include "platform/gdi/draw/LineRaster.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <vector>

namespace plt::gdi {

namespace {

using i64 = std::int64_t;

i64 ceilDiv(i64 n, i64 d) { return -detail::floorDiv(-n, d); } // d > 0

// The half-plane of the centres V counter-clockwise (on the screen, where y runs down) of
// direction (ax, ay) from the doubled point (px, py): ay·(X − px) − ax·(Y − py) >= 0.
HalfPlane ccwOf(i64 ax, i64 ay, i64 px, i64 py, bool strict)
{
    return {ay, -ax, ax * py - ay * px, strict};
}

HalfPlane negated(const HalfPlane& h, bool strict) { return {-h.kx, -h.ky, -h.c, strict}; }

// Sorts a pixel position by screen angle: atan2 with y pointing up.
double screenAngle(double vx, double vy) { return std::atan2(-vy, vx); }

} // namespace

void HalfPlane::cutRow(int y, i64& lo, i64& hi) const
{
    // kx·(2x + 1) + ky·Y + c >= 0  ⇔  2·kx·x >= m.
    const i64 m = -(kx + ky * (2 * i64(y) + 1) + c);
    const i64 k = 2 * kx;
    if (k == 0) {
        if (strict ? 0 <= m : 0 < m)
            hi = lo - 1;
        return;
    }
    if (k > 0) {
        const i64 first = strict ? detail::floorDiv(m, k) + 1 : ceilDiv(m, k);
        lo = std::max(lo, first);
    } else {
        // x <= m / k with k < 0: x <= floor(−m / −k) (strict: below the ceiling).
        const i64 last = strict ? ceilDiv(-m, -k) - 1 : detail::floorDiv(-m, -k);
        hi = std::min(hi, last);
    }
}

ArcSweep::ArcSweep(const Rect& box, POINT start, POINT end) : box_(box)
{
    cx_ = i64(box.left) + box.right;
    cy_ = i64(box.top) + box.bottom;
    sx_ = 2 * i64(start.x) - cx_;
    sy_ = 2 * i64(start.y) - cy_;
    ex_ = 2 * i64(end.x) - cx_;
    ey_ = 2 * i64(end.y) - cy_;
    if (sx_ == 0 && sy_ == 0)
        sx_ = 1;
    if (ex_ == 0 && ey_ == 0)
        ex_ = 1;
    // Counter-clockwise on the screen from s to e: the cross product with y pointing up.
    const i64 turn = sy_ * ex_ - sx_ * ey_;
    const i64 dot = sx_ * ex_ + sy_ * ey_;
    if (turn > 0)
        kind_ = Kind::Convex;
    else if (turn < 0)
        kind_ = Kind::Reflex;
    else
        kind_ = dot > 0 ? Kind::Whole : Kind::HalfTurn;
    afterStart_ = ccwOf(sx_, sy_, cx_, cy_, false);
    beforeStart_ = negated(afterStart_, true);
    afterEnd_ = ccwOf(ex_, ey_, cx_, cy_, true);
    beforeEnd_ = negated(afterEnd_, false);
}

template <class Emit>
void ArcSweep::rowSpans(int y, int x1, int x2, Emit&& emit) const
{
    i64 lo = x1, hi = i64(x2) - 1;
    switch (kind_) {
    case Kind::Whole: break;
    case Kind::HalfTurn: afterStart_.cutRow(y, lo, hi); break;
    case Kind::Convex:
        afterStart_.cutRow(y, lo, hi);
        beforeEnd_.cutRow(y, lo, hi);
        break;
    case Kind::Reflex: {
        // Everything but the open wedge from the end radial on to the start radial.
        i64 gapLo = x1, gapHi = i64(x2) - 1;
        afterEnd_.cutRow(y, gapLo, gapHi);
        beforeStart_.cutRow(y, gapLo, gapHi);
        if (gapLo > gapHi)
            break;
        if (gapLo > x1)
            emit(x1, int(gapLo));
        if (gapHi + 1 < x2)
            emit(int(gapHi + 1), x2);
        return;
    }
    }
    if (lo <= hi)
        emit(int(lo), int(hi + 1));
}

bool ArcSweep::contains(int x, int y) const
{
    bool inside = false;
    rowSpans(y, x, x + 1, [&](int, int) { inside = true; });
    return inside;
}

Region ArcSweep::cut(const Region& area) const
{
    if (kind_ == Kind::Whole || area.complexity() == Complexity::Error)
        return area;
    std::vector<Rect> rects;
    try {
        for (const Region::Box& b : area.rects())
            for (int y = b.y1; y < b.y2; ++y)
                rowSpans(y, b.x1, b.x2, [&](int l, int r) { rects.push_back({l, y, r, y + 1}); });
    } catch (const std::bad_alloc&) {
        return Region::error();
    }
    return Region::fromRects(rects);
}

double ArcSweep::angleFromStart(int x, int y) const
{
    const double vx = double(2 * i64(x) + 1 - cx_);
    const double vy = double(2 * i64(y) + 1 - cy_);
    double a = screenAngle(vx, vy) - screenAngle(double(sx_), double(sy_));
    while (a < 0)
        a += 2 * std::numbers::pi;
    while (a >= 2 * std::numbers::pi)
        a -= 2 * std::numbers::pi;
    return a;
}

POINT ArcSweep::onOutline(const Rect& penBox, i64 vx, i64 vy) const
{
    // The thin outline passes through the centres of the box's first and last pixels, so in
    // pixel coordinates its centre is ((l + r − 1) / 2, (t + b − 1) / 2) and its half-axes are
    // (r − l − 1) / 2 and (b − t − 1) / 2.
    const double ccx = (double(penBox.left) + penBox.right - 1) / 2;
    const double ccy = (double(penBox.top) + penBox.bottom - 1) / 2;
    const double a = std::max((double(penBox.right) - penBox.left - 1) / 2, 1e-9);
    const double b = std::max((double(penBox.bottom) - penBox.top - 1) / 2, 1e-9);
    const double fx = double(vx) / a, fy = double(vy) / b;
    const double t = 1 / std::sqrt(fx * fx + fy * fy);
    return {int(std::lround(ccx + t * double(vx))), int(std::lround(ccy + t * double(vy)))};
}

POINT ArcSweep::startPixel(const Rect& penBox) const { return onOutline(penBox, sx_, sy_); }
POINT ArcSweep::endPixel(const Rect& penBox) const { return onOutline(penBox, ex_, ey_); }

POINT ArcSweep::centrePixel() const
{
    return {int(detail::floorDiv(cx_ - 1, 2)), int(detail::floorDiv(cy_ - 1, 2))};
}

Region cutBesideChord(const Region& area, POINT from, POINT to)
{
    if (area.complexity() == Complexity::Error)
        return area;
    const i64 dx = i64(to.x) - from.x;
    const i64 dy = i64(to.y) - from.y;
    if (dx == 0 && dy == 0)
        return area;
    // Clockwise of the direction: the negation of counter-clockwise, the line included.
    const HalfPlane side = negated(ccwOf(2 * dx, 2 * dy, 2 * i64(from.x) + 1, 2 * i64(from.y) + 1, false), false);
    std::vector<Rect> rects;
    try {
        for (const Region::Box& b : area.rects())
            for (int y = b.y1; y < b.y2; ++y) {
                i64 lo = b.x1, hi = i64(b.x2) - 1;
                side.cutRow(y, lo, hi);
                if (lo <= hi)
                    rects.push_back({int(lo), y, int(hi + 1), y + 1});
            }
    } catch (const std::bad_alloc&) {
        return Region::error();
    }
    return Region::fromRects(rects);
}

} // namespace plt::gdi
