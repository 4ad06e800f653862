// Rasterization of pen lines in device space.
//
// Thin lines (1 pixel): pixel k of a line from a to b lies on the major axis at
// a + k·sign, and on the minor axis at the rounded position of the ideal line, computed in
// closed form from whichever end has the smaller major coordinate (halves round towards
// larger coordinates). So a line covers the same pixels whichever way it is drawn, and any
// stretch of it can be produced without walking from its start: a line running far outside
// the target costs only the pixels inside `bounds`. The last point is not drawn unless asked.
//
// Wide lines: the pixels whose centres lie within width / 2 of the segment between the two
// points' pixel centres (round ends). An even width is centred half a pixel up and left, so
// that a width-w pen covers w rows or columns: w / 2 above or left of the line, the rest
// below or right of it, as a wide rectangle outline does.
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace plt::gdi {

namespace detail {

inline std::int64_t floorDiv(std::int64_t n, std::int64_t d) // d > 0
{
    const std::int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

} // namespace detail

// Calls visit(x, y, k) for pixel k (0 = the first point) of the thin line a → b, for the
// pixels inside `bounds` only, in drawing order. Coordinates must lie within ±2^28.
template <class Visit>
void rasterLine(POINT a, POINT b, bool includeLast, const Rect& bounds, Visit&& visit)
{
    using i64 = std::int64_t;
    const i64 dx = i64(b.x) - a.x;
    const i64 dy = i64(b.y) - a.y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const i64 steps = std::max(std::llabs(dx), std::llabs(dy));
    const i64 last = includeLast ? steps : steps - 1;
    if (last < 0 || bounds.empty())
        return;
    if (steps == 0) {
        if (bounds.contains(a.x, a.y))
            visit(a.x, a.y, i64(0));
        return;
    }
    const i64 majorA = xMajor ? a.x : a.y;
    const i64 minorA = xMajor ? a.y : a.x;
    const i64 majorDelta = xMajor ? dx : dy;
    const i64 minorDelta = xMajor ? dy : dx;
    const i64 majorStep = majorDelta > 0 ? 1 : -1;
    // The canonical origin is the end with the smaller major coordinate.
    const bool forward = majorDelta > 0;
    const i64 originMinor = forward ? minorA : minorA + minorDelta;
    const i64 canonicalDelta = forward ? minorDelta : -minorDelta;

    // Indexes whose major coordinate lies inside the bounds ...
    const i64 majorLo = xMajor ? bounds.left : bounds.top;
    const i64 majorHi = (xMajor ? bounds.right : bounds.bottom) - 1;
    i64 k0 = 0, k1 = last;
    if (majorStep > 0) {
        k0 = std::max(k0, majorLo - majorA);
        k1 = std::min(k1, majorHi - majorA);
    } else {
        k0 = std::max(k0, majorA - majorHi);
        k1 = std::min(k1, majorA - majorLo);
    }
    // ... and whose minor coordinate comes near them (widened; checked exactly below).
    if (minorDelta != 0 && k0 <= k1) {
        const long double slope = static_cast<long double>(minorDelta) / static_cast<long double>(steps);
        const long double lo = static_cast<long double>((xMajor ? bounds.top : bounds.left) - 2 - minorA) / slope;
        const long double hi = static_cast<long double>((xMajor ? bounds.bottom : bounds.right) + 2 - minorA) / slope;
        k0 = std::max<i64>(k0, static_cast<i64>(std::floor(std::min(lo, hi))) - 2);
        k1 = std::min<i64>(k1, static_cast<i64>(std::ceil(std::max(lo, hi))) + 2);
    }
    for (i64 k = k0; k <= k1; ++k) {
        const i64 kc = forward ? k : steps - k;
        const i64 minor = originMinor + detail::floorDiv(2 * kc * canonicalDelta + steps, 2 * steps);
        const i64 major = majorA + k * majorStep;
        const i64 x = xMajor ? major : minor;
        const i64 y = xMajor ? minor : major;
        if (x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom)
            visit(int(x), int(y), k);
    }
}

// Appends the rows of the wide line a → b of `width` pixels that lie inside `bounds`, one
// rectangle per row. Coordinates must lie within ±2^28 and width within 1..2^20.
void wideLineRows(POINT a, POINT b, int width, const Rect& bounds, std::vector<Rect>& out);

} // namespace plt::gdi
