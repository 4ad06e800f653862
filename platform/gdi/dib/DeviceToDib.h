// The pixels of a Surface as DIB scans and a colour table: what GetDIBits reports.
//
// Colour tables of indexed requests:
//   1 bit     black and white;
//   4 bits    the 16 standard VGA colours;
//   8 bits    the entries of the DC's palette (entries past its end are black);
//   DIB_PAL_COLORS, any depth: WORD indexes 0, 1, ... into the DC's palette, whose entries
//             are then the table's colours.
// A pixel takes the entry nearest in colour to what it shows. Where the table is the DC's
// palette and the bitmap holds system-palette indexes, a pixel that some entry was realized
// to takes that entry (the lowest such) first, so a picture drawn through a palette reads
// back as the indexes it was drawn with.
// 16-, 24- and 32-bit requests carry the colour each pixel shows: 5-5-5 for 16-bit BI_RGB,
// 5-6-5 for 16-bit BI_BITFIELDS, 8-8-8 otherwise.
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/PixelFormat.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/dib/ColorCache.h"
#include "platform/gdi/dib/DibResult.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace plt::gdi {

class Palette;
class SystemPalette;

// What a GetDIBits caller asks for: depth, compression and row order.
struct DibRequest {
    int bitCount = 0;
    std::uint32_t compression = 0;
    bool topDown = false;
    UINT usage = 0;

    bool isRle() const { return compression == 1 || compression == 2; }
    bool isIndexed() const { return bitCount <= 8; }
};

// The masks written after the header of a BI_BITFIELDS request (red, green, blue).
std::array<std::uint32_t, 3> requestMasks(const DibRequest& request);

class DibIndexer {
public:
    DibIndexer(const DibRequest& request, PixelFormat source, const Palette& palette, const SystemPalette& system);

    // Entries of the colour table: 2^bitCount for indexed requests, 0 above.
    int tableSize() const { return tableSize_; }
    // The colour of entry i, 0x00RRGGBB.
    std::uint32_t tableColor(int i) const { return table_[std::size_t(i)]; }

    // The table entry of a source pixel.
    std::uint8_t indexOf(std::uint32_t pixel)
    {
        if (source_ != PixelFormat::Rgb32)
            return lut_[pixel & 0xFF];
        return cache_.lookup(pixel, [this](std::uint32_t c) { return nearest(c); });
    }
    // The colour a source pixel shows, 0x00RRGGBB.
    std::uint32_t rgbOf(std::uint32_t pixel) const;

private:
    std::uint8_t nearest(std::uint32_t rgb) const;

    PixelFormat source_;
    const SystemPalette& system_;
    int tableSize_ = 0;
    int matchCount_ = 0; // entries that take part in matching (the palette's own entries)
    std::array<std::uint32_t, 256> table_{};
    std::array<std::uint8_t, 256> lut_{};
    ColorCache cache_;
};

// Writes scans [firstScan, firstScan + count) of `s`, as laid out for `request`, into `out`,
// which holds count * stride bytes. Uncompressed requests only.
DibStatus surfaceToDib(const Surface& s, DibIndexer& indexer, const DibRequest& request, int firstScan, int count,
    std::span<std::uint8_t> out);

// Encodes scans [firstScan, firstScan + count) as an RLE stream into `out` and returns the
// stream's length; nothing past out.size() is written, so a length larger than out.size()
// means the stream did not fit (an empty `out` measures).
DibResult<std::size_t> surfaceToRle(const Surface& s, DibIndexer& indexer, const DibRequest& request, int firstScan,
    int count, std::span<std::uint8_t> out);

} // namespace plt::gdi
