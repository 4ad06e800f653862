#include "platform/gdi/dib/DeviceToDib.h"

#include "platform/gdi/ColorMath.h"
#include "platform/gdi/Palette.h"
#include "platform/gdi/SystemPalette.h"
#include "platform/gdi/dib/DibLayout.h"
#include "platform/gdi/dib/RleCodec.h"

#include <algorithm>
#include <vector>

namespace plt::gdi {

namespace {

// The standard 16 colours: the dark ones and light grey, then dark grey and the bright ones.
constexpr std::array<std::uint32_t, 16> kVgaColors = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

std::uint32_t rgbOfEntry(const PALETTEENTRY& e) { return packRgb(e.peRed, e.peGreen, e.peBlue); }

} // namespace

std::array<std::uint32_t, 3> requestMasks(const DibRequest& request)
{
    if (request.bitCount == 16)
        return request.compression == 3 ? std::array<std::uint32_t, 3>{0xF800, 0x07E0, 0x001F}
                                         : std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0x001F};
    return {0xFF0000, 0x00FF00, 0x0000FF};
}

DibIndexer::DibIndexer(const DibRequest& request, PixelFormat source, const Palette& palette, const SystemPalette& system)
    : source_(source), system_(system)
{
    if (!request.isIndexed())
        return;
    tableSize_ = 1 << request.bitCount;
    const bool paletteTable = request.usage == 1 || request.bitCount == 8;
    if (paletteTable) {
        const int own = int(std::min<std::size_t>(palette.size(), std::size_t(tableSize_)));
        for (int i = 0; i < tableSize_; ++i) {
            if (i < own)
                table_[std::size_t(i)] = rgbOfEntry(palette.entries()[std::size_t(i)]);
            else if (request.usage == 1 && palette.size() > 0)
                table_[std::size_t(i)] = rgbOfEntry(palette.entries()[0]); // an index past the end names entry 0
        }
        matchCount_ = std::max(own, 1);
    } else if (request.bitCount == 1) {
        table_[0] = 0x000000;
        table_[1] = 0xFFFFFF;
        matchCount_ = 2;
    } else {
        std::copy(kVgaColors.begin(), kVgaColors.end(), table_.begin());
        matchCount_ = 16;
    }

    switch (source) {
    case PixelFormat::Mono1:
        lut_[0] = nearest(0x000000);
        lut_[1] = nearest(0xFFFFFF);
        break;
    case PixelFormat::Index8: {
        for (int p = 0; p < 256; ++p)
            lut_[std::size_t(p)] = nearest(system.rgb(p));
        if (paletteTable) {
            // Pixels that entries were realized to read back as those entries, the lowest
            // entry winning.
            const int own = int(std::min<std::size_t>(palette.size(), std::size_t(tableSize_)));
            for (int i = own - 1; i >= 0; --i)
                lut_[palette.translate(std::size_t(i))] = std::uint8_t(i);
        }
        break;
    }
    case PixelFormat::Rgb32: break;
    }
}

std::uint8_t DibIndexer::nearest(std::uint32_t rgb) const
{
    const int r = int((rgb >> 16) & 0xFF);
    const int g = int((rgb >> 8) & 0xFF);
    const int b = int(rgb & 0xFF);
    int best = 0;
    unsigned bestDistance = ~0u;
    for (int i = 0; i < matchCount_ && bestDistance != 0; ++i) {
        const std::uint32_t c = table_[std::size_t(i)];
        const unsigned d = colorDistance(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF), r, g, b);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return std::uint8_t(best);
}

std::uint32_t DibIndexer::rgbOf(std::uint32_t pixel) const
{
    switch (source_) {
    case PixelFormat::Mono1: return pixel ? 0xFFFFFFu : 0u;
    case PixelFormat::Index8: return system_.rgb(int(pixel & 0xFF));
    case PixelFormat::Rgb32: return pixel & 0xFFFFFFu;
    }
    return 0;
}

namespace {

// The table indexes of one image row, one per byte.
void indexRow(const Surface& s, DibIndexer& indexer, int row, std::uint8_t* out)
{
    const int w = s.width();
    const std::uint8_t* in = s.row(row);
    if (s.format() == PixelFormat::Rgb32) {
        for (int x = 0; x < w; ++x)
            out[x] = indexer.indexOf(s.pixel(x, row));
    } else {
        for (int x = 0; x < w; ++x)
            out[x] = indexer.indexOf(in[x]);
    }
}

void packIndexes(const std::uint8_t* indexes, int w, int bitCount, std::uint8_t* out)
{
    switch (bitCount) {
    case 1:
        for (int x = 0; x < w; ++x)
            out[x >> 3] = std::uint8_t(out[x >> 3] | ((indexes[x] & 1) << (7 - (x & 7))));
        break;
    case 4:
        for (int x = 0; x < w; ++x)
            out[x >> 1] = std::uint8_t(out[x >> 1] | ((indexes[x] & 0x0F) << ((x & 1) ? 0 : 4)));
        break;
    default: std::copy(indexes, indexes + w, out); break;
    }
}

void trueColorRow(const Surface& s, const DibIndexer& indexer, const DibRequest& request, int row, std::uint8_t* out)
{
    const int w = s.width();
    const bool r565 = request.compression == 3;
    for (int x = 0; x < w; ++x) {
        const std::uint32_t c = indexer.rgbOf(s.pixel(x, row));
        const std::uint32_t r = (c >> 16) & 0xFF;
        const std::uint32_t g = (c >> 8) & 0xFF;
        const std::uint32_t b = c & 0xFF;
        switch (request.bitCount) {
        case 16: {
            const std::uint32_t v = r565 ? ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)
                                         : ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
            out[2 * x] = std::uint8_t(v);
            out[2 * x + 1] = std::uint8_t(v >> 8);
            break;
        }
        case 24:
            out[3 * x] = std::uint8_t(b);
            out[3 * x + 1] = std::uint8_t(g);
            out[3 * x + 2] = std::uint8_t(r);
            break;
        default:
            out[4 * x] = std::uint8_t(b);
            out[4 * x + 1] = std::uint8_t(g);
            out[4 * x + 2] = std::uint8_t(r);
            out[4 * x + 3] = 0;
            break;
        }
    }
}

bool validBand(const Surface& s, int firstScan, int count)
{
    return firstScan >= 0 && count >= 0 && firstScan <= s.height() && count <= s.height() - firstScan;
}

int rowOfScan(const Surface& s, const DibRequest& request, int scan)
{
    return request.topDown ? scan : s.height() - 1 - scan;
}

} // namespace

DibStatus surfaceToDib(const Surface& s, DibIndexer& indexer, const DibRequest& request, int firstScan, int count,
    std::span<std::uint8_t> out)
{
    if (request.isRle())
        return refuse("uncompressed scans asked of an RLE request");
    if (!validBand(s, firstScan, count))
        return refuse("scan band outside the bitmap");
    const std::size_t stride = std::size_t(dibStride(std::uint64_t(s.width()), unsigned(request.bitCount)));
    if (out.size() / stride < std::size_t(count))
        return refuse("DIB buffer shorter than the scans asked for");
    std::vector<std::uint8_t> indexes(request.isIndexed() ? std::size_t(s.width()) : 0);
    for (int k = 0; k < count; ++k) {
        std::uint8_t* scan = out.data() + std::size_t(k) * stride;
        std::fill(scan, scan + stride, std::uint8_t(0));
        const int row = rowOfScan(s, request, firstScan + k);
        if (request.isIndexed()) {
            indexRow(s, indexer, row, indexes.data());
            packIndexes(indexes.data(), s.width(), request.bitCount, scan);
        } else {
            trueColorRow(s, indexer, request, row, scan);
        }
    }
    return dibOk();
}

DibResult<std::size_t> surfaceToRle(const Surface& s, DibIndexer& indexer, const DibRequest& request, int firstScan,
    int count, std::span<std::uint8_t> out)
{
    if (!request.isRle() || request.topDown)
        return refuse("RLE asked of a request that is not bottom-up RLE");
    if (!validBand(s, firstScan, count))
        return refuse("scan band outside the bitmap");
    std::vector<std::uint8_t> indexes(std::size_t(s.width()));
    RleEncoder encoder(out, request.bitCount);
    for (int k = 0; k < count; ++k) {
        indexRow(s, indexer, rowOfScan(s, request, firstScan + k), indexes.data());
        encoder.encodeScan(indexes.data(), s.width());
    }
    encoder.finish();
    return encoder.size();
}

} // namespace plt::gdi
