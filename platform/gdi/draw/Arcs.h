// Arc, Chord and Pie: the part of a box's ellipse between two radials (ArcGeometry.h), in
// device space. An arc is the pen's curve alone; a chord closes it with the line between its
// ends and a pie with the two radials, and the brush fills what they enclose.
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/Geometry.h"

namespace plt::gdi {

class DeviceContext;
class GdiState;

enum class ArcKind { Arc, Chord, Pie };

// `box` normalized, `start` and `end` the points the radials run through, all in device
// coordinates. False when memory runs out.
bool drawArc(const GdiState& g, DeviceContext& dc, ArcKind kind, const Rect& box, POINT start, POINT end);

} // namespace plt::gdi
