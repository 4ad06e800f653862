/*
 * Resamples an opaque icon to a square by area averaging in whole numbers. For each result pixel,
 * a source cell's vertical and horizontal overlaps multiply to its weight. The weights of one
 * result pixel add up to the icon's width * height, so that product is the divisor and an evenly
 * coloured icon keeps its exact colour.
 */
#include "tools/icon-writer/IconScaling.h"

#include <algorithm>
#include <cstddef>

namespace icon_writer {

namespace {

// How much of source cell `s` (of `sourceCount`) lies under result cell `d` (of
// `resultCount`), in units of 1/(sourceCount * resultCount) of the whole length.
std::int64_t overlap(int s, int sourceCount, int d, int resultCount)
{
    // On the common scale a source cell is resultCount units long and a result cell sourceCount.
    // From 32 to 48 cells, source cell 1 spans 48 to 96 and result cell 1 spans 32 to 64: they
    // share 16.
    const std::int64_t sourceBegin = std::int64_t(s) * resultCount;
    const std::int64_t resultBegin = std::int64_t(d) * sourceCount;
    const std::int64_t begin = std::max(sourceBegin, resultBegin);
    const std::int64_t end = std::min(sourceBegin + resultCount, resultBegin + sourceCount);
    // Cells that lie apart give a negative difference, which must not count as weight.
    return std::max<std::int64_t>(0, end - begin);
}

} // namespace

std::optional<std::vector<std::uint8_t>> scaledIcon(const plt::user::IconImage& icon, int size)
{
    const std::size_t count = std::size_t(std::max(icon.width, 0)) * std::size_t(std::max(icon.height, 0));
    if (size <= 0 || count == 0 || icon.pixels.size() != count
        || std::find(icon.pixels.begin(), icon.pixels.end(), plt::user::IconImage::kTransparent) != icon.pixels.end())
        return std::nullopt;
    std::vector<std::uint8_t> out(std::size_t(size) * std::size_t(size) * 4);
    const std::int64_t whole = std::int64_t(icon.width) * icon.height;
    for (int dy = 0; dy < size; ++dy) {
        for (int dx = 0; dx < size; ++dx) {
            std::int64_t sum[3] = {0, 0, 0}; // blue, green, red
            for (int sy = 0; sy < icon.height; ++sy) {
                const std::int64_t wy = overlap(sy, icon.height, dy, size);
                if (wy == 0)
                    continue;
                for (int sx = 0; sx < icon.width; ++sx) {
                    const std::int64_t w = wy * overlap(sx, icon.width, dx, size);
                    const std::uint32_t pixel = icon.pixels[std::size_t(sy) * std::size_t(icon.width) + std::size_t(sx)];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += w * ((pixel >> (8 * c)) & 0xFF);
                }
            }
            std::uint8_t* p = &out[(std::size_t(dy) * std::size_t(size) + std::size_t(dx)) * 4];
            // Adding half the divisor rounds to nearest instead of down.
            for (int c = 0; c < 3; ++c)
                p[c] = std::uint8_t((sum[c] + whole / 2) / whole);
        }
    }
    return out;
}

} // namespace icon_writer
