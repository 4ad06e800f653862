// A set of pixels stored as y-x banded rectangles, over pixman's region32.
//
// Banding rules (checked by wellFormed(), asserted by validate() in debug builds at the start
// and end of every operation that changes a region):
// - Every rectangle is non-empty and half-open: x1 <= x < x2, y1 <= y < y2.
// - Rectangles are sorted by y1, then x1. Rectangles with the same y1 form a band and share
//   y2; bands do not overlap vertically.
// - Within a band rectangles neither overlap nor touch (x2 < next x1).
// - Two bands that touch vertically differ in their x-spans (they would otherwise be one).
// - All coordinates lie within ±kCoordLimit; the extents are the bounding box of the
//   rectangles, and (0, 0, 0, 0) for an empty region.
// The ordering, the gaps within a band and the distinct neighbouring bands make the
// representation canonical: two regions hold the same pixels exactly when their rectangle
// lists are equal.
//
// A region whose making ran out of memory, or whose inputs were refused, is in the error state:
// it holds no pixels and its complexity() is Error. Operations with an operand in the error
// state give the error state; setRect(), setEmpty() and assignment leave it.
//
// Nothing here throws. Copying may run out of memory, which gives a copy in the error state.
#pragma once

#include "platform/gdi/Geometry.h"
#include "platform/gdi/region/CoordinateLimit.h"

#include <pixman.h>

#include <span>

namespace plt::gdi {

// The platform's region result codes: ERROR, NULLREGION, SIMPLEREGION, COMPLEXREGION.
enum class Complexity : int { Error = 0, Null = 1, Simple = 2, Complex = 3 };

// The platform's combine modes: RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY.
enum class CombineMode : int { And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };

class Region {
public:
    // One rectangle of the region: x1 <= x < x2, y1 <= y < y2.
    using Box = pixman_box32_t;

    Region() noexcept;
    explicit Region(const Rect& rect) noexcept;
    ~Region();
    Region(const Region& other) noexcept;
    Region& operator=(const Region& other) noexcept;
    Region(Region&& other) noexcept;
    Region& operator=(Region&& other) noexcept;

    // The union of any rectangles, in any order, overlapping or not; empty ones are skipped.
    static Region fromRects(std::span<const Rect> rects) noexcept;
    static Region error() noexcept;

    void setRect(const Rect& rect) noexcept;
    void setEmpty() noexcept;

    // this = a <mode> b, as CombineRgn does; a and b may be this region. Copy ignores b. An
    // unknown mode gives the error state. Returns the complexity of the result.
    Complexity combine(const Region& a, const Region& b, CombineMode mode) noexcept;

    Complexity unite(const Region& other) noexcept { return combine(*this, other, CombineMode::Or); }
    Complexity intersect(const Region& other) noexcept { return combine(*this, other, CombineMode::And); }
    Complexity subtract(const Region& other) noexcept { return combine(*this, other, CombineMode::Diff); }
    Complexity exclusiveOr(const Region& other) noexcept { return combine(*this, other, CombineMode::Xor); }
    Complexity intersect(const Rect& rect) noexcept;

    // Moves the region; what would leave the coordinate range is cut off.
    Complexity offset(int dx, int dy) noexcept;

    Complexity complexity() const noexcept;
    bool isEmpty() const noexcept;
    // The bounding box; (0, 0, 0, 0) when empty.
    Rect bounds() const noexcept;
    bool contains(int x, int y) const noexcept;
    // Whether any pixel of the rectangle is in the region (RectInRegion).
    bool intersects(const Rect& rect) const noexcept;
    // The rectangles in banded order; valid until the region next changes.
    std::span<const Box> rects() const noexcept;

    // Same pixels and same error state.
    bool operator==(const Region& other) const noexcept;

    // Whether the banding rules above hold.
    bool wellFormed() const noexcept;

    // For handing the region to pixman's own calls.
    const pixman_region32_t* native() const noexcept { return &region_; }

private:
    void validate() const noexcept;
    Complexity finish(bool ok) noexcept;
    void setError() noexcept;

    pixman_region32_t region_;
    bool error_ = false;
};

Region operator|(Region a, const Region& b) noexcept;
Region operator&(Region a, const Region& b) noexcept;
Region operator-(Region a, const Region& b) noexcept;
Region operator^(Region a, const Region& b) noexcept;

} // namespace plt::gdi
