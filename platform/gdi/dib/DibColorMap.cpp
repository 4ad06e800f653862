#include "platform/gdi/dib/DibColorMap.h"

#include "platform/gdi/ColorMath.h"
#include "platform/gdi/Palette.h"
#include "platform/gdi/SystemPalette.h"

#include <bit>

namespace plt::gdi {

void DibColorMap::Channel::prepare(std::uint32_t m)
{
    mask = m;
    shift = std::countr_zero(m);
    bits = std::popcount(m);
    if (bits > 8)
        return;
    // Narrow channels repeat their bits downwards, so that the largest value is 255.
    for (std::uint32_t v = 0; v < (1u << bits); ++v) {
        std::uint32_t wide = 0;
        for (int pos = 8 - bits; pos > -bits; pos -= bits)
            wide |= pos >= 0 ? v << pos : v >> -pos;
        widen[v] = std::uint8_t(wide & 0xFF);
    }
}

DibColorMap::DibColorMap(const DibLayout& layout, std::span<const std::uint8_t> info, PixelFormat format,
    const Palette& palette)
    : format_(format), palette_(palette)
{
    if (layout.isIndexed()) {
        for (std::uint32_t i = 0; i < layout.colorCount; ++i)
            lut_[i] = ofTableEntry(layout, info, i);
        for (std::uint32_t i = layout.colorCount; i < 256; ++i)
            lut_[i] = lut_[0];
        return;
    }
    for (int c = 0; c < 3; ++c)
        channels_[c].prepare(layout.masks[c]);
    plainMasks_ = layout.bitCount == 32 && layout.masks[0] == 0xFF0000u && layout.masks[1] == 0x00FF00u
        && layout.masks[2] == 0x0000FFu;
}

std::uint32_t DibColorMap::monoOf(std::uint32_t rgb)
{
    return monoFromRgb(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

std::uint8_t DibColorMap::nearestIndex8(std::uint32_t rgb) const
{
    const std::uint8_t r = std::uint8_t(rgb >> 16);
    const std::uint8_t g = std::uint8_t(rgb >> 8);
    const std::uint8_t b = std::uint8_t(rgb);
    if (palette_.size() == 0)
        return SystemPalette::nearestStatic(r, g, b);
    return palette_.translate(palette_.nearestEntry(r, g, b));
}

std::uint32_t DibColorMap::ofTableEntry(const DibLayout& layout, std::span<const std::uint8_t> info, std::uint32_t i) const
{
    const std::uint8_t* e = info.data() + layout.colorTableOffset + std::size_t(i) * layout.colorEntryBytes;
    std::uint32_t rgb = 0;
    if (layout.usage == 1) { // DIB_PAL_COLORS: a WORD index into the DC's palette
        const std::size_t index = std::size_t(e[0] | (e[1] << 8));
        if (palette_.size() == 0)
            return 0; // black, and index 0 (black) on the palette display
        if (format_ == PixelFormat::Index8)
            return palette_.translate(index);
        const PALETTEENTRY& p = palette_.entries()[index < palette_.size() ? index : 0];
        rgb = packRgb(p.peRed, p.peGreen, p.peBlue);
    } else { // RGBQUAD or RGBTRIPLE: blue, green, red
        rgb = packRgb(e[2], e[1], e[0]);
    }
    switch (format_) {
    case PixelFormat::Rgb32: return rgb;
    case PixelFormat::Mono1: return monoOf(rgb);
    case PixelFormat::Index8: return nearestIndex8(rgb);
    }
    return 0;
}

} // namespace plt::gdi
