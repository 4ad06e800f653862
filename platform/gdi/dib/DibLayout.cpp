#include "platform/gdi/dib/DibLayout.h"

#include "platform/gdi/Surface.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace plt::gdi {

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;

bool knownHeaderSize(std::uint32_t size)
{
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

std::uint32_t readU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
        | (std::uint32_t(p[3]) << 24);
}
std::uint16_t readU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

DibStatus checkMasks(const DibLayout& d)
{
    const std::uint64_t pixelBits = d.bitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    for (int i = 0; i < 3; ++i) {
        const std::uint32_t m = d.masks[i];
        if (m == 0)
            return refuse("BI_BITFIELDS with a zero colour mask");
        if ((m & ~pixelBits) != 0)
            return refuse("BI_BITFIELDS mask wider than the pixel");
        const std::uint32_t shifted = m >> std::countr_zero(m);
        if ((shifted & (shifted + 1)) != 0)
            return refuse("BI_BITFIELDS mask with a gap");
        for (int j = 0; j < i; ++j)
            if ((d.masks[j] & m) != 0)
                return refuse("BI_BITFIELDS masks overlap");
    }
    return dibOk();
}

void setDefaultMasks(DibLayout& d)
{
    if (d.bitCount == 16) {
        d.masks[0] = 0x7C00;
        d.masks[1] = 0x03E0;
        d.masks[2] = 0x001F;
    } else {
        d.masks[0] = 0xFF0000;
        d.masks[1] = 0x00FF00;
        d.masks[2] = 0x0000FF;
    }
}

} // namespace

std::size_t declaredHeaderSize(const void* info)
{
    if (!info)
        return 0;
    std::uint8_t bytes[4];
    std::memcpy(bytes, info, 4);
    const std::uint32_t size = readU32(bytes);
    return knownHeaderSize(size) ? size : 0;
}

DibResult<DibLayout> parseDibHeader(std::span<const std::uint8_t> header, UINT usage)
{
    if (header.size() < 4)
        return refuse("DIB header shorter than its size field");
    DibLayout d;
    d.headerSize = readU32(header.data());
    if (!knownHeaderSize(d.headerSize))
        return refuse("DIB header of an unknown size");
    if (header.size() < d.headerSize)
        return refuse("DIB header longer than the block that holds it");
    if (usage != 0 && usage != 1)
        return refuse("colour use neither DIB_RGB_COLORS nor DIB_PAL_COLORS");
    d.usage = usage;
    const std::uint8_t* h = header.data();

    std::int64_t width = 0;
    std::int64_t height = 0;
    unsigned planes = 0;
    if (d.headerSize == 12) { // BITMAPCOREHEADER
        width = readU16(h + 4);
        height = readU16(h + 6);
        planes = readU16(h + 8);
        d.bitCount = readU16(h + 10);
        d.compression = kBiRgb;
        if (d.bitCount != 1 && d.bitCount != 4 && d.bitCount != 8 && d.bitCount != 24)
            return refuse("core header with a bit count other than 1, 4, 8 or 24");
    } else { // BITMAPINFOHEADER and its longer forms
        width = std::int32_t(readU32(h + 4));
        height = std::int32_t(readU32(h + 8));
        planes = readU16(h + 12);
        d.bitCount = readU16(h + 14);
        d.compression = readU32(h + 16);
        d.sizeImage = readU32(h + 20);
        // A 16-bit count: the high half of biClrUsed is not part of it.
        const std::uint32_t clrUsed = readU16(h + 32);
        if (d.bitCount <= 8)
            d.colorCount = clrUsed; // clamped below
    }
    if (planes != 1)
        return refuse("DIB with a plane count other than 1");
    if (width <= 0)
        return refuse("DIB width not positive");
    if (height == 0)
        return refuse("DIB height of 0");
    d.topDown = height < 0;
    height = height < 0 ? -height : height;
    if (width > Surface::kMaxSide || height > Surface::kMaxSide)
        return refuse("DIB side larger than a bitmap may be");
    d.width = int(width);
    d.height = int(height);

    switch (d.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: return refuse("DIB bit count other than 1, 4, 8, 16, 24 or 32");
    }
    switch (d.compression) {
    case kBiRgb: break;
    case kBiRle8:
        if (d.bitCount != 8)
            return refuse("BI_RLE8 with a bit count other than 8");
        break;
    case kBiRle4:
        if (d.bitCount != 4)
            return refuse("BI_RLE4 with a bit count other than 4");
        break;
    case kBiBitfields:
        if (d.bitCount != 16 && d.bitCount != 32)
            return refuse("BI_BITFIELDS with a bit count other than 16 or 32");
        break;
    default: return refuse("DIB compression not supported");
    }
    if (d.isRle() && d.topDown)
        return refuse("run-length encoded DIB stored top-down");

    if (d.bitCount <= 8) {
        const std::uint32_t full = 1u << d.bitCount;
        d.colorCount = d.colorCount == 0 ? full : std::min(d.colorCount, full);
        d.colorEntryBytes = usage == 1 ? 2 : d.headerSize == 12 ? 3 : 4;
    } else {
        d.colorCount = 0;
        d.colorEntryBytes = 0;
        setDefaultMasks(d);
    }
    d.colorTableOffset = d.headerSize;
    if (d.compression == kBiBitfields) {
        d.maskOffset = 40; // right after a 40-byte header, inside the longer ones
        if (d.headerSize == 40)
            d.colorTableOffset += 12;
        else {
            for (int i = 0; i < 3; ++i)
                d.masks[i] = readU32(h + 40 + 4 * i);
            DIB_TRY(checkMasks(d));
        }
    }
    d.infoBytes = d.colorTableOffset + std::size_t(d.colorCount) * d.colorEntryBytes;
    d.stride = std::size_t(dibStride(std::uint64_t(d.width), unsigned(d.bitCount)));
    d.imageBytes = std::uint64_t(d.stride) * std::uint64_t(d.height);
    if (d.imageBytes > 0xFFFFFFFFu)
        return refuse("DIB image larger than 4 GiB");
    return d;
}

DibResult<DibLayout> parseDibInfo(std::span<const std::uint8_t> info, UINT usage)
{
    DibResult<DibLayout> parsed = parseDibHeader(info, usage);
    if (!parsed)
        return parsed;
    DibLayout& d = *parsed;
    if (info.size() < d.infoBytes)
        return refuse("DIB colour table past the end of the info block");
    if (d.compression == kBiBitfields && d.headerSize == 40) {
        for (int i = 0; i < 3; ++i)
            d.masks[i] = readU32(info.data() + 40 + 4 * i);
        DIB_TRY(checkMasks(d));
    }
    return parsed;
}

} // namespace plt::gdi
