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
    if (info.biClrUsed != 0)
        return WORD(info.biClrUsed & 0xFFFF);
    return colorsOfBitCount(info.biBitCount);
}

DWORD ColorTableSize(const void* header)
{
    return DWORD(DibColorCount(header)) * (isCoreHeader(header) ? sizeof(RGBTRIPLE) : sizeof(RGBQUAD));
}

DWORD DibImageBytes(const BITMAPINFOHEADER& header)
{
    const std::int64_t height = header.biHeight < 0 ? -std::int64_t(header.biHeight) : header.biHeight;
    const std::int64_t rowBytes = (std::int64_t(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    const std::int64_t bytes = rowBytes * height;
    if (bytes < 0 || bytes > 0xFFFFFFFF)
        return 0xFFFFFFFF;
    return DWORD(bytes);
}

} // namespace images
