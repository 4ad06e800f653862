// DIB scans into the pixels of a Surface in a device format.
#pragma once

#include "platform/gdi/Geometry.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/dib/DibColorMap.h"
#include "platform/gdi/dib/DibLayout.h"

#include <cstdint>
#include <span>

namespace plt::gdi {

// The pixels a call hands over. Uncompressed bits hold scans [firstScan, firstScan +
// scanCount), one stride each; RLE bits are the whole stream, of which only the scans in
// that band are used.
struct DibBits {
    const DibLayout& layout;
    std::span<const std::uint8_t> bits;
    int firstScan = 0;
    int scanCount = 0;
};

// Writes the image rectangle `area` (image rows count from the top) to `out`, its corner at
// (ox, oy). Rows whose scans are outside the band are left alone. An RLE stream is checked
// whole before any pixel is written, so a refused stream changes nothing; pixels that the
// stream skips take colour-table entry 0. Refuses an area outside the image, a target
// rectangle outside `out`, and bits shorter than the band.
DibStatus dibToSurface(const DibBits& dib, DibColorMap& colors, const Rect& area, Surface& out, int ox, int oy);

} // namespace plt::gdi
