// How the colours of a DIB become pixel values of a device format.
//
//   Rgb32 target   the colour itself (DIB_PAL_COLORS: the colour of the palette entry);
//   Index8 target  DIB_RGB_COLORS: the realized index of the palette entry nearest to the
//                  colour; DIB_PAL_COLORS: the realized index of the entry named;
//   Mono1 target   black or white, whichever is nearer (a 1-bit DIB's two table entries
//                  follow the same rule).
// "The palette" is the one selected in the DC that the call names.
//
// Indexed DIBs are converted through a 256-entry table built once (indexes past the colour
// table take entry 0); 16-, 24- and 32-bit pixels go through their masks, and on the
// palette display through a ColorCache instead of a palette search per pixel.
#pragma once

#include "platform/gdi/PixelFormat.h"
#include "platform/gdi/dib/ColorCache.h"
#include "platform/gdi/dib/DibLayout.h"

#include <array>
#include <cstdint>
#include <span>

namespace plt::gdi {

class Palette;

class DibColorMap {
public:
    // `info` holds the layout's info block (its colour table).
    DibColorMap(const DibLayout& layout, std::span<const std::uint8_t> info, PixelFormat format,
        const Palette& palette);

    PixelFormat format() const { return format_; }

    // Indexed DIBs: the pixel value of colour-table index `index`.
    std::uint32_t ofIndex(std::uint8_t index) const { return lut_[index]; }

    // 16- and 32-bit DIBs: the 0x00RRGGBB colour of a raw pixel, through the masks.
    std::uint32_t rgbOfRaw(std::uint32_t raw) const
    {
        if (plainMasks_)
            return raw & 0xFFFFFFu;
        return (std::uint32_t(channels_[0].expand(raw)) << 16) | (std::uint32_t(channels_[1].expand(raw)) << 8)
            | channels_[2].expand(raw);
    }

    // The pixel value of a 0x00RRGGBB colour.
    std::uint32_t ofRgb(std::uint32_t rgb)
    {
        switch (format_) {
        case PixelFormat::Rgb32: return rgb;
        case PixelFormat::Mono1: return monoOf(rgb);
        case PixelFormat::Index8: break;
        }
        return cache_.lookup(rgb, [this](std::uint32_t c) { return nearestIndex8(c); });
    }

private:
    // One colour channel of a 16- or 32-bit pixel, widened or narrowed to 8 bits.
    struct Channel {
        std::uint32_t mask = 0;
        int shift = 0;
        int bits = 0;
        std::array<std::uint8_t, 256> widen{}; // for channels of fewer than 9 bits

        void prepare(std::uint32_t m);
        std::uint8_t expand(std::uint32_t raw) const
        {
            const std::uint32_t v = (raw & mask) >> shift;
            return bits <= 8 ? widen[v] : std::uint8_t(v >> (bits - 8));
        }
    };

    static std::uint32_t monoOf(std::uint32_t rgb);
    std::uint8_t nearestIndex8(std::uint32_t rgb) const;
    std::uint32_t ofTableEntry(const DibLayout& layout, std::span<const std::uint8_t> info, std::uint32_t i) const;

    PixelFormat format_;
    const Palette& palette_;
    std::array<std::uint32_t, 256> lut_{};
    Channel channels_[3];
    bool plainMasks_ = false;
    ColorCache cache_;
};

} // namespace plt::gdi
