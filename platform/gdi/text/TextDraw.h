// Drawing a laid-out string on a DC's target: the ExtTextOut opaque rectangle, the text's
// background box in opaque mode, the glyph bits in the text colour, then underline and
// strike-out. Pixels are written as they are (text takes no raster operation), and only
// inside the DC's clip rectangles, the target's bounds and, when given, the clip rectangle;
// every fill and glyph is cut once per clip rectangle, never tested pixel by pixel.
//
// Geometry: the string lies in a baseline frame whose u axis runs along the baseline and
// whose v axis points down, from the reference point; the frame is turned by the font's
// escapement onto the device. A pixel belongs to a box when its centre lies inside.
#pragma once

#include "platform/gdi/Geometry.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/text/RealizedFont.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace plt::gdi::text {

struct TextPlacement {
    POINT reference{};       // device pixels
    unsigned align = 0;      // TA_ bits: horizontal and vertical alignment
    bool opaqueBackground = false;
    std::uint32_t textPixel = 0;
    std::uint32_t backgroundPixel = 0;
    std::optional<Rect> opaqueRect; // filled with the background first (ETO_OPAQUE)
    std::optional<Rect> clipRect;   // text cut to it (ETO_CLIPPED)
};

// Draws chars whose origins come from layoutText(). Returns the device point at the far
// end of the text from the reference in the direction of the alignment (the current
// position after the call with TA_UPDATECP).
POINT drawText(Surface& target, std::span<const Rect> clipRects, RealizedFont& font,
    std::span<const std::uint8_t> chars, std::span<const int> origins, const TextPlacement& placement);

} // namespace plt::gdi::text
