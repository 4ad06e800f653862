// Rectangle, RoundRect and Ellipse: a box shape's outline by the pen and what lies inside it
// by the brush (ShapeOutline.h), in device space.
#pragma once

#include "platform/gdi/draw/ShapeOutline.h"

namespace plt::gdi {

class DeviceContext;
class GdiState;

// `shape` in device coordinates (its box normalized). False when memory runs out.
bool drawBoxShape(const GdiState& g, DeviceContext& dc, const BoxFigure& shape);

} // namespace plt::gdi
