// The areas of the outlined shapes: what the pen covers and what the brush fills inside it.
//
// A box shape (rectangle, ellipse, round rectangle) of a 1-pixel pen covers exactly the pixels
// of its region (ScanConvert.h). The pen takes the shape's border, the pixels with a 4-neighbour
// outside it, and the brush the rest. A wider pen of w pixels is centred on that border: the
// shape of the box grown by w / 2 on the left and top and (w - 1) / 2 on the right and bottom,
// minus the interior of the box shrunk the other way round. PS_INSIDEFRAME keeps the pen inside
// the box: the shape of the box minus the interior of the box shrunk by w - 1. With the null
// pen the brush fills the shape of the box one pixel narrower and one pixel lower.
//
// Shapes are scan-converted only inside a window (the clip's bounds and a margin), so a shape
// far larger than any target costs what lies inside the window.
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/region/Region.h"
#include "platform/gdi/region/ScanConvert.h"

#include <span>

namespace plt::gdi {

enum class BoxShape { Rectangle, Ellipse, RoundRect };

struct BoxFigure {
    BoxShape kind = BoxShape::Rectangle;
    Rect box;              // normalized device rectangle
    int cornerWidth = 0;   // RoundRect only
    int cornerHeight = 0;
};

struct ShapeAreas {
    Region outline;   // the pen's pixels
    Region interior;  // the brush's pixels
};

// The pixels of the shape that lie inside `window`.
Region boxShapeRegion(const BoxFigure& shape, const Rect& window);

// The pen's and the brush's areas of the shape for a pen of `penWidth` pixels (0: the null
// pen), inside `window`.
ShapeAreas boxShapeAreas(const BoxFigure& shape, int penWidth, bool insideFrame, const Rect& window);

// The box a pen of `penWidth` pixels is centred on: the box itself, or for PS_INSIDEFRAME the
// box shrunk so that the pen stays inside it.
Rect penCentreBox(const Rect& box, int penWidth, bool insideFrame);

// The pixels of the polygons inside `window`, under the fill mode.
Region polygonRegionIn(std::span<const POINT> points, std::span<const int> counts, FillMode mode, const Rect& window);

// The pixels of `area` whose four neighbours all lie in it.
Region erodeCross(const Region& area);
// The pixels of `area` whose neighbours up to rx columns and ry rows away all lie in it.
Region erodeBox(const Region& area, int rx, int ry);

// `rect` grown by the given amounts on each side (negative amounts shrink it), clamped to
// the coordinate range.
Rect growRect(const Rect& rect, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

} // namespace plt::gdi
