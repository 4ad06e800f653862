/*
 * Turns a device-dependent bitmap stored in a record into a bitmap handle, checking the header and
 * the row data's length before handing the rows to CreateBitmap.
 */
#include "platform/metafile/Bitmap16.h"

#include "platform/gdi/Gdi.h"

#include <cstdint>

namespace plt::metafile {

HBITMAP bitmapOfBitmap16(const RecordParams& p, std::size_t headerAt, std::size_t bitsAt)
{
    if (!p.has(headerAt + 5))
        return 0;
    const int width = p.integer(headerAt + 1);
    const int height = p.integer(headerAt + 2);
    const std::uint16_t depthWord = p.word(headerAt + 4);
    const unsigned planes = depthWord & 0xFF;
    const unsigned bitsPixel = depthWord >> 8;
    if (width <= 0 || height <= 0 || planes != 1 || bitsPixel == 0)
        return 0;
    // Rows round up to whole 16-bit words: 17 pixels at 1 bit give 32 / 16 * 2 = 4 bytes.
    const std::uint64_t rowBytes = (std::uint64_t(width) * bitsPixel + 15) / 16 * 2;
    if (rowBytes * std::uint64_t(height) > p.bytesFrom(bitsAt).size())
        return 0;
    return CreateBitmap(width, height, planes, bitsPixel, p.bytesFrom(bitsAt).data());
}

} // namespace plt::metafile
