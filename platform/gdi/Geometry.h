// Integer rectangles of the device space. Half-open: a Rect covers left <= x < right and
// top <= y < bottom; a rectangle whose right <= left or bottom <= top is empty.
#pragma once

#include <algorithm>

namespace plt::gdi {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool empty() const { return right <= left || bottom <= top; }

    constexpr Rect intersect(const Rect& o) const
    {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
    }
    constexpr Rect offset(int dx, int dy) const
    {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    constexpr bool contains(int x, int y) const
    {
        return x >= left && x < right && y >= top && y < bottom;
    }
    constexpr bool operator==(const Rect&) const = default;

    // The rectangle of a corner and an extent, with negative extents counted leftwards
    // (upwards) from the corner, as the blit calls take them after normalization.
    static constexpr Rect fromExtent(int x, int y, int cx, int cy) { return {x, y, x + cx, y + cy}; }
};

} // namespace plt::gdi
