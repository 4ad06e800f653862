// Proportional coordinates for the painters: positions and boxes given as fractions of the
// canvas, so that a picture keeps its composition at any size.
#pragma once

#include "platform/Win16Types.h"

namespace samples {

struct Frame {
    int w;
    int h;

    int x(double f) const { return int(w * f); }
    int y(double f) const { return int(h * f); }
    POINT at(double fx, double fy) const { return {x(fx), y(fy)}; }
    RECT box(double left, double top, double right, double bottom) const { return {x(left), y(top), x(right), y(bottom)}; }
};

// The square box of a circle of radius r around (cx, cy).
inline RECT around(int cx, int cy, int r)
{
    return {cx - r, cy - r, cx + r, cy + r};
}

} // namespace samples
