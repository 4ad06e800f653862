// The figures of straight segments: open polylines, drawn by the pen, and closed polygons,
// whose region the brush fills inside the pen's outline (under the DC's fill mode).
//
// The points are in the DC's logical coordinates: they are mapped only when the call can show
// something, so a call that shows nothing reads none of them.
#pragma once

#include "platform/Win16Types.h"

#include <span>

namespace plt::gdi {

class DeviceContext;
class GdiState;

// At least two points. False when memory runs out.
bool drawPolyline(const GdiState& g, DeviceContext& dc, std::span<const POINT> points);

// `points` holds the polygons one after another, counts[i] (at least 2) points each.
bool drawPolygons(const GdiState& g, DeviceContext& dc, std::span<const POINT> points, std::span<const int> counts);

} // namespace plt::gdi
