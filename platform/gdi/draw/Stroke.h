// The pixels a pen covers along one figure, gathered as two areas: the pen's (dashes, or the
// whole line for a solid pen) and the gaps' (styled pens only). Each is a region, so a pixel
// that a figure passes twice is painted once.
//
// Only pixels inside `bounds` are gathered: a figure reaching far outside the target costs
// what it covers inside. The style position runs on over pixels outside the bounds too, so
// the dashes do not depend on the clip.
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/draw/PenStyle.h"
#include "platform/gdi/region/Region.h"

#include <cstdint>
#include <span>
#include <vector>

namespace plt::gdi {

class Stroke {
public:
    Stroke(const RealizedPen& pen, const Rect& bounds) : pen_(pen), bounds_(bounds) {}

    // Lines through the points (device coordinates within ±kCoordLimit). An open figure
    // leaves out its last point; a closed one returns to the first and draws every vertex.
    void polyline(std::span<const POINT> points, bool closed);

    // One pixel of a thin curve, in drawing order; the style advances by one.
    void curvePixel(int x, int y);

    // An area that a wide pen covers.
    void addArea(const Region& area);

    Region penArea() const;
    Region gapArea() const;

private:
    void segment(POINT a, POINT b);
    void pixel(int x, int y, bool dash);

    RealizedPen pen_;
    Rect bounds_;
    std::int64_t position_ = 0;
    std::vector<Rect> penRuns_;
    std::vector<Rect> gapRuns_;
    Region penExtra_;
    bool failed_ = false;
};

} // namespace plt::gdi
