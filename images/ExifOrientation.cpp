#include "images/ExifOrientation.h"

#include <cstring>

namespace images {

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kExifPrefix = 6; // "Exif\0\0"
constexpr std::size_t kEntryBytes = 12;

// Reads numbers of either byte order from the TIFF block, never past its end.
class TiffReader {
public:
    TiffReader(const std::uint8_t* bytes, std::size_t size, bool bigEndian) : bytes_(bytes), size_(size), big_(bigEndian) {}

    bool u16(std::size_t at, std::uint16_t& out) const
    {
        if (at > size_ || size_ - at < 2)
            return false;
        out = big_ ? std::uint16_t(bytes_[at] << 8 | bytes_[at + 1]) : std::uint16_t(bytes_[at + 1] << 8 | bytes_[at]);
        return true;
    }
    bool u32(std::size_t at, std::uint32_t& out) const
    {
        std::uint16_t a = 0, b = 0;
        if (!u16(at, a) || !u16(at + 2, b))
            return false;
        out = big_ ? std::uint32_t(a) << 16 | b : std::uint32_t(b) << 16 | a;
        return true;
    }

private:
    const std::uint8_t* bytes_;
    std::size_t size_;
    bool big_;
};

} // namespace

int ExifOrientation(const std::uint8_t* bytes, std::size_t size)
{
    if (!bytes || size < kExifPrefix + 8 || std::memcmp(bytes, "Exif\0\0", kExifPrefix) != 0)
        return 1;
    const std::uint8_t* tiff = bytes + kExifPrefix;
    const std::size_t tiffSize = size - kExifPrefix;
    bool big;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        big = false;
    else if (tiff[0] == 'M' && tiff[1] == 'M')
        big = true;
    else
        return 1;
    const TiffReader r(tiff, tiffSize, big);
    std::uint16_t magic = 0;
    std::uint32_t directory = 0;
    std::uint16_t entries = 0;
    if (!r.u16(2, magic) || magic != 42 || !r.u32(4, directory) || !r.u16(directory, entries))
        return 1;
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::size_t entry = std::size_t(directory) + 2 + i * kEntryBytes;
        std::uint16_t tag = 0, type = 0, value = 0;
        std::uint32_t count = 0;
        if (!r.u16(entry, tag) || !r.u16(entry + 2, type) || !r.u32(entry + 4, count) || !r.u16(entry + 8, value))
            return 1;
        if (tag != kOrientationTag)
            continue;
        return type == kShortType && count == 1 && value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

void OrientPixels(const std::uint8_t* src, int width, int height, std::ptrdiff_t srcStride, int orientation,
    std::uint8_t* dst, std::ptrdiff_t dstStride)
{
    const bool swap = SwapsSides(orientation);
    const int outWidth = swap ? height : width;
    const int outHeight = swap ? width : height;
    // Where output (x, y) comes from, as a start and two steps in source pixels: for every
    // orientation the source point is linear in x and y.
    int x0 = 0, y0 = 0, dxX = 1, dyX = 0, dxY = 0, dyY = 1; // src = (x0 + dxX*x + dxY*y, y0 + dyX*x + dyY*y)
    switch (orientation) {
    case 2: x0 = width - 1; dxX = -1; break;
    case 3: x0 = width - 1; y0 = height - 1; dxX = -1; dyY = -1; break;
    case 4: y0 = height - 1; dyY = -1; break;
    case 5: dxX = 0; dyX = 1; dxY = 1; dyY = 0; break;
    case 6: y0 = height - 1; dxX = 0; dyX = -1; dxY = 1; dyY = 0; break;
    case 7: x0 = width - 1; y0 = height - 1; dxX = 0; dyX = -1; dxY = -1; dyY = 0; break;
    case 8: x0 = width - 1; dxX = 0; dyX = 1; dxY = -1; dyY = 0; break;
    default: break;
    }
    const std::ptrdiff_t stepX = dxX * 3 + dyX * srcStride;
    for (int y = 0; y < outHeight; ++y) {
        const std::uint8_t* from = src + std::ptrdiff_t(x0 + dxY * y) * 3 + std::ptrdiff_t(y0 + dyY * y) * srcStride;
        std::uint8_t* to = dst + y * dstStride;
        for (int x = 0; x < outWidth; ++x, from += stepX, to += 3) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
}

} // namespace images
