/*
 * Checks Region against shapes picked by hand, with expected rectangles, bounds and result codes
 * written out. A test builds its operands from single rectangles or through rects(), changes them
 * with calls such as combine(), offset() or setRect(), then compares the outcome by region
 * equality, complexity() or bounds(). Equality works as a check because the same pixels must be
 * kept as the same rectangles, and a failed region differs from an empty one. The tests share no
 * state, so their order does not matter.
 */
#include "platform/gdi/region/Region.h"
#include "platform/gdi/region/ShapeRegions.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

namespace plt::gdi {
namespace {

Region rects(std::vector<Rect> list) { return Region::fromRects(list); }

TEST(Region, DefaultIsEmptyAndCanonical)
{
    Region r;
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(r.complexity(), Complexity::Null);
    EXPECT_EQ(r.bounds(), Rect{});
    EXPECT_TRUE(r.rects().empty());
    EXPECT_TRUE(r.wellFormed());
    // Empty results of operations compare equal whatever was emptied, and wherever.
    Region far{Rect{500, 500, 600, 600}};
    // The bounds must fall back to the zero rectangle instead of staying near 500, or two empty
    // regions could differ.
    far.intersect(Region{Rect{0, 0, 10, 10}});
    EXPECT_EQ(far, r);
    EXPECT_EQ(far.bounds(), Rect{});
    Region moved;
    moved.offset(40, 40);
    EXPECT_EQ(moved, r);
}

TEST(Region, RectanglesAreNormalizedAndClamped)
{
    struct Case {
        Rect given;
        Rect expected;
    };
    // Corners are sorted per axis: {0, 7, -3, 0} has x from 0 to -3 and y from 7 to 0, which gives
    // {-3, 0, 0, 7}. A zero width or height gives the empty Rect{}.
    const Case cases[] = {
        {{0, 0, 10, 10}, {0, 0, 10, 10}},
        {{10, 10, 0, 0}, {0, 0, 10, 10}},
        {{0, 7, -3, 0}, {-3, 0, 0, 7}},
        {{5, 0, 5, 10}, {}},
        {{0, 4, 10, 4}, {}},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-kCoordLimit, -kCoordLimit, kCoordLimit, kCoordLimit}},
        {{INT_MAX, 0, INT_MAX - 5, 3}, {}}, // both clamp to the limit: no width left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.given.left << ',' << c.given.top << ',' << c.given.right << ',' << c.given.bottom);
        Region r{c.given};
        EXPECT_EQ(r.bounds(), c.expected);
        EXPECT_EQ(r.complexity(), c.expected.empty() ? Complexity::Null : Complexity::Simple);
        EXPECT_TRUE(r.wellFormed());
        // Starts out filled, so the comparison also shows that setRect() replaces the old shape
        // and does not add to it.
        Region set{Rect{1, 2, 3, 4}};
        set.setRect(c.given);
        EXPECT_EQ(set, r);
    }
}

TEST(Region, CopiesAreIndependentAndMovesLeaveEmpty)
{
    const Region original = rects({{0, 0, 10, 10}, {20, 0, 30, 10}});
    Region copy = original;
    copy.subtract(Region{Rect{0, 0, 5, 5}});
    EXPECT_EQ(original, rects({{0, 0, 10, 10}, {20, 0, 30, 10}}));
    EXPECT_NE(copy, original);

    Region source = original;
    Region moved = std::move(source);
    EXPECT_EQ(moved, original);
    EXPECT_TRUE(source.isEmpty()); // NOLINT(bugprone-use-after-move): the moved-from state is defined
    source.setRect({1, 1, 2, 2});
    EXPECT_EQ(source.complexity(), Complexity::Simple);

    Region assigned{Rect{7, 7, 8, 8}};
    assigned = moved;
    EXPECT_EQ(assigned, original);
    // Assigns the region to itself through a reference, first by copy and then by move. An
    // operator that dropped the old rectangles before reading the source would leave it empty.
    Region& alias = assigned;
    assigned = alias;
    EXPECT_EQ(assigned, original);
    assigned = std::move(alias);
    EXPECT_EQ(assigned, original);
}

// CombineRgn's result codes, including results that pixman must merge back into one rectangle.
TEST(Region, CombineGivesThePlatformResultCodes)
{
    const Region square{Rect{0, 0, 10, 10}};
    const Region right{Rect{5, 0, 15, 10}};      // overlaps the right half
    const Region below{Rect{0, 10, 10, 20}};     // shares the bottom edge
    const Region inner{Rect{3, 3, 6, 6}};
    const Region away{Rect{50, 50, 60, 60}};
    const Region none;
    struct Case {
        const char* name;
        // Operands are held by reference, so they must outlive the table; the named regions above
        // do.
        const Region& a;
        const Region& b;
        CombineMode mode;
        Complexity code;
        Rect bounds;
    };
    // In "xor overlap" columns 5 to 9 cancel out, leaving 0 to 4 and 10 to 14: two rectangles,
    // hence Complex. In "xor stacked" no pixel is shared, so the result equals the union.
    const Case cases[] = {
        {"and disjoint", square, away, CombineMode::And, Complexity::Null, {}},
        {"and overlap", square, right, CombineMode::And, Complexity::Simple, {5, 0, 10, 10}},
        {"and empty", square, none, CombineMode::And, Complexity::Null, {}},
        {"or side by side", square, right, CombineMode::Or, Complexity::Simple, {0, 0, 15, 10}},
        {"or stacked", square, below, CombineMode::Or, Complexity::Simple, {0, 0, 10, 20}},
        {"or apart", square, away, CombineMode::Or, Complexity::Complex, {0, 0, 60, 60}},
        {"or empty", none, square, CombineMode::Or, Complexity::Simple, {0, 0, 10, 10}},
        {"diff self", square, square, CombineMode::Diff, Complexity::Null, {}},
        {"diff hole", square, inner, CombineMode::Diff, Complexity::Complex, {0, 0, 10, 10}},
        {"diff half", square, right, CombineMode::Diff, Complexity::Simple, {0, 0, 5, 10}},
        {"xor self", square, square, CombineMode::Xor, Complexity::Null, {}},
        {"xor overlap", square, right, CombineMode::Xor, Complexity::Complex, {0, 0, 15, 10}},
        {"xor stacked", square, below, CombineMode::Xor, Complexity::Simple, {0, 0, 10, 20}},
        {"copy ignores b", inner, away, CombineMode::Copy, Complexity::Simple, {3, 3, 6, 6}},
        {"copy empty", none, away, CombineMode::Copy, Complexity::Null, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Holds a pixel far from the operands; were it not overwritten, the bounds would reach to
        // 101.
        Region result{Rect{100, 100, 101, 101}};
        EXPECT_EQ(result.combine(c.a, c.b, c.mode), c.code);
        EXPECT_EQ(result.complexity(), c.code);
        EXPECT_EQ(result.bounds(), c.bounds);
        EXPECT_TRUE(result.wellFormed());
    }
}

TEST(Region, CombineWithItselfAsOperand)
{
    const Region shape = rects({{0, 0, 10, 10}, {12, 0, 20, 4}});
    const Region other{Rect{5, 2, 15, 8}};
    const CombineMode modes[] = {CombineMode::And, CombineMode::Or, CombineMode::Xor, CombineMode::Diff, CombineMode::Copy};
    for (CombineMode mode : modes) {
        SCOPED_TRACE(static_cast<int>(mode));
        Region expected;
        expected.combine(shape, other, mode);

        Region asA = shape;
        asA.combine(asA, other, mode);
        EXPECT_EQ(asA, expected);

        // Diff and Copy depend on the operand order, so the swapped call needs its own expected
        // value.
        Region expectedReversed;
        expectedReversed.combine(other, shape, mode);
        Region asB = shape;
        asB.combine(other, asB, mode);
        EXPECT_EQ(asB, expectedReversed);

        Region both = shape;
        // Destination and both operands are one object: Xor and Diff must end empty, the other
        // modes must give shape back.
        both.combine(both, both, mode);
        Region expectedSelf;
        expectedSelf.combine(shape, shape, mode);
        EXPECT_EQ(both, expectedSelf);
    }
}

TEST(Region, ErrorStateSpreadsUntilReplaced)
{
    const POINT triangle[] = {{0, 0}, {10, 0}, {0, 10}};
    // Claims 4 points where the array has 3, which makes polyPolygonRegion() return a region in
    // the error state.
    const int tooMany[] = {4};
    Region failed = polyPolygonRegion(triangle, tooMany, FillMode::Alternate);
    ASSERT_EQ(failed.complexity(), Complexity::Error);
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_TRUE(failed.wellFormed());
    EXPECT_NE(failed, Region{}); // an error is not an empty region

    const Region square{Rect{0, 0, 10, 10}};
    Region r;
    EXPECT_EQ(r.combine(square, failed, CombineMode::Or), Complexity::Error);
    EXPECT_EQ(r.combine(failed, square, CombineMode::Diff), Complexity::Error);
    EXPECT_EQ(r.combine(failed, square, CombineMode::Copy), Complexity::Error);
    // Copy takes its result from the first operand alone, so the failed second one does not
    // matter. r held Error from the call before, and a good result has to clear it.
    EXPECT_EQ(r.combine(square, failed, CombineMode::Copy), Complexity::Simple);
    EXPECT_EQ(r.combine(square, square, static_cast<CombineMode>(9)), Complexity::Error);
    Region copy = failed;
    EXPECT_EQ(copy.complexity(), Complexity::Error);
    // offset() keeps the error, while setRect() and setEmpty() below replace the whole state and
    // clear it.
    EXPECT_EQ(copy.offset(3, 3), Complexity::Error);
    copy.setRect({0, 0, 1, 1});
    EXPECT_EQ(copy.complexity(), Complexity::Simple);
    failed.setEmpty();
    EXPECT_EQ(failed, Region{});
}

TEST(Region, OffsetMovesAndCutsAtTheCoordinateLimit)
{
    Region r = rects({{0, 0, 10, 10}, {20, 5, 30, 15}});
    EXPECT_EQ(r.offset(-7, 3), Complexity::Complex);
    EXPECT_EQ(r, rects({{-7, 3, 3, 13}, {13, 8, 23, 18}}));
    r.offset(7, -3);
    EXPECT_EQ(r, rects({{0, 0, 10, 10}, {20, 5, 30, 15}}));

    Region wide{Rect{-kCoordLimit, 0, kCoordLimit, 10}};
    EXPECT_EQ(wide.offset(kCoordLimit / 2, 0), Complexity::Simple);
    // The right edge would pass the limit and is cut there, while the left moves freely. The
    // expected left edge relies on an even kCoordLimit: with 7, -7 + 3 is -4 but -7 / 2 is -3.
    EXPECT_EQ(wide.bounds(), (Rect{-kCoordLimit / 2, 0, kCoordLimit, 10}));
    EXPECT_TRUE(wide.wellFormed());

    Region gone{Rect{0, 0, 10, 10}};
    // Plain int addition would overflow here, as 10 + INT_MAX does not fit. The shape has to end
    // up wholly past the limit and so empty.
    EXPECT_EQ(gone.offset(INT_MAX, INT_MIN), Complexity::Null);
    EXPECT_EQ(gone, Region{});
}

TEST(Region, PointsAndRectanglesAreTestedHalfOpen)
{
    // A square with a hole: the hole tells "intersects" from "intersects the bounds".
    const Region ring = Region{Rect{0, 0, 10, 10}} - Region{Rect{3, 3, 7, 7}};
    struct PointCase {
        int x, y;
        bool in;
    };
    // Left and top edges belong to a shape, right and bottom do not: 9 is in, 10 is out. For the
    // hole this turns round, so 3 and 6 are out while 7 is in.
    const PointCase points[] = {{0, 0, true}, {9, 9, true}, {10, 5, false}, {5, 10, false}, {-1, 0, false},
        {3, 3, false}, {6, 6, false}, {7, 7, true}, {2, 5, true}};
    for (const PointCase& p : points)
        EXPECT_EQ(ring.contains(p.x, p.y), p.in) << p.x << ',' << p.y;

    struct RectCase {
        Rect r;
        bool in;
    };
    const RectCase probes[] = {
        {{9, 9, 20, 20}, true},
        {{10, 0, 20, 10}, false},  // touches the right edge only
        {{0, 10, 10, 20}, false},  // touches the bottom edge only
        {{20, 20, 9, 9}, true},    // corners given the other way round
        {{4, 4, 6, 6}, false},     // inside the hole
        {{4, 4, 8, 6}, true},      // reaches out of the hole
        {{5, 5, 5, 9}, false},     // no pixels
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, true},
    };
    for (const RectCase& p : probes)
        EXPECT_EQ(ring.intersects(p.r), p.in) << p.r.left << ',' << p.r.top << ',' << p.r.right << ',' << p.r.bottom;
}

TEST(Region, IntersectWithRectangle)
{
    Region r = rects({{0, 0, 10, 10}, {20, 0, 30, 10}});
    // The corners sort to {5, 5, 25, 20}, which trims the first square to columns 5 to 9, the
    // second to 20 to 24, and both to rows 5 to 9.
    EXPECT_EQ(r.intersect(Rect{25, 20, 5, 5}), Complexity::Complex);
    EXPECT_EQ(r, rects({{5, 5, 10, 10}, {20, 5, 25, 10}}));
    EXPECT_EQ(r.intersect(Rect{0, 0, 0, 100}), Complexity::Null);
    EXPECT_EQ(r, Region{});
}

} // namespace
} // namespace plt::gdi
