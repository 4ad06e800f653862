/*
 * Checks polygon regions in two independent ways. For random outlines a ray-casting model answers
 * for each pixel centre, and the region must agree with it under both fill modes, as must recorded
 * spans with the clipped region. For tilings, an area is cut into pieces that share their edges,
 * and the coverage of all pieces is counted in one grid, which must show neither gap nor overlap.
 * Random tests take their data from one generator per seed, so the order of the draws decides the
 * shapes. Bad counts, extreme coordinates and very large outlines are checked as well.
 */
#include "platform/gdi/region/ScanConvert.h"
#include "platform/gdi/region/ShapeRegions.h"
#include "tests/gdi/region/PixelGrid.h"
#include "tests/gdi/region/Seeds.h"
#include "tests/gdi/region/SpanRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace plt::gdi {
namespace {

using test::PixelGrid;
using i64 = std::int64_t;
using Outline = std::vector<POINT>;

// Both bounds are included and lo must not exceed hi. The generator is taken by reference, so each
// call moves it on and the order of the calls is part of what a seed means.
int randomIn(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// The rule of ScanConvert.h by ray casting from each pixel centre: an edge counts when the
// centre's row crosses it at or left of the centre.
bool centreInside(std::span<const Outline> contours, FillMode mode, int x, int y)
{
    // Contours are not judged one by one: all add to the same number, so an inner contour can
    // cancel an outer one and leave a hole.
    int winding = 0;
    for (const Outline& c : contours)
        for (std::size_t i = 0; i < c.size(); ++i) {
            POINT a = c[i];
            POINT b = c[(i + 1) % c.size()];
            // A level edge never crosses a row of centres, and skipping it keeps dy above 0.
            if (a.y == b.y)
                continue;
            const int dir = a.y < b.y ? 1 : -1;
            if (dir < 0)
                std::swap(a, b);
            // The row's centre is odd in doubled units and the vertices are even, so no vertex
            // lies on a row of centres, and an edge from y = 3 to 9 covers exactly rows 3 to 8.
            const i64 row2 = 2 * i64(y) + 1;
            if (row2 < 2 * i64(a.y) || row2 >= 2 * i64(b.y))
                continue;
            // crossing <= centre, in doubled coordinates times dy > 0
            const i64 dy = b.y - a.y, dx = b.x - a.x;
            // For the edge (0, 0) to (30, 12), row 0 is crossed at x = 1.25. Pixel (1, 0) compares
            // 30 with 36 and counts the edge; pixel (0, 0) compares 30 with 12 and does not.
            // Equality counts, so a centre exactly on an edge belongs to the area at its right.
            if (2 * i64(a.x) * dy + (row2 - 2 * i64(a.y)) * dx <= (2 * i64(x) + 1) * dy)
                winding += dir;
        }
    // Every counted edge changes the number by one, so its lowest bit is also the parity of the
    // crossings that Alternate needs, for negative values too.
    return mode == FillMode::Alternate ? (winding & 1) != 0 : winding != 0;
}

Region regionOf(std::span<const Outline> contours, FillMode mode)
{
    Outline points;
    std::vector<int> counts;
    for (const Outline& c : contours) {
        points.insert(points.end(), c.begin(), c.end());
        counts.push_back(static_cast<int>(c.size()));
    }
    return polyPolygonRegion(points, counts, mode);
}

TEST(Polygon, RectangleOutlineIsTheRectangle)
{
    const Outline outlines[] = {
        {{2, 3}, {12, 3}, {12, 9}, {2, 9}},                   // clockwise on screen
        {{2, 3}, {2, 9}, {12, 9}, {12, 3}},                   // anticlockwise
        {{12, 9}, {2, 9}, {2, 3}, {12, 3}},                   // another first vertex
        {{2, 3}, {7, 3}, {12, 3}, {12, 9}, {2, 9}, {2, 5}},   // collinear points on edges
        {{2, 3}, {12, 3}, {12, 9}, {2, 9}, {2, 3}},           // explicitly closed
    };
    for (const Outline& o : outlines)
        for (FillMode mode : {FillMode::Alternate, FillMode::Winding}) {
            const Region r = polygonRegion(o, mode);
            EXPECT_EQ(r, Region(Rect{2, 3, 12, 9}));
            EXPECT_EQ(r.complexity(), Complexity::Simple);
        }
}

TEST(Polygon, RandomOutlinesFollowTheCentreRule)
{
    const Rect window{-2, -2, 27, 27};
    for (unsigned seed : test::seeds(300)) {
        SCOPED_TRACE(testing::Message() << "PLT_REGION_SEED=" << seed);
        std::mt19937 rng(seed);
        std::vector<Outline> contours(static_cast<std::size_t>(randomIn(rng, 1, 3)));
        for (Outline& c : contours) {
            c.resize(static_cast<std::size_t>(randomIn(rng, 3, 9)));
            for (POINT& p : c)
                p = {randomIn(rng, 0, 24), randomIn(rng, 0, 24)};
        }
        // Left and top end where right and bottom begin, at 12, so the clip is never reversed but
        // can be empty. Values in braces are evaluated from left to right, which keeps the draws
        // in a fixed order.
        const Rect clip{randomIn(rng, -2, 12), randomIn(rng, -2, 12), randomIn(rng, 12, 27), randomIn(rng, 12, 27)};
        for (FillMode mode : {FillMode::Alternate, FillMode::Winding}) {
            SCOPED_TRACE(mode == FillMode::Alternate ? "alternate" : "winding");
            const Region r = regionOf(contours, mode);
            ASSERT_TRUE(r.wellFormed());
            const PixelGrid expected = PixelGrid::where(window,
                [&](int x, int y) { return centreInside(contours, mode, x, y); });
            ASSERT_EQ(PixelGrid::of(r, window), expected) << PixelGrid::of(r, window);

            // A fill through the span generator paints the region's pixels inside its clip.
            Outline points;
            std::vector<int> counts;
            for (const Outline& c : contours) {
                points.insert(points.end(), c.begin(), c.end());
                counts.push_back(static_cast<int>(c.size()));
            }
            test::SpanRecorder spans;
            ASSERT_TRUE(scanPolyPolygon(points, counts, mode, clip, spans));
            Region clipped = r;
            clipped.intersect(clip);
            EXPECT_EQ(spans.region(), clipped);
        }
    }
}

TEST(Polygon, FillModesDifferOnOverlaps)
{
    const Outline pentagram{{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    const Outline outer{{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    const Outline innerSame{{5, 5}, {15, 5}, {15, 15}, {5, 15}};
    const Outline innerReversed{{5, 5}, {5, 15}, {15, 15}, {15, 5}};
    struct Case {
        const char* name;
        std::vector<Outline> contours;
        bool centreAlternate;
        bool centreWinding;
    };
    // At pixel (10, 10) two squares of the same direction add up to 2 or -2, opposite ones to 0;
    // both sums are even, but only the first is non-zero.
    const Case cases[] = {
        {"pentagram", {pentagram}, false, true},
        {"nested, same direction", {outer, innerSame}, false, true},
        {"nested, opposite directions", {outer, innerReversed}, false, false},
        {"the same square twice", {innerSame, innerSame}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Region alternate = regionOf(c.contours, FillMode::Alternate);
        const Region winding = regionOf(c.contours, FillMode::Winding);
        EXPECT_EQ(alternate.contains(10, 10), c.centreAlternate);
        EXPECT_EQ(winding.contains(10, 10), c.centreWinding);
        // An odd winding number cannot be 0, so whatever Alternate covers Winding covers as well.
        EXPECT_TRUE((alternate - winding).isEmpty()) << "winding covers at least what alternate covers";
    }
}

// Counts how often each pixel of `window` is covered by the pieces' regions.
PixelGrid coverage(const std::vector<Outline>& pieces, std::mt19937& rng, const Rect& window)
{
    PixelGrid grid(window);
    // Taken by value because it may be reversed. Direction and fill mode are drawn at random for
    // each piece, since neither may change the pixels of an outline that does not cross itself.
    for (Outline piece : pieces) {
        if (rng() % 2)
            std::reverse(piece.begin(), piece.end());
        const FillMode mode = rng() % 2 ? FillMode::Alternate : FillMode::Winding;
        const Region r = polygonRegion(piece, mode);
        EXPECT_TRUE(r.wellFormed());
        // A gap leaves 0 in the grid and an overlap 2, which a union of the regions would hide.
        grid.add(r);
    }
    return grid;
}

void expectTiles(const PixelGrid& grid, const Rect& area)
{
    // Pixels outside the window are counted apart and comparing grids ignores them, so they need
    // their own check.
    EXPECT_EQ(grid.outside(), 0);
    const PixelGrid exactlyOnce = PixelGrid::where(grid.window(), [&](int x, int y) { return area.contains(x, y); });
    EXPECT_EQ(grid, exactlyOnce) << grid;
}

TEST(PolygonTiling, JitteredQuadsCoverTheRectangleOnce)
{
    for (unsigned seed : test::seeds(60)) {
        SCOPED_TRACE(testing::Message() << "PLT_REGION_SEED=" << seed);
        std::mt19937 rng(seed);
        const int cols = randomIn(rng, 2, 6), rows = randomIn(rng, 2, 6), cell = randomIn(rng, 6, 16);
        // Two neighbouring nodes come closer by at most twice the jitter, so at least half a cell
        // stays between them and opposite sides of a quad cannot cross.
        const int jitter = cell / 4;
        // Inner grid points move; points on the border stay on it.
        std::vector<std::vector<POINT>> node(static_cast<std::size_t>(rows + 1), std::vector<POINT>(static_cast<std::size_t>(cols + 1)));
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= cols; ++c) {
                POINT p{c * cell, r * cell};
                if (c > 0 && c < cols)
                    p.x += randomIn(rng, -jitter, jitter);
                if (r > 0 && r < rows)
                    p.y += randomIn(rng, -jitter, jitter);
                node[r][c] = p;
            }
        std::vector<Outline> pieces;
        for (std::size_t r = 0; r < std::size_t(rows); ++r)
            for (std::size_t c = 0; c < std::size_t(cols); ++c)
                pieces.push_back({node[r][c], node[r][c + 1], node[r + 1][c + 1], node[r + 1][c]});
        const Rect area{0, 0, cols * cell, rows * cell};
        expectTiles(coverage(pieces, rng, {-2, -2, area.right + 2, area.bottom + 2}), area);
    }
}

TEST(PolygonTiling, TriangleFansCoverTheirOutlineOnce)
{
    for (unsigned seed : test::seeds(60)) {
        SCOPED_TRACE(testing::Message() << "PLT_REGION_SEED=" << seed);
        std::mt19937 rng(seed);
        // A star-shaped outline around a centre, cut into triangles from the centre. Each
        // point keeps to its own sector, so every triangle turns the same way and spans less
        // than half a turn; outlines whose rounding folds a thin triangle over are drawn again.
        const POINT centre{40, 40};
        const int n = randomIn(rng, 4, 24);
        std::vector<Outline> fan;
        Outline outline;
        for (bool folded = true; folded;) {
            outline.clear();
            for (int i = 0; i < n; ++i) {
                // The offset below 0.9 leaves a tenth of a sector between neighbours. With n = 4 a
                // triangle spans less than 1.9 sectors of 90 degrees, 171 in all.
                const double a = (i + std::uniform_real_distribution<double>(0, 0.9)(rng)) * 2 * std::numbers::pi / n;
                const double radius = randomIn(rng, 5, 38);
                outline.push_back({centre.x + static_cast<int>(std::lround(radius * std::cos(a))),
                    centre.y + static_cast<int>(std::lround(radius * std::sin(a)))});
            }
            fan.clear();
            folded = false;
            for (std::size_t i = 0; i < outline.size(); ++i) {
                const POINT p = outline[i], q = outline[(i + 1) % outline.size()];
                // The cross product is above 0 for a triangle that turns in the order of the
                // angles; 0 means a flat one and a negative value a folded one, and either makes
                // the loop draw a new outline from the same generator.
                folded = folded || i64(p.x - centre.x) * (q.y - centre.y) - i64(p.y - centre.y) * (q.x - centre.x) <= 0;
                fan.push_back({centre, p, q});
            }
        }
        const Rect window{-1, -1, 82, 82};
        const PixelGrid grid = coverage(fan, rng, window);
        // Pixels outside the outline remain uncovered, so the count is at most 1; the next
        // comparison then requires the triangles together to be the outline's own region.
        EXPECT_LE(grid.maxCount(), 1) << grid;
        EXPECT_EQ(grid, PixelGrid::of(polygonRegion(outline, FillMode::Alternate), window)) << grid;
    }
}

// Jigsaw-style pieces: every cell edge is a shared polyline with a bump, walked one way by one
// piece and the other way by its neighbour.
TEST(PolygonTiling, CurvedPuzzlePiecesCoverThePictureOnce)
{
    for (unsigned seed : test::seeds(30)) {
        SCOPED_TRACE(testing::Message() << "PLT_REGION_SEED=" << seed);
        std::mt19937 rng(seed);
        const int cols = randomIn(rng, 2, 5), rows = randomIn(rng, 2, 5);
        const int cw = randomIn(rng, 20, 40), ch = randomIn(rng, 20, 40);
        // A polyline from a to b; inner edges get a bump on a random side.
        auto edge = [&](POINT a, POINT b, bool border) {
            Outline line{a};
            if (!border) {
                const int sign = rng() % 2 ? 1 : -1;
                const int steps = 12;
                for (int i = 1; i < steps; ++i) {
                    const double t = double(i) / steps;
                    // The sine is 0 at both ends and 1 halfway, where the point lies 4 to 6 pixels
                    // off the line; each step draws its own height, so the curve is uneven.
                    const double bump = std::sin(t * std::numbers::pi) * randomIn(rng, 4, 6) * sign;
                    const bool horizontal = a.y == b.y;
                    const double x = a.x + (b.x - a.x) * t + (horizontal ? 0 : bump);
                    const double y = a.y + (b.y - a.y) * t + (horizontal ? bump : 0);
                    // Rounding happens once, when the edge is made, so the two pieces that share
                    // it get the same points.
                    line.push_back({static_cast<int>(std::ceil(x)), static_cast<int>(std::ceil(y))});
                }
            }
            line.push_back(b);
            return line;
        };
        auto corner = [&](int c, int r) { return POINT{c * cw, r * ch}; };
        // across[r][c] is the side above the cell in row r and column c, running right, and
        // down[r][c] the side at its left, running down; the extra row and column hold the far
        // borders.
        std::vector<std::vector<Outline>> across(static_cast<std::size_t>(rows + 1)), down(static_cast<std::size_t>(rows));
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c < cols; ++c)
                across[r].push_back(edge(corner(c, r), corner(c + 1, r), r == 0 || r == rows));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c <= cols; ++c)
                down[r].push_back(edge(corner(c, r), corner(c, r + 1), c == 0 || c == cols));

        // Each side up to, not including, its last point, which starts the next side.
        auto append = [](Outline& piece, const Outline& side, bool backwards) {
            // From a side A, B, C, forwards takes A, B and backwards takes C, B; adding the last
            // point too would repeat each corner.
            if (backwards)
                piece.insert(piece.end(), side.rbegin(), side.rend() - 1);
            else
                piece.insert(piece.end(), side.begin(), side.end() - 1);
        };
        std::vector<Outline> pieces;
        for (std::size_t r = 0; r < std::size_t(rows); ++r)
            for (std::size_t c = 0; c < std::size_t(cols); ++c) {
                Outline piece;
                // Top, right, bottom, left, the last two walked backwards, so that each side
                // starts where the one before it ended.
                append(piece, across[r][c], false);
                append(piece, down[r][c + 1], false);
                append(piece, across[r + 1][c], true);
                append(piece, down[r][c], true);
                pieces.push_back(piece);
            }
        const Rect area{0, 0, cols * cw, rows * ch};
        expectTiles(coverage(pieces, rng, {-2, -2, area.right + 2, area.bottom + 2}), area);
    }
}

// A vertex of one piece lying on the middle of its neighbour's edge (a T-junction) still tiles:
// the crossings are exact, so the split edge and the whole edge meet each row at the same pixel.
TEST(PolygonTiling, TJunctionsTileExactly)
{
    const std::vector<Outline> pieces = {
        {{0, 0}, {30, 12}, {0, 12}},           // below the diagonal
        {{0, 0}, {30, 0}, {30, 12}, {15, 6}},  // above it, with (15, 6) on the diagonal
        {{30, 0}, {37, 0}, {37, 12}, {30, 12}},
    };
    std::mt19937 rng(7);
    expectTiles(coverage(pieces, rng, {-2, -2, 40, 15}), {0, 0, 37, 12});
}

TEST(Polygon, BadInputGivesEmptyOrErrorWithoutCrashing)
{
    const Outline none;
    const Outline one{{5, 5}};
    const Outline two{{0, 0}, {10, 10}};
    const Outline line{{0, 0}, {5, 5}, {10, 10}, {3, 3}};
    const Outline point{{4, 4}, {4, 4}, {4, 4}};
    for (const Outline* o : {&none, &one, &two, &line, &point}) {
        const Region r = polygonRegion(*o, FillMode::Alternate);
        EXPECT_EQ(r.complexity(), Complexity::Null) << o->size() << " points";
    }

    const Outline square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct CountsCase {
        std::vector<int> counts;
        Complexity code;
    };
    const CountsCase counts[] = {
        {{4}, Complexity::Simple},
        {{2, 2}, Complexity::Null},     // two flat contours
        {{0, 4, 0}, Complexity::Simple},
        {{3}, Complexity::Complex},     // a triangle: the fourth point is not used
        {{}, Complexity::Null},
        {{5}, Complexity::Error},       // more than there are
        {{3, 2}, Complexity::Error},
        {{-1, 4}, Complexity::Error},
        {{INT_MAX, INT_MAX}, Complexity::Error},
    };
    // The counts may add up to fewer than the four points but not to more. {-1, 4} adds up to 3
    // and still has to fail, so the total alone cannot decide, and the sum of two INT_MAX must not
    // wrap around into an accepted value.
    for (const CountsCase& c : counts) {
        EXPECT_EQ(polyPolygonRegion(square, c.counts, FillMode::Winding).complexity(), c.code)
            << testing::PrintToString(c.counts);
    }
    EXPECT_EQ(polygonRegion(square, static_cast<FillMode>(0)).complexity(), Complexity::Error);
    EXPECT_EQ(polygonRegion(square, static_cast<FillMode>(3)).complexity(), Complexity::Error);

    // Coordinates at the ends of the int range: no overflow, the part in the raster window.
    const Outline extremes[] = {
        {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}},
        {{INT_MIN, 0}, {INT_MAX, 1}, {0, INT_MAX}},
        {{INT_MAX, INT_MAX}, {INT_MIN, 3}, {INT_MAX, -INT_MAX}, {5, 5}},
    };
    for (const Outline& o : extremes)
        for (FillMode mode : {FillMode::Alternate, FillMode::Winding}) {
            const Region r = polygonRegion(o, mode);
            EXPECT_TRUE(r.wellFormed());
            EXPECT_NE(r.complexity(), Complexity::Error);
            EXPECT_EQ(r.bounds().intersect(kRasterWindow), r.bounds());
        }
    EXPECT_EQ(polygonRegion(extremes[0], FillMode::Alternate), Region(kRasterWindow));
}

TEST(Polygon, ManyPoints)
{
    // A circle of 100000 points agrees with the centre rule where the model can afford to look.
    Outline circle;
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        // The circumference is about 18850 pixels, so several neighbouring points round to the
        // same pixel and form edges of no length.
        circle.push_back({static_cast<int>(std::lround(3000 * std::cos(a))), static_cast<int>(std::lround(3000 * std::sin(a)))});
    }
    const Region round = polygonRegion(circle, FillMode::Winding);
    ASSERT_TRUE(round.wellFormed());
    EXPECT_EQ(round.bounds(), (Rect{-3000, -3000, 3000, 3000}));
    const std::vector<Outline> contours{circle};
    // Each look at the model walks all 100000 edges, so only four rows are sampled, at every
    // seventh column, starting and ending just outside the circle.
    for (int y : {-2999, -1500, 0, 2999})
        for (int x = -3005; x < 3005; x += 7)
            ASSERT_EQ(round.contains(x, y), centreInside(contours, FillMode::Winding, x, y)) << x << ',' << y;

    // A comb of 20000 teeth: every row crosses thousands of edges.
    Outline comb{{0, 0}};
    // Each pass adds a tooth one pixel wide, from 2i to 2i + 1, and a gap of the same width, so
    // rows 0 to 99 cross 20000 vertical edges.
    for (int i = 0; i < 10000; ++i) {
        comb.push_back({2 * i, 100});
        comb.push_back({2 * i + 1, 100});
        comb.push_back({2 * i + 1, 0});
        comb.push_back({2 * i + 2, 0});
    }
    comb.push_back({20000, -10});
    comb.push_back({0, -10});
    const Region teeth = polygonRegion(comb, FillMode::Alternate);
    ASSERT_TRUE(teeth.wellFormed());
    EXPECT_EQ(teeth.bounds(), (Rect{0, -10, 20000, 100}));
    EXPECT_TRUE(teeth.contains(0, 50));
    EXPECT_FALSE(teeth.contains(1, 50));
    EXPECT_TRUE(teeth.contains(19998, 99));
}

} // namespace
} // namespace plt::gdi
