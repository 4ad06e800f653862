// Scan conversion of the filled shapes: ellipses, round rectangles and polygons, turned into
// horizontal spans of pixels. Shape regions and the fill primitives both take their pixels
// from here, so a region and the filled shape of the same outline cover the same pixels.
//
// Sampling rule, for every shape: pixel (x, y) is the unit square [x, x+1) × [y, y+1), and it
// belongs to a shape when its centre (x + ½, y + ½) does.
//
// - Polygon: vertices are integers, so a centre never lies on a vertex or on a horizontal
//   edge. A centre lying exactly on another edge belongs to the side right of the edge (greater
//   x): an edge includes the pixels it passes through as a left boundary and excludes them as
//   a right boundary. The crossings are computed in exact integer arithmetic, the same for an
//   edge whichever way a polygon runs along it. Hence polygons that share edges tile the
//   pixels as they tile the plane: no pixel is left out and none is taken twice. Contours are
//   closed automatically; all contours of a poly-polygon are filled together under the fill
//   mode (Alternate: an odd number of crossings to the left; Winding: non-zero winding number).
//
// - Ellipse: the ellipse inscribed in the box [left, right) × [top, bottom). No pixel centre
//   ever lies exactly on it (in doubled coordinates the parities of the centres and of the
//   box sizes rule that out), so no tie rule is needed. The pixels lie inside the box and are
//   symmetric about both of its axes: a (0, 0, 10, 10) ellipse takes columns and rows 0 to 9.
//
// - Round rectangle: the box with each corner cut along a quarter of a corner ellipse of
//   cornerWidth × cornerHeight pixels (signs ignored, each clamped to the box's size) placed in
//   that corner of the box. Corner sizes below 2 leave the corner square; corners as large as
//   the box give the ellipse of the box.
//
// Boxes with corners given either way round are normalized; coordinates are clamped to
// ±kCoordLimit. Spans are produced only inside `clip` and the raster window.
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/Geometry.h"

#include <span>

namespace plt::gdi {

// Shapes are scan-converted only inside this window: the work and the memory grow with the
// number of rows, and no surface reaches beyond it.
inline constexpr int kRasterLimit = 1 << 18;
inline constexpr Rect kRasterWindow{-kRasterLimit, -kRasterLimit, kRasterLimit, kRasterLimit};

// Pixels left <= x < right of a row.
struct XSpan {
    int left = 0;
    int right = 0;
    constexpr bool operator==(const XSpan&) const = default;
};

// The values of ALTERNATE and WINDING.
enum class FillMode : int { Alternate = 1, Winding = 2 };

// Receives a shape as bands of rows, top to bottom: bands do not overlap, and rows without
// pixels are never sent.
class SpanSink {
public:
    // Every row top <= y < bottom holds exactly `spans`: non-empty, sorted, neither overlapping
    // nor touching.
    virtual void band(int top, int bottom, std::span<const XSpan> spans) = 0;

protected:
    ~SpanSink() = default;
};

void scanEllipse(const Rect& box, const Rect& clip, SpanSink& sink) noexcept;
void scanRoundRect(const Rect& box, int cornerWidth, int cornerHeight, const Rect& clip, SpanSink& sink) noexcept;

// These return false, having sent nothing or part of the shape, when memory runs out or the
// input is refused (a negative count, counts adding up to more than the points, an unknown
// fill mode). Fewer than 3 points make an empty shape, not an error.
bool scanPolygon(std::span<const POINT> points, FillMode mode, const Rect& clip, SpanSink& sink) noexcept;
// Contour i is the next counts[i] points; points beyond the sum of the counts are not used.
bool scanPolyPolygon(std::span<const POINT> points, std::span<const int> counts, FillMode mode,
    const Rect& clip, SpanSink& sink) noexcept;

} // namespace plt::gdi
