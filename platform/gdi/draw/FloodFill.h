// Flood fill: the pixels connected to a seed (through their four neighbours) that match a
// colour rule, within a visible region. A scanline fill with an explicit stack of seeds: the
// work and memory grow with the filled area, never with the depth of a recursion.
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/region/Region.h"

#include <cstdint>

namespace plt::gdi {

enum class FloodRule {
    Border,   // fill up to pixels of the colour (FLOODFILLBORDER)
    Surface,  // fill across pixels of the colour (FLOODFILLSURFACE)
};

class DeviceContext;
class GdiState;

// The area to fill from (x, y), which must lie in `visible`. An empty region when the seed
// does not match the rule; the error state when memory runs out.
Region floodArea(const Surface& surface, const Region& visible, int x, int y, std::uint32_t pixel, FloodRule rule);

// Fills the DC's target from the device pixel (x, y), cut to the clip, with the DC's brush
// (copied, whatever the raster mode); `color` is the rule's colour. False when there is
// nothing to fill (the seed lies outside the clip or does not match the rule) or memory runs
// out; true for the null brush.
bool floodFill(const GdiState& g, DeviceContext& dc, int x, int y, COLORREF color, FloodRule rule);

} // namespace plt::gdi
