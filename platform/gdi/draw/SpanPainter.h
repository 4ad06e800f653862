// Paints device-space areas with one colour or a brush through a raster operation, cut to
// the DC's clip: the last stage of every primitive.
//
// A painter is prepared once per call and then paints any number of areas. The clip is cut
// once per area (the area is intersected with the DC's visible region), and rows go to the
// blit row kernels; nothing is allocated per row or per span.
//
// A hatched brush in TRANSPARENT background mode leaves the destination untouched under the
// gaps between its lines; in OPAQUE mode the gaps take the background colour.
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/blit/BrushPattern.h"
#include "platform/gdi/blit/RowOp.h"
#include "platform/gdi/region/Region.h"

#include <array>
#include <cstdint>

namespace plt::gdi {

class DeviceContext;
class GdiState;

class SpanPainter {
public:
    SpanPainter(const GdiState& gdi, DeviceContext& dc);

    // One colour, as a pen draws. False when the operation leaves the destination alone.
    bool prepareColor(COLORREF color, std::uint8_t rop3);
    // A brush: the DC's when `brush` is 0, else that one. False for the null brush, a brush
    // handle that names none, or an operation that leaves the destination alone.
    bool prepareBrush(HBRUSH brush, std::uint8_t rop3);
    // An operation that reads no pen or brush (DSTINVERT, BLACKNESS, ...).
    bool prepareRop(std::uint8_t rop3);

    // Paints the pixels of `area` that the DC's clip lets through. False when memory for a
    // row cannot be had or the area is in the error state.
    bool paint(const Region& area);

    // The DC's visible region, computed once per painter.
    const Region& visible() const { return visible_; }

private:
    bool paintRow(int y, int left, int right);

    const GdiState& gdi_;
    DeviceContext& dc_;
    Region visible_;
    RowOp op_;
    BrushPattern pattern_;
    std::uint32_t color_ = 0;
    bool usesPattern_ = false;
    bool useBrush_ = false;
    // TRANSPARENT hatch: row y of the hatch as bits, bit 7 = column 0 from the brush origin.
    bool maskGaps_ = false;
    std::array<std::uint8_t, 8> hatchRows_{};
    int originX_ = 0;
    int originY_ = 0;
};

} // namespace plt::gdi
