// One call of a pen-and-brush primitive: the DC's pen, brush and raster mode made ready, and
// the window of device space that can show anything (the bounds of the visible region).
// Figures are gathered inside that window, then filled and stroked through the raster mode.
#pragma once

#include "platform/gdi/Geometry.h"
#include "platform/gdi/draw/ArcGeometry.h"
#include "platform/gdi/draw/PenStyle.h"
#include "platform/gdi/draw/SpanPainter.h"
#include "platform/gdi/draw/Stroke.h"
#include "platform/gdi/region/Region.h"

#include <cstdint>

namespace plt::gdi {

class DeviceContext;
class GdiState;

class Drawing {
public:
    Drawing(const GdiState& g, DeviceContext& dc);

    const RealizedPen& pen() const { return pen_; }
    const Rect& window() const { return window_; }
    bool nothingVisible() const { return window_.empty(); }
    // The pen's width in pixels; 0 for the null pen.
    int penWidth() const { return pen_.kind == RealizedPen::Kind::Null ? 0 : pen_.width; }

    // The DC's brush through the raster mode.
    bool fill(const Region& area);

    // The pen's pixels (and its gaps, for a styled pen in OPAQUE mode) through the raster mode.
    bool stroke(const Region& penArea, const Region& gapArea);
    bool stroke(const Stroke& s) { return stroke(s.penArea(), s.gapArea()); }

    // The pen's pixels of a curved outline (a box shape's or an arc's), solid or styled; a
    // styled pen runs along it counter-clockwise from the sweep's start radial. `extra` (the
    // straight part of a chord or pie, or nullptr) is stroked with it.
    bool strokeOutline(const Region& outline, const ArcSweep& sweep, const Stroke* extra);

private:
    RealizedPen pen_;
    std::uint8_t rop3_;
    SpanPainter painter_;
    Rect window_;
};

} // namespace plt::gdi
