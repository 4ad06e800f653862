// A slide's path: the picture travels along a cubic Bezier curve after its transition while
// its size changes from a start size to an end size. PATHINFO is copied word for word into a
// Bezier motion block, so its layout (23 signed 16-bit words, 46 bytes) is fixed.
#pragma once

#include <cstdint>

namespace path {

struct PATHINFO {
    std::int16_t nStepDelay;     // ms per drawn step of the motion
    std::int16_t bThroughPoints; // nonzero: Mid1/Mid2 are points the curve passes at t = 0.22 / 0.78
    std::int16_t nMinMove;       // redraw only after the centre moved this far in x or y
    std::int16_t xStart, yStart; // P0, centre of the picture at the start
    std::int16_t xMid1, yMid1;   // P1: control point C1 or through point Q1
    std::int16_t xMid2, yMid2;   // P2: control point C2 or through point Q2
    std::int16_t xEnd, yEnd;     // P3, centre at the end
    std::int16_t cxStart, cyStart;
    std::int16_t xSrcStart, ySrcStart, cxSrcStart, cySrcStart;
    std::int16_t cxEnd, cyEnd;
    std::int16_t xSrcEnd, ySrcEnd, cxSrcEnd, cySrcEnd;
};
static_assert(sizeof(PATHINFO) == 46);

// The path of a new slide, and of a slide whose keys are missing from the settings file.
constexpr PATHINFO DefaultPath()
{
    PATHINFO p{};
    p.xMid1 = 50;
    p.yMid1 = 50;
    p.xMid2 = 100;
    p.yMid2 = 100;
    p.xEnd = 150;
    p.yEnd = 150;
    p.cxStart = 50;
    p.cyStart = 50;
    p.cxEnd = 100;
    p.cyEnd = 100;
    return p;
}

} // namespace path
