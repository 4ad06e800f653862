// Rectangles and regions painted with a brush or a plain raster operation, whatever the pen:
// FillRect, FrameRect, InvertRect and the region calls. Areas are in device space and cut to
// the DC's clip.
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/region/Region.h"

#include <cstdint>

namespace plt::gdi {

class DeviceContext;
class GdiState;

// Paints `area` with a brush (0: the DC's) through `rop3`, or with the plain operation `rop3`
// when not `withBrush`. True when there was nothing to paint (the null brush, an operation
// that leaves the destination alone); false when memory runs out.
bool paintArea(const GdiState& g, DeviceContext& dc, const Region& area, HBRUSH brush, std::uint8_t rop3,
    bool withBrush);

// The band of `rect` (not empty) `wx` pixels wide on the left and right and `wy` high at the
// top and bottom.
Region rectFrame(const Rect& rect, int wx, int wy);

// The pixels of `area` less than `rx` columns or `ry` rows from a pixel outside it; widths
// beyond the area's bounds are held to them.
Region regionFrame(const Region& area, int rx, int ry);

} // namespace plt::gdi
