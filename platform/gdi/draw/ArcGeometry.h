// The geometry of Arc, Chord and Pie: the part of a box's ellipse swept counter-clockwise (as
// seen on the screen) from the radial through the start point to the radial through the end
// point. Radials run from the box's centre; the points need not lie on the ellipse. Equal
// directions sweep the whole ellipse.
//
// Tests are exact: in doubled device coordinates pixel (x, y) has its centre at (2x + 1,
// 2y + 1), the box's centre is (left + right, top + bottom), and every side test is an integer
// cross product. A pixel centre on a radial counts as inside the sweep.
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/region/Region.h"

#include <cstdint>

namespace plt::gdi {

// The pixels whose doubled centre (X, Y) gives kx·X + ky·Y + c >= 0 (> 0 when strict).
struct HalfPlane {
    std::int64_t kx = 0;
    std::int64_t ky = 0;
    std::int64_t c = 0;
    bool strict = false;

    // The columns [lo, hi] of row y inside the half-plane, within [lo, hi] as given.
    void cutRow(int y, std::int64_t& lo, std::int64_t& hi) const;
};

class ArcSweep {
public:
    ArcSweep(const Rect& box, POINT start, POINT end);

    bool whole() const { return kind_ == Kind::Whole; }
    bool contains(int x, int y) const;
    // The pixels of `area` inside the sweep.
    Region cut(const Region& area) const;

    // The angle of pixel (x, y) counter-clockwise from the start radial, in [0, 2π): the order
    // in which the arc is drawn.
    double angleFromStart(int x, int y) const;

    // Where the start and end radials meet the outline of the ellipse inscribed in `penBox`,
    // as pixels: the ends of the arc that the pen draws.
    POINT startPixel(const Rect& penBox) const;
    POINT endPixel(const Rect& penBox) const;
    // The pixel at the box's centre.
    POINT centrePixel() const;

private:
    enum class Kind { Whole, Convex, Reflex, HalfTurn };

    POINT onOutline(const Rect& penBox, std::int64_t vx, std::int64_t vy) const;
    // The columns of row y inside the sweep, appended as rectangles of that row within [x1, x2).
    template <class Emit>
    void rowSpans(int y, int x1, int x2, Emit&& emit) const;

    Rect box_;
    std::int64_t cx_ = 0, cy_ = 0;  // doubled centre
    std::int64_t sx_ = 1, sy_ = 0;  // start direction (doubled)
    std::int64_t ex_ = 1, ey_ = 0;  // end direction (doubled)
    Kind kind_ = Kind::Whole;
    HalfPlane afterStart_;   // counter-clockwise of the start radial
    HalfPlane beforeEnd_;    // clockwise of the end radial
    HalfPlane afterEnd_;     // strictly counter-clockwise of the end radial
    HalfPlane beforeStart_;  // strictly clockwise of the start radial
};

// The pixels of `area` on the side of the line from `from` to `to` that lies clockwise of its
// direction as seen on the screen (for a chord drawn from the arc's start to its end: the arc's
// side), the line itself included.
Region cutBesideChord(const Region& area, POINT from, POINT to);

} // namespace plt::gdi
