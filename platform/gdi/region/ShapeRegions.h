// Regions of the filled shapes, made from the scan converter's spans (see ScanConvert.h for
// which pixels a shape covers). A shape whose region cannot be made (memory, refused input,
// more than kMaxShapeRects rectangles) gives a region in the error state.
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/region/Region.h"
#include "platform/gdi/region/ScanConvert.h"

#include <cstddef>
#include <span>

namespace plt::gdi {

// Bounds the memory of one shape region (64 MiB of rectangles).
inline constexpr std::size_t kMaxShapeRects = std::size_t(1) << 22;

Region ellipticRegion(const Rect& box) noexcept;
Region roundRectRegion(const Rect& box, int cornerWidth, int cornerHeight) noexcept;
Region polygonRegion(std::span<const POINT> points, FillMode mode) noexcept;
Region polyPolygonRegion(std::span<const POINT> points, std::span<const int> counts, FillMode mode) noexcept;

} // namespace plt::gdi
