// Every drawing call keeps to the clip; regions painted, framed and inverted; bad input.
#include "DrawFixture.h"

#include <algorithm>
#include <climits>

using namespace drawtest;

namespace {

using DrawClipTest = DrawTestOnEveryDisplay;

// Each call draws black over the whole white bitmap as far as the clip lets it: afterwards
// every black pixel lies in the clip region, and each call drew something.
TEST_P(DrawClipTest, EveryCallKeepsInsideAComplexClip)
{
    Canvas c(60, 50);
    HRGN clip = CreateEllipticRgn(4, 3, 56, 47);
    HRGN hole = CreateRectRgn(20, 15, 40, 25);
    // The destination is also a source: the ellipse loses the hole, leaving a ring-like clip with
    // both curved and straight edges.
    CombineRgn(clip, clip, hole, RGN_DIFF);
    HRGN everything = CreateRectRgn(-10, -10, 70, 70);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    HPEN wide = CreatePen(PS_SOLID, 7, RGB(0, 0, 0));
    HPEN dashed = CreatePen(PS_DASHDOTDOT, 0, RGB(0, 0, 0));
    // The old brush is kept because black must be out of the DC before it can be deleted at the
    // end.
    HGDIOBJ oldBrush = SelectObject(c.dc, black);
    SetBkColor(c.dc, RGB(0, 0, 0)); // gaps of styled pens drawn black too
    const POINT zigzag[] = {{-30, -30}, {90, 10}, {-5, 25}, {70, 40}, {0, 80}, {30, -100}};
    const POINT twoBoxes[] = {{-5, -5}, {30, -5}, {30, 60}, {-5, 60}, {28, -5}, {70, -5}, {70, 60}, {28, 60}};
    const int twoCounts[] = {4, 4};
    const RECT big{-20, -20, 100, 100};

    // The lambdas hold references to the locals above and run in the loop below, so every object
    // must stay alive until that loop is done.
    const std::vector<std::pair<const char*, std::function<void()>>> draws = {
        {"LineTo", [&] {
             // Each line drops 20 rows over 140 columns. Starting from y = -60 to 109, they sweep
             // the whole bitmap and cross each of its edges.
             for (int y = -60; y < 110; y += 1) {
                 MoveTo(c.dc, -40, y);
                 LineTo(c.dc, 100, y + 20);
             }
         }},
        {"Polyline wide", [&] {
             // The pen is put back after drawing so that later entries in the list use the default
             // pen again.
             HGDIOBJ old = SelectObject(c.dc, wide);
             Polyline(c.dc, zigzag, 6);
             SelectObject(c.dc, old);
         }},
        {"Polyline dashed", [&] {
             HGDIOBJ old = SelectObject(c.dc, dashed);
             Polyline(c.dc, zigzag, 6);
             SelectObject(c.dc, old);
         }},
        {"Polygon", [&] { Polygon(c.dc, zigzag, 6); }},
        {"PolyPolygon", [&] { PolyPolygon(c.dc, twoBoxes, twoCounts, 2); }},
        {"Rectangle", [&] { Rectangle(c.dc, -10, -10, 80, 80); }},
        {"RoundRect", [&] { RoundRect(c.dc, -3, -3, 63, 53, 30, 30); }},
        {"Ellipse", [&] { Ellipse(c.dc, -20, -20, 80, 70); }},
        {"Arc wide", [&] {
             HGDIOBJ old = SelectObject(c.dc, wide);
             // The boxes shrink from 120x110 at i = 0 to 12x2 at i = 54, so the wide arcs cross
             // the clip edge and the hole at many places.
             for (int i = 0; i < 60; i += 6)
                 Arc(c.dc, i - 30, i - 30, 90 - i, 80 - i, 60, 0, 0, 50);
             SelectObject(c.dc, old);
         }},
        {"Chord", [&] { Chord(c.dc, -30, -30, 90, 80, 100, 25, -10, 25); }},
        {"Pie", [&] { Pie(c.dc, -30, -30, 90, 80, 0, 0, 0, 50); }},
        {"FillRect", [&] { FillRect(c.dc, &big, black); }},
        {"FrameRect", [&] {
             // One-pixel frames nest inward to fill the bitmap; from i = 25 on the rectangle is
             // empty or inverted.
             for (int i = 0; i < 30; ++i) {
                 const RECT r{i, i, 60 - i, 50 - i};
                 FrameRect(c.dc, &r, black);
             }
         }},
        {"InvertRect", [&] { InvertRect(c.dc, &big); }},
        {"FillRgn", [&] { FillRgn(c.dc, everything, black); }},
        {"FrameRgn", [&] { FrameRgn(c.dc, everything, black, 40, 40); }},
        {"PaintRgn", [&] { PaintRgn(c.dc, everything); }},
        {"InvertRgn", [&] { InvertRgn(c.dc, everything); }},
        {"FloodFill", [&] { EXPECT_TRUE(ExtFloodFill(c.dc, 10, 25, RGB(255, 255, 255), FLOODFILLSURFACE)); }},
    };
    for (const auto& [name, draw] : draws) {
        SCOPED_TRACE(name);
        SelectClipRgn(c.dc, 0);
        c.clear();
        // COMPLEXREGION confirms that the clip is not a plain rectangle, which would be a weaker
        // test.
        ASSERT_EQ(SelectClipRgn(c.dc, clip), COMPLEXREGION);
        draw();
        // The clip has to go before reading, since GetPixel gives CLR_INVALID outside it and a
        // stray black pixel would be missed.
        SelectClipRgn(c.dc, 0);
        int drawn = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 60; ++x) {
                const bool isBlack = GetPixel(c.dc, x, y) == RGB(0, 0, 0);
                drawn += isBlack;
                if (isBlack) {
                    ASSERT_TRUE(PtInRegion(clip, x, y)) << x << "," << y << c.picture();
                }
            }
        // Without this, a call that drew nothing would pass the clip check.
        EXPECT_GT(drawn, 100) << c.picture();
    }
    SelectObject(c.dc, oldBrush);
    // Deleting them all by hand matters because TearDown expects no live objects.
    for (HGDIOBJ h : {HGDIOBJ(clip), HGDIOBJ(hole), HGDIOBJ(everything), HGDIOBJ(black), HGDIOBJ(wide), HGDIOBJ(dashed)})
        DeleteObject(h);
}

// Runs the whole list once on a true colour display and once on a 256-colour palette one.
INSTANTIATE_TEST_SUITE_P(Displays, DrawClipTest, ::testing::Values(DisplayKind::TrueColor, DisplayKind::Palette256));

using RegionPaintTest = DrawTest;

TEST_F(RegionPaintTest, FrameRgnDrawsTheBorderOfTheGivenWidthAndHeight)
{
    Canvas c(14, 10);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    HRGN r = CreateRectRgn(1, 1, 13, 9);
    HRGN notch = CreateRectRgn(5, 1, 9, 4);
    CombineRgn(r, r, notch, RGN_DIFF);
    // Vertical edges get 2 pixels and horizontal ones 1. The arms beside the notch are 4 wide, so
    // 2 from each side fills them. The row under the notch is black because it borders the notch,
    // and below it only columns 1-2 and 11-12 remain until the bottom edge.
    EXPECT_TRUE(FrameRgn(c.dc, r, black, 2, 1));
    EXPECT_EQ(c.picture(), rows({
                               "..............",
                               ".XXXX....XXXX.",
                               ".XXXX....XXXX.",
                               ".XXXX....XXXX.",
                               ".XXXXXXXXXXXX.",
                               ".XX........XX.",
                               ".XX........XX.",
                               ".XX........XX.",
                               ".XXXXXXXXXXXX.",
                               "..............",
                           }));
    EXPECT_FALSE(FrameRgn(c.dc, 0, black, 1, 1));
    EXPECT_FALSE(FrameRgn(c.dc, r, 0, 1, 1));
    DeleteObject(r);
    DeleteObject(notch);
    DeleteObject(black);
}

TEST_F(RegionPaintTest, RegionCallsRefuseBadHandles)
{
    Canvas c(4, 4);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    HRGN r = CreateRectRgn(0, 0, 2, 2);
    EXPECT_FALSE(FillRgn(c.dc, 0, black));
    EXPECT_FALSE(FillRgn(c.dc, r, 0));
    EXPECT_FALSE(FillRgn(0, r, black));
    EXPECT_FALSE(FillRgn(c.dc, black, black)) << "a brush is not a region";
    EXPECT_FALSE(PaintRgn(c.dc, 0));
    EXPECT_FALSE(InvertRgn(c.dc, 0));
    const RECT rect{0, 0, 2, 2};
    EXPECT_EQ(FillRect(c.dc, &rect, 0), 0);
    EXPECT_EQ(FillRect(c.dc, nullptr, black), 0);
    // Here a region stands where a brush is expected, so the handle's kind is checked in this
    // direction as well.
    EXPECT_EQ(FrameRect(c.dc, &rect, r), 0);
    InvertRect(0, &rect);
    InvertRect(c.dc, nullptr);
    // InvertRect returns nothing, so the untouched canvas is the only sign that its bad calls were
    // refused. The same check covers every refused call above.
    EXPECT_EQ(c.notWhite().size(), 0u);
    EXPECT_TRUE(InvertRgn(c.dc, r));
    EXPECT_TRUE(InvertRgn(c.dc, r));
    EXPECT_EQ(c.notWhite().size(), 0u) << "inverting twice restores";
    DeleteObject(r);
    DeleteObject(black);
}

// A region holds logical coordinates: under any mapping, painting it covers what FillRect
// covers for its rectangles, and FrameRgn's width and height are logical lengths too.
TEST_F(RegionPaintTest, RegionCallsMapTheirCoordinatesLikeEveryShape)
{
    struct Mapping {
        const char* name;
        int mode;
        POINT windowOrg, viewportOrg;
        SIZE windowExt, viewportExt;
    };
    // In the second mapping x is (x - 2) * 3/2 + 4 and y is (y + 1) * 2/3 + 3. The edge shared by
    // the two rectangles, y = 10, lands at 10.33, so it must round the same way for both. In the
    // third, x becomes 60 - 2x, which swaps left and right.
    const Mapping mappings[] = {
        {"moved origins", MM_TEXT, {-7, 4}, {3, 2}, {1, 1}, {1, 1}},
        {"scaled by 3/2 and 2/3", MM_ANISOTROPIC, {2, -1}, {4, 3}, {20, 30}, {30, 20}},
        {"both axes flipped", MM_ANISOTROPIC, {0, 0}, {60, 44}, {10, 10}, {-20, -15}},
    };
    // Two rectangles that touch: their shared edge must not open a gap or a seam.
    const RECT parts[] = {{2, 2, 14, 10}, {8, 10, 22, 18}};
    for (const Mapping& m : mappings) {
        SCOPED_TRACE(m.name);
        // Applied to each new canvas, so all of them share one mapping. The extents are set only
        // outside MM_TEXT, where they are fixed; the {1, 1} entries in the table go unused.
        auto mapped = [&](Canvas& c) {
            SetMapMode(c.dc, m.mode);
            SetWindowOrg(c.dc, m.windowOrg.x, m.windowOrg.y);
            SetViewportOrg(c.dc, m.viewportOrg.x, m.viewportOrg.y);
            if (m.mode != MM_TEXT) {
                SetWindowExt(c.dc, m.windowExt.cx, m.windowExt.cy);
                SetViewportExt(c.dc, m.viewportExt.cx, m.viewportExt.cy);
            }
        };
        HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
        HRGN region = CreateRectRgnIndirect(&parts[0]);
        HRGN second = CreateRectRgnIndirect(&parts[1]);
        // The union keeps logical coordinates and is never changed again, so the same handle
        // serves every canvas of this mapping.
        CombineRgn(region, region, second, RGN_OR);

        Canvas byRects(70, 50);
        mapped(byRects);
        for (const RECT& r : parts)
            FillRect(byRects.dc, &r, black);
        const PixelSet expected = byRects.of(RGB(0, 0, 0));
        // Guards against a mapping that puts the shape off the canvas, where comparing empty sets
        // would prove nothing.
        ASSERT_FALSE(expected.empty());

        Canvas filled(70, 50);
        mapped(filled);
        EXPECT_TRUE(FillRgn(filled.dc, region, black));
        EXPECT_EQ(filled.of(RGB(0, 0, 0)), expected) << filled.picture() << byRects.picture();

        Canvas painted(70, 50);
        mapped(painted);
        {
            // PaintRgn takes the brush selected in the DC, unlike FillRgn, which is handed one.
            Selected brush(painted.dc, CreateSolidBrush(RGB(0, 0, 0)));
            EXPECT_TRUE(PaintRgn(painted.dc, region));
        }
        EXPECT_EQ(painted.of(RGB(0, 0, 0)), expected);

        Canvas inverted(70, 50);
        mapped(inverted);
        // The canvas starts white, so inverted pixels are black and can be compared with the same
        // set.
        EXPECT_TRUE(InvertRgn(inverted.dc, region));
        EXPECT_EQ(inverted.of(RGB(0, 0, 0)), expected);

        // A frame as wide as the whole region covers all of it; one logical unit wide, it
        // covers each edge pixel of the region's device form and leaves inner pixels.
        Canvas framed(70, 50);
        mapped(framed);
        // The union spans 20 by 16 logical units, so a frame of 30 leaves no inside.
        EXPECT_TRUE(FrameRgn(framed.dc, region, black, 30, 30));
        EXPECT_EQ(framed.of(RGB(0, 0, 0)), expected);
        Canvas thin(70, 50);
        mapped(thin);
        EXPECT_TRUE(FrameRgn(thin.dc, region, black, 1, 1));
        const PixelSet edge = thin.of(RGB(0, 0, 0));
        EXPECT_FALSE(edge.empty());
        EXPECT_LT(edge.size(), expected.size());
        // std::includes needs sorted ranges, which std::set provides. The thin frame may not stray
        // outside the filled shape.
        EXPECT_TRUE(std::includes(expected.begin(), expected.end(), edge.begin(), edge.end()));
        // Pairs sort by x and then y, so the first is the topmost pixel of the leftmost column.
        const Pixel leftmost = *expected.begin(); // on the region's edge
        EXPECT_TRUE(edge.count(leftmost)) << thin.picture();

        for (HGDIOBJ o : {HGDIOBJ(black), HGDIOBJ(region), HGDIOBJ(second)})
            DeleteObject(o);
    }
}

// Nothing crashes, nothing lands outside the clip rectangle, and calls that the platform
// refuses return FALSE.
TEST_F(RegionPaintTest, BadInputDrawsNothingOutsideAndNeverCrashes)
{
    Canvas c(40, 30);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    Selected brush(c.dc, CreateSolidBrush(RGB(0, 0, 0)));
    // Drawing is allowed for x 5 to 34 and y 5 to 24; the band around that is what the last loop
    // inspects.
    IntersectClipRect(c.dc, 5, 5, 35, 25);
    const int big = INT_MAX, small = INT_MIN;
    std::vector<POINT> many(100000);
    // Scatters the points over x -180 to 219 and y -135 to 164, far past every side of the 40x30
    // canvas, with a great many crossing edges.
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i] = {int((i * 7919) % 400) - 180, int((i * 104729) % 300) - 135};
    const POINT huge[] = {{small, small}, {big, 3}, {20, big}, {-32767, 32767}};
    const POINT one[] = {{10, 10}};

    EXPECT_FALSE(Polygon(c.dc, one, 1));
    EXPECT_FALSE(Polygon(c.dc, one, 0));
    EXPECT_FALSE(Polygon(c.dc, nullptr, 3));
    EXPECT_FALSE(Polygon(c.dc, one, -4));
    // The second polygon has a single point, which makes the whole call fail although the first
    // has three.
    const int badCounts[] = {3, 1};
    EXPECT_FALSE(PolyPolygon(c.dc, huge, badCounts, 2));
    EXPECT_FALSE(PolyPolygon(c.dc, huge, badCounts, 0));
    EXPECT_FALSE(Rectangle(0, 0, 0, 10, 10));

    EXPECT_TRUE(Polygon(c.dc, many.data(), int(many.size())));
    EXPECT_TRUE(Polyline(c.dc, many.data(), int(many.size())));
    EXPECT_TRUE(Polygon(c.dc, huge, 4));
    EXPECT_TRUE(Polyline(c.dc, huge, 4));
    // The box is 2^32 - 1 units wide, more than an int can hold, so its size cannot be worked out
    // in int arithmetic.
    EXPECT_TRUE(Ellipse(c.dc, small, small, big, big));
    EXPECT_TRUE(Ellipse(c.dc, 10, 10, 10, 20)) << "an empty box draws nothing";
    EXPECT_TRUE(Ellipse(c.dc, 10, 10, 11, 30));
    EXPECT_TRUE(RoundRect(c.dc, -32767, -32767, 32767, 32767, big, small));
    // Both radial points are the same, so start and end angles coincide.
    EXPECT_TRUE(Pie(c.dc, small, small, big, big, 0, 0, 0, 0));
    EXPECT_TRUE(Chord(c.dc, 10, 10, 10, 10, 1, 2, 3, 4));
    // The box is given with right before left and bottom before top, which is accepted.
    EXPECT_TRUE(Arc(c.dc, 30, 20, 8, 6, big, small, small, big));
    {
        // At this width the pen's reach added to any coordinate above 0 can pass INT_MAX, so the
        // outline must be worked out in a wider type or limited first.
        Selected wide(c.dc, CreatePen(PS_SOLID, big, RGB(0, 0, 0)));
        EXPECT_TRUE(Rectangle(c.dc, 10, 10, 20, 20));
        MoveTo(c.dc, small, 0);
        EXPECT_TRUE(LineTo(c.dc, big, 10));
        EXPECT_TRUE(Arc(c.dc, 0, 0, 40, 30, 0, 0, 40, 0));
    }
    {
        // The pen is far wider than the 40x30 box it has to stay inside, leaving no interior.
        Selected inside(c.dc, CreatePen(PS_INSIDEFRAME, 1000, RGB(0, 0, 0)));
        EXPECT_TRUE(Ellipse(c.dc, 0, 0, 40, 30));
        EXPECT_TRUE(RoundRect(c.dc, 0, 0, 40, 30, 10, 10));
    }
    MoveTo(c.dc, small, small);
    EXPECT_TRUE(LineTo(c.dc, big, big));
    const RECT r{small, small, big, big};
    EXPECT_NE(FillRect(c.dc, &r, black), 0);
    EXPECT_NE(FrameRect(c.dc, &r, black), 0);
    HRGN rgn = CreateRectRgn(0, 0, 40, 30);
    // A negative frame height is accepted here, and the call still reports success.
    EXPECT_TRUE(FrameRgn(c.dc, rgn, black, big, small));
    EXPECT_FALSE(ExtFloodFill(c.dc, 1, 1, 0, FLOODFILLBORDER)) << "outside the clip";
    // 7 is neither FLOODFILLBORDER nor FLOODFILLSURFACE; the seed itself lies inside the clip, so
    // only the fill type can be refused.
    EXPECT_FALSE(ExtFloodFill(c.dc, 10, 10, 0, 7));

    // With the clip gone the outer band can be read. What was drawn inside the clip is not
    // compared with anything; the calls only have to return and keep within it.
    SelectClipRgn(c.dc, 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (x < 5 || x >= 35 || y < 5 || y >= 25) {
                ASSERT_EQ(GetPixel(c.dc, x, y), RGB(255, 255, 255)) << x << "," << y;
            }
    DeleteObject(rgn);
    DeleteObject(black);
}

} // namespace
