// The coordinate range of regions and scan-converted shapes.
//
// Every coordinate that enters a Region or a scan converter is clamped to ±kCoordLimit first.
// The bound leaves room for the arithmetic done on coordinates: the sum of a coordinate and an
// offset of up to 2·kCoordLimit fits in 32 bits, and the scan converters' products of two
// doubled coordinate differences fit in 64 bits.
#pragma once

#include "platform/gdi/Geometry.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace plt::gdi {

inline constexpr int kCoordLimit = 1 << 27;

constexpr int clampCoord(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, -kCoordLimit, kCoordLimit));
}

// The rectangle with its corners in order (left <= right, top <= bottom) and clamped to the
// coordinate range; callers pass rectangles whose corners may be given either way round.
constexpr Rect normalizedRect(const Rect& r)
{
    Rect n{clampCoord(r.left), clampCoord(r.top), clampCoord(r.right), clampCoord(r.bottom)};
    if (n.right < n.left)
        std::swap(n.left, n.right);
    if (n.bottom < n.top)
        std::swap(n.top, n.bottom);
    return n;
}

} // namespace plt::gdi
