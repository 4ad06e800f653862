// The shape of a device-independent bitmap as its info block describes it.
//
// The info block is a header (BITMAPCOREHEADER of 12 bytes, or BITMAPINFOHEADER of 40 bytes
// and its longer forms of 52, 56, 108 and 124 bytes), then for BI_BITFIELDS with a 40-byte
// header three DWORD masks, then the colour table: RGBQUADs (RGBTRIPLEs after a core
// header) with DIB_RGB_COLORS, WORD indexes into the DC's palette with DIB_PAL_COLORS.
//
// Rules a parsed layout guarantees:
// - 1 <= width, height <= Surface::kMaxSide; bitCount is 1, 4, 8, 16, 24 or 32;
// - RLE8 only at 8 bits, RLE4 only at 4 bits, both bottom-up; BI_BITFIELDS only at 16 and
//   32 bits, with masks that are nonzero, contiguous, disjoint and inside the pixel;
// - colorCount is the table length at 8 bits or fewer, 0 above: the low 16 bits of
//   biClrUsed (the count is a 16-bit one on this platform, and the programs size their
//   tables by the same rule), 0 meaning 2^bitCount, clamped to 2^bitCount;
// - all sizes were computed in 64 bits; imageBytes fits in a DWORD.
//
// Scans are rows in memory order: scan 0 is the first row of the bits, the bottom row of a
// bottom-up DIB and the top row of a top-down one. Image rows count from the top.
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/dib/DibResult.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace plt::gdi {

struct DibLayout {
    std::uint32_t headerSize = 0;
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = 0;
    UINT usage = 0;
    std::uint32_t colorCount = 0;
    std::size_t colorTableOffset = 0;
    std::size_t colorEntryBytes = 0; // 4 (RGBQUAD), 3 (RGBTRIPLE) or 2 (WORD index)
    std::size_t maskOffset = 0;      // where the three masks are read, 0 when not read
    std::uint32_t masks[3] = {};     // red, green and blue bits of a 16- or 32-bit pixel
    std::size_t infoBytes = 0;       // header, masks and colour table
    std::size_t stride = 0;          // bytes of one uncompressed scan, a multiple of 4
    std::uint64_t imageBytes = 0;    // stride * height
    std::uint32_t sizeImage = 0;     // biSizeImage as given (the length of RLE bits)

    bool isRle() const { return compression == 1 || compression == 2; }
    bool isIndexed() const { return bitCount <= 8; }
    int rowOfScan(int scan) const { return topDown ? scan : height - 1 - scan; }
    int scanOfRow(int row) const { return rowOfScan(row); }
};

// The header size that `info` declares in its first DWORD when it is one of the known
// sizes, else 0. Reads 4 bytes.
std::size_t declaredHeaderSize(const void* info);

// Parses the header alone (`header` holds at least its declared size) and computes the
// layout, infoBytes included; masks that follow a 40-byte header are not read yet.
DibResult<DibLayout> parseDibHeader(std::span<const std::uint8_t> header, UINT usage);

// Parses a whole info block: the header, then the masks, with `info` holding infoBytes.
DibResult<DibLayout> parseDibInfo(std::span<const std::uint8_t> info, UINT usage);

// Bytes of one scan of `width` pixels at `bitCount`, padded to 32 bits.
constexpr std::uint64_t dibStride(std::uint64_t width, unsigned bitCount)
{
    return (width * bitCount + 31) / 32 * 4;
}

} // namespace plt::gdi
