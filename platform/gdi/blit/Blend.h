// Blends of two true-colour pictures into a third, step k of n from one to the other: each
// channel (from x (n - k) + to x k) / n, truncated toward zero, so that step 0 is exactly the
// first picture and step n exactly the second.
#pragma once

#include "platform/gdi/Geometry.h"

#include <cstdint>

namespace plt::gdi {

class DeviceContext;

// The largest n: with it the sum of two weighted channels stays below 2^16, so that the
// channels are blended as sixteen-bit numbers.
constexpr int kMaxBlendSteps = 255;

// The weights of step k of n (0 <= k <= n, 1 <= n <= kMaxBlendSteps), and what divides a
// weighted sum x < 2^16 by n without a division (for n >= 2): with j the least power of two
// 2^j >= n and m' = ceil(2^(16 + j) / n) = 2^16 + magic,
//   x / n == (x + hi) >> j == (((x - hi) >> 1) + hi) >> (j - 1),   hi = (x x magic) >> 16,
// exactly: m' exceeds 2^(16 + j) / n by less than one n-th, and x times that excess stays
// below 2^(16 + j) / n, less than the distance of x / n to the next integer. The last form
// keeps every intermediate below 2^16. For n = 1 a step is a copy of one picture.
struct BlendWeights {
    std::uint16_t from;
    std::uint16_t to;
    std::uint16_t magic;
    std::uint16_t shift; // j - 1

    static constexpr BlendWeights of(int k, int n)
    {
        int j = 0;
        while ((1 << j) < n)
            ++j;
        const std::uint32_t ceiling = n < 2 ? 0 : ((std::uint32_t(1) << (16 + j)) + std::uint32_t(n) - 1) / std::uint32_t(n);
        return {std::uint16_t(n - k), std::uint16_t(k), std::uint16_t(n < 2 ? 0 : ceiling - 0x10000u),
            std::uint16_t(j > 0 ? j - 1 : 0)};
    }
    constexpr int steps() const { return from + to; }
    // x / n for a weighted sum x of two channels.
    constexpr std::uint32_t divide(std::uint32_t x) const
    {
        const std::uint32_t hi = (x * magic) >> 16;
        return (((x - hi) >> 1) + hi) >> shift;
    }
};

// n 0x00RRGGBB pixels of `from` and `to` blended into `out`. `out` may be `from` or `to`
// itself, but no other overlap is allowed.
void blendRow(std::uint32_t* out, const std::uint32_t* from, const std::uint32_t* to, int n, BlendWeights w);

// The rectangle `rect` of dst (device units, normalized) blended from the pixels at
// (xFrom, yFrom) of `from` and (xTo, yTo) of `to`, cut to dst's clip rectangles and to both
// sources. All three must be true-colour surfaces; false when they are not, or when the copy
// that a source overlapping the target needs cannot be had.
bool blendDevice(DeviceContext& dst, const Rect& rect, const DeviceContext& from, int xFrom, int yFrom,
    const DeviceContext& to, int xTo, int yTo, BlendWeights w);

} // namespace plt::gdi
