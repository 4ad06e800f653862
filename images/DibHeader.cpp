#include "images/DibHeader.h"

#include "platform/gdi/GdiRecords.h"

#include <cstdint>
#include <cstring>

namespace images {

namespace {

bool isCoreHeader(const void* header)
{
    DWORD size;
    std::memcpy(&size, header, sizeof size);
    return size == sizeof(BITMAPCOREHEADER);
}

WORD colorsOfBitCount(WORD bitCount)
{
    switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

} // namespace

WORD DibColorCount(const void* header)
{
    if (isCoreHeader(header)) {
        BITMAPCOREHEADER core;
        std::memcpy(&core, header, sizeof core);
        return colorsOfBitCount(core.bcBitCount);
    }
    BITMAPINFOHEADER info;
    std::memcpy(&info, header, sizeof info);
    const WORD used = WORD(info.biClrUsed & 0xFFFF);
    return used != 0 ? used : colorsOfBitCount(info.biBitCount);
}

DWORD ColorTableSize(const void* header)
{
    return DWORD(DibColorCount(header)) * (isCoreHeader(header) ? sizeof(RGBTRIPLE) : sizeof(RGBQUAD));
}

DWORD DibImageBytes(const BITMAPINFOHEADER& header)
{
    constexpr DWORD kNoSize = 0xFFFFFFFF;
    if (header.biWidth < 0)
        return kNoSize;
    // Below 2^31 * 2^16 + 31: no overflow in 64 bits.
    const std::uint64_t rowBytes = (std::uint64_t(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    const std::uint64_t height = header.biHeight < 0 ? std::uint64_t(-std::int64_t(header.biHeight)) : std::uint64_t(header.biHeight);
    if (height != 0 && rowBytes > kNoSize / height)
        return kNoSize;
    return DWORD(rowBytes * height);
}

} // namespace images
