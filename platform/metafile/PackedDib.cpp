/*
 * Checks a packed DIB in widening steps, first the header, then the colour table, then the bits,
 * and gives an empty PackedDib as soon as one fails. What passes is copied to the thread's aligned
 * scratch buffer. The result points into that buffer, so another alignedScratch call on the thread
 * may overwrite or move it.
 */
#include "platform/metafile/PackedDib.h"

#include "platform/gdi/dib/DibLayout.h"
#include "platform/metafile/PlayScratch.h"

#include <algorithm>
#include <cstring>

namespace plt::metafile {

PackedDib packedDibOf(std::span<const std::uint8_t> bytes, UINT usage, std::size_t scans)
{
    if (bytes.size() < 4)
        return {};
    const std::size_t headerSize = gdi::declaredHeaderSize(bytes.data());
    if (headerSize == 0 || headerSize > bytes.size())
        return {};
    gdi::DibResult<gdi::DibLayout> header = gdi::parseDibHeader(bytes.first(headerSize), usage);
    if (!header || header->infoBytes > bytes.size())
        return {};
    gdi::DibResult<gdi::DibLayout> layout = gdi::parseDibInfo(bytes.first(header->infoBytes), usage);
    if (!layout)
        return {};
    const gdi::DibLayout& d = *layout;
    // With a stride of 8 and a height of 10, 4 scans need 32 bytes and the default needs 80.
    const std::uint64_t bitsBytes = d.isRle()
        ? d.sizeImage
        : std::uint64_t(d.stride) * std::min<std::uint64_t>(scans, std::uint64_t(d.height));
    if ((d.isRle() && bitsBytes == 0) || bitsBytes > bytes.size() - d.infoBytes)
        return {};
    const std::size_t total = d.infoBytes + std::size_t(bitsBytes);
    std::span<std::uint8_t> copy = alignedScratch(total);
    std::memcpy(copy.data(), bytes.data(), total);
    return {reinterpret_cast<const BITMAPINFO*>(copy.data()), copy.data() + d.infoBytes, d.height, d.topDown};
}

} // namespace plt::metafile
