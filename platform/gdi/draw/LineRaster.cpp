#include "platform/gdi/draw/LineRaster.h"

#include <limits>

namespace plt::gdi {

namespace {

// The x-interval [lo, hi] of a row; empty when lo > hi.
struct Interval {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();

    bool empty() const { return lo > hi; }
    void unite(const Interval& o)
    {
        if (o.empty())
            return;
        lo = std::min(lo, o.lo);
        hi = std::max(hi, o.hi);
    }
};

// Where the row at height y meets the disc of radius r around (cx, cy).
Interval discRow(double cx, double cy, double r, double y)
{
    const double h = r * r - (y - cy) * (y - cy);
    if (h < 0)
        return {};
    const double w = std::sqrt(h);
    return {cx - w, cx + w};
}

// Narrows [lo, hi] to the x where k·x + m lies within [low, high].
void linearWithin(double k, double m, double low, double high, Interval& in)
{
    if (k == 0) {
        if (m < low || m > high)
            in = {};
        return;
    }
    double a = (low - m) / k;
    double b = (high - m) / k;
    if (a > b)
        std::swap(a, b);
    in.lo = std::max(in.lo, a);
    in.hi = std::min(in.hi, b);
}

} // namespace

void wideLineRows(POINT a, POINT b, int width, const Rect& bounds, std::vector<Rect>& out)
{
    // Tolerance for centres lying exactly on the edge of the pen (their distance is exact in
    // theory but not always in floating point).
    constexpr double kEps = 1e-7;
    const double r = width / 2.0;
    const double shift = (width % 2 == 0) ? -0.5 : 0.0;
    const double ax = a.x + shift, ay = a.y + shift;
    const double bx = b.x + shift, by = b.y + shift;
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    const double len = std::sqrt(len2);

    const int top = std::max<int>(bounds.top, int(std::floor(std::min(ay, by) - r)) - 1);
    const int bottom = std::min<int>(bounds.bottom, int(std::ceil(std::max(ay, by) + r)) + 2);
    for (int y = top; y < bottom; ++y) {
        Interval row = discRow(ax, ay, r + kEps, y);
        row.unite(discRow(bx, by, r + kEps, y));
        if (len2 > 0) {
            // The band along the segment: 0 <= (P - A)·d <= |d|² and |(P - A) × d| <= r·|d|.
            Interval band{-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
            linearWithin(dx, (y - ay) * dy - ax * dx, 0, len2, band);
            linearWithin(-dy, (y - ay) * dx + ax * dy, -r * len - kEps * len, r * len + kEps * len, band);
            row.unite(band);
        }
        if (row.empty())
            continue;
        const double lo = std::max<double>(std::ceil(row.lo - kEps), bounds.left);
        const double hi = std::min<double>(std::floor(row.hi + kEps) + 1, bounds.right);
        if (lo < hi)
            out.push_back({int(lo), y, int(hi), y + 1});
    }
}

} // namespace plt::gdi
