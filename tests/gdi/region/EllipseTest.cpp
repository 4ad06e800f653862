/*
 * Checks ellipse and round rectangle regions, and the span generators for the same shapes, against
 * an exact model. The model decides in 64-bit integers whether a pixel's centre lies in the shape;
 * PixelGrid turns its answers and the computed region into grids that are compared over a window a
 * little larger than the box. A golden picture, mirror images and equalities between calls add
 * checks that do not need the model. For boxes at the ends of the int range, form, bounds and
 * single pixels are checked instead. The span tests compare recorded spans with the region cut to
 * the same clip.
 */
#include "platform/gdi/region/ScanConvert.h"
#include "platform/gdi/region/ShapeRegions.h"
#include "tests/gdi/region/PixelGrid.h"
#include "tests/gdi/region/SpanRecorder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace plt::gdi {
namespace {

using test::PixelGrid;
using i64 = std::int64_t;

// The rule of ScanConvert.h pixel by pixel, in doubled coordinates about the box centre.
bool centreInEllipse(const Rect& box, int x, int y)
{
    // Doubling keeps the centres whole: pixel x has its centre at 2x + 1 and the box has its own
    // at 2 * left + w. In a 10 by 10 box, pixel (3, 0) gives -3 and -9, and 9 + 81 is within 100;
    // pixel (2, 0) gives 25 + 81 and is out. The products grow with the fourth power of the size,
    // so the model suits only boxes of moderate size.
    const i64 w = box.width(), h = box.height();
    const i64 cx = 2 * i64(x) + 1 - (2 * i64(box.left) + w);
    const i64 cy = 2 * i64(y) + 1 - (2 * i64(box.top) + h);
    return cx * cx * h * h + cy * cy * w * w <= w * w * h * h;
}

// The margin of two pixels makes anything painted just outside the box show up as a difference.
Rect windowAround(const Rect& box) { return {box.left - 2, box.top - 2, box.right + 2, box.bottom + 2}; }

TEST(Ellipse, TenByTenCircle)
{
    const Region circle = ellipticRegion({0, 0, 10, 10});
    EXPECT_EQ(circle.bounds(), (Rect{0, 0, 10, 10}));
    EXPECT_EQ(PixelGrid::of(circle, {0, 0, 10, 10}).picture(),
        "\n...####..."
        "\n.########."
        "\n.########."
        "\n##########"
        "\n##########"
        "\n##########"
        "\n##########"
        "\n.########."
        "\n.########."
        "\n...####...");
}

TEST(Ellipse, EverySmallSizeFollowsTheCentreRule)
{
    for (int w = 1; w <= 24; ++w) {
        for (int h = 1; h <= 24; ++h) {
            SCOPED_TRACE(testing::Message() << w << " x " << h);
            const Rect box{-3, 5, -3 + w, 5 + h};
            const Region e = ellipticRegion(box);
            ASSERT_TRUE(e.wellFormed());
            const Rect window = windowAround(box);
            const PixelGrid expected = PixelGrid::where(window,
                [&](int x, int y) { return box.contains(x, y) && centreInEllipse(box, x, y); });
            ASSERT_EQ(PixelGrid::of(e, window), expected) << PixelGrid::of(e, window);
        }
    }
}

// Large ellipses check the row bound where floating point could be off by one, and the
// symmetry that the platform's effects rely on when they centre circles on a point.
TEST(Ellipse, LargeEllipsesAreExactAndSymmetric)
{
    const Rect boxes[] = {{0, 0, 1999, 1001}, {-700, -300, 700, 300}, {5, 5, 6, 1500}, {0, 0, 2048, 2}};
    for (const Rect& box : boxes) {
        SCOPED_TRACE(testing::Message() << box.width() << " x " << box.height());
        const Region e = ellipticRegion(box);
        ASSERT_TRUE(e.wellFormed());
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                ASSERT_EQ(e.contains(x, y), centreInEllipse(box, x, y)) << x << ',' << y;
        // The loop above looked only inside the box, so the bounds have to show that nothing lies
        // beyond it.
        const Rect b = e.bounds();
        EXPECT_GE(b.left, box.left);
        EXPECT_GE(b.top, box.top);
        EXPECT_LE(b.right, box.right);
        EXPECT_LE(b.bottom, box.bottom);
        for (const Region::Box& r : e.rects()) {
            // Mirror images of every rectangle about both axes of the box are in the ellipse.
            const int mx1 = box.left + box.right - r.x2, mx2 = box.left + box.right - r.x1;
            const int my1 = box.top + box.bottom - r.y2, my2 = box.top + box.bottom - r.y1;
            // In half-open ranges the mirrored ends swap: in a box from 0 to 1999, columns 10 to
            // 20 become 1979 to 1989. Subtracting the ellipse must leave nothing of either image.
            Region mirrored = Region::fromRects(std::vector<Rect>{{mx1, r.y1, mx2, r.y2}, {r.x1, my1, r.x2, my2}});
            EXPECT_TRUE((mirrored - e).isEmpty());
        }
    }
}

TEST(Ellipse, DegenerateAndExtremeBoxes)
{
    EXPECT_EQ(ellipticRegion({0, 0, 0, 10}).complexity(), Complexity::Null);
    EXPECT_EQ(ellipticRegion({3, 3, 9, 3}).complexity(), Complexity::Null);
    EXPECT_EQ(ellipticRegion({10, 10, 0, 0}), ellipticRegion({0, 0, 10, 10}));
    // With a width of 1 the horizontal distance is 0 and the vertical one stays below the height,
    // so all seven pixels qualify.
    EXPECT_EQ(ellipticRegion({4, 0, 5, 7}), Region(Rect{4, 0, 5, 7})); // one column is a line
    EXPECT_EQ(ellipticRegion({0, 4, 9, 5}), Region(Rect{0, 4, 9, 5}));

    // Boxes beyond the raster window give the part inside it, whole and well formed.
    const Rect extreme[] = {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-kCoordLimit, 0, kCoordLimit, 9},
        {INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX}};
    for (const Rect& box : extreme) {
        const Region e = ellipticRegion(box);
        EXPECT_TRUE(e.wellFormed());
        EXPECT_NE(e.complexity(), Complexity::Error);
        const Rect b = e.bounds();
        // A box may miss the raster window altogether, so empty bounds pass too.
        EXPECT_TRUE(b.empty() || b.intersect(kRasterWindow) == b);
    }
    // Row 4 is the middle one of nine and its vertical distance is 0, so it has to run through the
    // full width, up to column kRasterLimit - 1.
    const Region flat = ellipticRegion({-kCoordLimit, 0, kCoordLimit, 9});
    EXPECT_TRUE(flat.contains(0, 4));
    EXPECT_TRUE(flat.contains(kRasterLimit - 1, 4));
}

// Pixels of the model for a round rectangle: inside the box, and inside the corner ellipse
// wherever the centre lies in a corner's quarter of it.
bool centreInRoundRect(const Rect& box, i64 cornerWidth, i64 cornerHeight, int x, int y)
{
    if (!box.contains(x, y))
        return false;
    // The sign of a corner size is dropped and the size is limited to the box, so 40 in a box 20
    // wide acts as 20, which makes the two corner arcs meet.
    const i64 cw = std::min<i64>(std::abs(cornerWidth), box.width());
    const i64 ch = std::min<i64>(std::abs(cornerHeight), box.height());
    const i64 px = 2 * i64(x) + 1, py = 2 * i64(y) + 1;
    // The doubled distance to the centre of the nearest corner ellipse; it stays 0 between the
    // corners.
    i64 dx = 0, dy = 0;
    if (px < 2 * i64(box.left) + cw)
        dx = px - (2 * i64(box.left) + cw);
    else if (px > 2 * i64(box.right) - cw)
        dx = px - (2 * i64(box.right) - cw);
    if (py < 2 * i64(box.top) + ch)
        dy = py - (2 * i64(box.top) + ch);
    else if (py > 2 * i64(box.bottom) - ch)
        dy = py - (2 * i64(box.bottom) - ch);
    // A zero in one direction puts the pixel in the straight bands, where the box alone decides. A
    // corner size of 0 ends here as well.
    if (dx == 0 || dy == 0)
        return true;
    return dx * dx * ch * ch + dy * dy * cw * cw <= cw * cw * ch * ch;
}

TEST(RoundRect, FollowsTheCentreRule)
{
    const Rect boxes[] = {{0, 0, 20, 12}, {-5, 3, 6, 20}, {0, 0, 7, 7}, {2, 2, 3, 30}};
    const int corners[] = {-9, 0, 1, 2, 3, 6, 7, 11, 40};
    for (const Rect& box : boxes)
        for (int cw : corners)
            for (int ch : corners) {
                SCOPED_TRACE(testing::Message() << box.width() << " x " << box.height() << " corner " << cw << " x " << ch);
                const Region rr = roundRectRegion(box, cw, ch);
                ASSERT_TRUE(rr.wellFormed());
                const Rect window = windowAround(box);
                const PixelGrid expected = PixelGrid::where(window,
                    [&](int x, int y) { return centreInRoundRect(box, cw, ch, x, y); });
                ASSERT_EQ(PixelGrid::of(rr, window), expected) << PixelGrid::of(rr, window);
            }
}

TEST(RoundRect, LimitCases)
{
    const Rect boxes[] = {{0, 0, 10, 10}, {0, 0, 31, 8}, {-4, -9, 3, 40}};
    for (const Rect& box : boxes) {
        SCOPED_TRACE(testing::Message() << box.width() << " x " << box.height());
        const Region ellipse = ellipticRegion(box);
        EXPECT_EQ(roundRectRegion(box, box.width(), box.height()), ellipse);
        EXPECT_EQ(roundRectRegion(box, 1000, INT_MAX), ellipse);
        // INT_MIN has no positive counterpart in int, so dropping the sign must not overflow.
        EXPECT_EQ(roundRectRegion(box, INT_MIN, INT_MIN), ellipse);
        EXPECT_EQ(roundRectRegion(box, 0, 0), Region(box));
        EXPECT_EQ(roundRectRegion(box, 0, 8), Region(box));
        EXPECT_EQ(roundRectRegion(box, -6, -4), roundRectRegion(box, 6, 4));
    }
    EXPECT_EQ(roundRectRegion({10, 10, 0, 0}, 4, 4), roundRectRegion({0, 0, 10, 10}, 4, 4));
    EXPECT_EQ(roundRectRegion({0, 0, 0, 10}, 4, 4).complexity(), Complexity::Null);
    const Region huge = roundRectRegion({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 100, 100);
    EXPECT_TRUE(huge.wellFormed());
    EXPECT_EQ(huge.bounds(), kRasterWindow); // the corners lie outside the raster window
}

// What a fill paints through the span generator, cut to a clip, is the region cut to it.
TEST(EllipseSpans, ClippedSpansAreTheClippedRegion)
{
    const Rect box{-20, -10, 41, 30};
    // A part of the shape, a single row wider than the box, the box's last column, an area off the
    // shape, and one that contains it whole.
    const Rect clips[] = {{0, 0, 15, 15}, {-100, 5, 100, 6}, {40, -10, 41, 30}, {50, 50, 60, 60}, {-25, -15, 45, 35}};
    for (const Rect& clip : clips) {
        SCOPED_TRACE(testing::Message() << clip.left << ',' << clip.top << ',' << clip.right << ',' << clip.bottom);
        test::SpanRecorder ellipse;
        scanEllipse(box, clip, ellipse);
        Region expected = ellipticRegion(box);
        expected.intersect(clip);
        EXPECT_EQ(ellipse.region(), expected);

        test::SpanRecorder roundRect;
        scanRoundRect(box, 17, 9, clip, roundRect);
        Region expectedRound = roundRectRegion(box, 17, 9);
        expectedRound.intersect(clip);
        EXPECT_EQ(roundRect.region(), expectedRound);
    }
}

} // namespace
} // namespace plt::gdi
