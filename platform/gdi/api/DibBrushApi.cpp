// Pattern brushes made of a packed DIB (header, colour table, bits) in a global block.
//
// Unlike the other DIB calls, which trust the header, the block's size bounds what is read:
// a header whose colour table or bits reach past the block makes no brush.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/gdi/dib/DibColorMap.h"
#include "platform/gdi/dib/DibLayout.h"
#include "platform/gdi/dib/DibToDevice.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <span>

using namespace plt::gdi;

namespace {

// The brush keeps the image's top-left 8x8 pixels, converted through the default palette:
// a brush belongs to no DC, so DIB_PAL_COLORS indexes name that palette's entries.
HBRUSH brushOfPackedDib(std::span<const std::uint8_t> bytes, UINT usage)
{
    if (bytes.size() < 4)
        return 0;
    const std::size_t headerSize = declaredHeaderSize(bytes.data());
    if (headerSize == 0 || headerSize > bytes.size())
        return 0;
    DibResult<DibLayout> header = parseDibHeader(bytes.first(headerSize), usage);
    if (!header || header->infoBytes > bytes.size())
        return 0;
    const std::span<const std::uint8_t> info = bytes.first(header->infoBytes);
    DibResult<DibLayout> layout = parseDibInfo(info, usage);
    if (!layout)
        return 0;
    const DibLayout& d = *layout;
    const std::span<const std::uint8_t> rest = bytes.subspan(d.infoBytes);
    const std::uint64_t bitsBytes = d.isRle() ? d.sizeImage : d.imageBytes;
    if ((d.isRle() && bitsBytes == 0) || bitsBytes > rest.size())
        return 0;

    GdiState& g = gdiState();
    const Rect area{0, 0, std::min(d.width, 8), std::min(d.height, 8)};
    std::unique_ptr<Surface> tile = Surface::create(area.width(), area.height(), g.display.format());
    if (!tile)
        return 0;
    DibColorMap colors(d, info, tile->format(), *g.palettes.get(g.defaultPalette()));
    if (!dibToSurface(DibBits{d, rest.first(std::size_t(bitsBytes)), 0, d.height}, colors, area, *tile, 0, 0))
        return 0;
    std::unique_ptr<Brush> brush = Brush::pattern(*tile);
    return brush ? g.brushes.insert(std::move(brush)) : 0;
}

} // namespace

HBRUSH CreateDIBPatternBrush(HGLOBAL packedDib, UINT usage)
{
    if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)
        return 0;
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(packedDib));
    if (!bytes)
        return 0;
    const HBRUSH brush = brushOfPackedDib({bytes, GlobalSize(packedDib)}, usage);
    GlobalUnlock(packedDib);
    return brush;
}
