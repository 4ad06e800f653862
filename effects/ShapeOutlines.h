// The outlines of the drop shapes and of the growing star: closed polygons (the last vertex
// repeats the first) around a centre (a, b), filled with the winding rule.
//
// The constants are truncated toward zero, as the shapes have always been drawn; sums and
// products stay in int, so no radius a target can hold wraps a coordinate around.
#pragma once

#include "platform/Win16Types.h"

#include <algorithm>
#include <array>

namespace effects {

using DropOutline = std::array<POINT, 9>;

// An eight-pointed star: the corners of an octagon of radius r joined three apart.
inline DropOutline starOutline(int a, int b, int r)
{
    const int d = int(r * 0.7071);
    return {{{a - d, b - d}, {a + r, b}, {a - d, b + d}, {a, b - r}, {a + d, b + d}, {a - r, b}, {a + d, b - d},
        {a, b + r}, {a - d, b - d}}};
}

// An octagon with its sides r from the centre and corners d to either side of each axis. d is
// 5r / 12 in single precision; 5r is formed in int, where a 16-bit product would turn negative
// beyond r = 6553 and twist the octagon into a bow.
inline DropOutline octagonOutline(int a, int b, int r)
{
    const int d = int(float(5 * r) * 0.0833333f);
    return {{{a - d, b - r}, {a + d, b - r}, {a + r, b - d}, {a + r, b + d}, {a + d, b + r}, {a - d, b + r},
        {a - r, b + d}, {a - r, b - d}, {a - d, b - r}}};
}

inline std::array<POINT, 5> diamondOutline(int a, int b, int r)
{
    return {{{a, b - r}, {a + r, b}, {a, b + r}, {a - r, b}, {a, b - r}}};
}

// Points r out along the axes, inner corners d = r / 3 (single precision) out along the
// diagonals.
inline DropOutline fourPointStarOutline(int a, int b, int r)
{
    const int d = int(float(r) * 0.3333333f);
    return {{{a, b - r}, {a + d, b - d}, {a + r, b}, {a + d, b + d}, {a, b + r}, {a - d, b + d}, {a - r, b},
        {a - d, b - d}, {a, b - r}}};
}

// Arms out to the corners of the 2r square, inner corners d = r / 3 out along the axes.
inline DropOutline xOutline(int a, int b, int r)
{
    const int d = int(r * 0.3333333);
    return {{{a - r, b - r}, {a, b - d}, {a + r, b - r}, {a + d, b}, {a + r, b + r}, {a, b + d}, {a - r, b + r},
        {a - d, b}, {a - r, b - r}}};
}

// The star grown from the centre (cx, cy) of a target: points 2r out every 45 degrees, inner
// corners r out halfway between them, each vertex moved into [left, right] x [top, bottom].
// Vertex 16 closes the outline. Once the inner corners lie beyond the target's corners every
// vertex lands on the target's border in turn, and the outline is the target's.
inline std::array<POINT, 17> growingStarOutline(int left, int top, int right, int bottom, int cx, int cy, int r)
{
    const int p = int(double(2 * r) * 0.7071);
    const int q = int(r * 0.3827);
    const int t = int(r * 0.9239);
    const int tip = 2 * r;
    const POINT offsets[17] = {{-p, -p}, {-q, -t}, {0, -tip}, {q, -t}, {p, -p}, {t, -q}, {tip, 0}, {t, q}, {p, p},
        {q, t}, {0, tip}, {-q, t}, {-p, p}, {-t, q}, {-tip, 0}, {-t, -q}, {-p, -p}};
    std::array<POINT, 17> outline;
    for (std::size_t i = 0; i < outline.size(); ++i)
        outline[i] = {std::clamp(cx + offsets[i].x, left, right), std::clamp(cy + offsets[i].y, top, bottom)};
    return outline;
}

} // namespace effects
