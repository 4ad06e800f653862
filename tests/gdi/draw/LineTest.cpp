// Lines: which pixels a line covers, its last point, pen styles, wide and null pens.
#include "DrawFixture.h"

using namespace drawtest;

namespace {

using LineTest = DrawTest;

// Draws with whatever pen, mapping and background mode are set on the DC, after wiping the canvas,
// so the result holds this line alone. Only pure black pixels are returned, so gaps filled with
// another background colour are not in the set. The ends are logical coordinates, while the
// returned pixels are device coordinates.
PixelSet drawLine(Canvas& c, POINT a, POINT b)
{
    c.clear();
    MoveTo(c.dc, a.x, a.y);
    LineTo(c.dc, b.x, b.y);
    return c.of(RGB(0, 0, 0));
}

// Every direction: one pixel per step of the longer axis, the first point in, the last out,
// and the same pixels drawn backwards once the two ends are swapped.
TEST_F(LineTest, ALineCoversItsFirstPointButNotItsLast)
{
    Canvas c(32, 32);
    const POINT centre{15, 15};
    const POINT ends[] = {{25, 15}, {5, 15}, {15, 25}, {15, 5}, {25, 25}, {5, 5}, {25, 5}, {5, 25}, {27, 19},
        {3, 11}, {18, 28}, {12, 2}, {26, 14}, {4, 20}, {16, 29}, {24, 21}};
    for (const POINT& e : ends) {
        SCOPED_TRACE(std::to_string(e.x) + "," + std::to_string(e.y));
        const PixelSet forward = drawLine(c, centre, e);
        // The longer axis sets the pixel count: from (15,15) to (27,19) the distances are 12 and
        // 4, so 12 pixels are expected.
        const int steps = std::max(std::abs(e.x - centre.x), std::abs(e.y - centre.y));
        EXPECT_EQ(int(forward.size()), steps);
        EXPECT_TRUE(forward.count({centre.x, centre.y}));
        EXPECT_FALSE(forward.count({e.x, e.y}));
        // LineTo moves the current position to the end point even though that pixel stays undrawn.
        // Reading the canvas in drawLine does not disturb it, because DevicePixels restores the
        // DC.
        EXPECT_EQ(GetCurrentPosition(c.dc), MAKELONG(WORD(e.x), WORD(e.y)));

        // The backward line holds e and lacks the centre, the opposite of the forward one.
        // Swapping those two pixels leaves sets that must match exactly, so ties have to round the
        // same way in both directions.
        PixelSet backward = drawLine(c, e, centre);
        backward.erase({e.x, e.y});
        backward.insert({centre.x, centre.y});
        PixelSet expected = forward;
        EXPECT_EQ(backward, expected) << "the same pixels either way round";
    }
    EXPECT_TRUE(drawLine(c, {4, 4}, {4, 4}).empty()) << "a line to its own start draws nothing";
}

TEST_F(LineTest, AShallowLineStepsAtTheHalfway)
{
    Canvas c(9, 4);
    // The slope is 3/8, so the ideal y for x = 0 to 7 is 0, 0.375, 0.75, 1.125, 1.5, 1.875, 2.25,
    // 2.625. Rounded these give rows 0,0,1,1,2,2,2,3: the tie at x = 4 goes down to row 2, and
    // (8,3) is left out as the last point.
    drawLine(c, {0, 0}, {8, 3});
    EXPECT_EQ(c.picture(), rows({
                               "XX.......",
                               "..XX.....",
                               "....XXX..",
                               ".......X.",
                           }));
}

TEST_F(LineTest, MoveToReturnsTheOldPositionAndPolylineLeavesItAlone)
{
    Canvas c(8, 8);
    // A new DC starts at (0,0), which packs to 0. The null DC below gives 0 as well, so the return
    // value alone does not tell the two apart.
    EXPECT_EQ(MoveTo(c.dc, 3, 4), 0u);
    POINT old{};
    EXPECT_TRUE(MoveToEx(c.dc, -2, 7, &old));
    EXPECT_EQ(old.x, 3);
    EXPECT_EQ(old.y, 4);
    // The position is packed with x in the low word and y in the high word, so -2 comes back as
    // 0xFFFE.
    EXPECT_EQ(MoveTo(c.dc, 1, 1), MAKELONG(WORD(-2), 7));
    const POINT pts[] = {{0, 0}, {5, 0}};
    Polyline(c.dc, pts, 2);
    EXPECT_EQ(GetCurrentPosition(c.dc), MAKELONG(1, 1));
    EXPECT_EQ(MoveTo(0, 1, 1), 0u);
    EXPECT_FALSE(LineTo(0, 1, 1));
    // A single point makes no segment, so it is refused like a null array.
    EXPECT_FALSE(Polyline(c.dc, pts, 1));
    EXPECT_FALSE(Polyline(c.dc, nullptr, 2));
}

// Dashes in the pen colour; gaps in the background colour (OPAQUE) or untouched (TRANSPARENT).
TEST_F(LineTest, StyledPensDrawTheirPatternAlongTheFigure)
{
    Canvas c(40, 3);
    struct Case {
        UINT style;
        const char* row;
    };
    // The line runs from x = 0 to 39 with the last point out, so 39 pixels are styled and the
    // final '.' is untouched. PS_DOT repeats every 6 pixels, three on and three off; the other
    // broken styles repeat every 24, PS_DASH being 18 on and 6 off.
    const Case cases[] = {
        {PS_DOT, "XXX---XXX---XXX---XXX---XXX---XXX---XXX."},
        {PS_DASH, "XXXXXXXXXXXXXXXXXX------XXXXXXXXXXXXXXX."},
        {PS_DASHDOT, "XXXXXXXXX------XXX------XXXXXXXXX------."},
        {PS_DASHDOTDOT, "XXXXXXXXX---XXX---XXX---XXXXXXXXX---XXX."},
        {PS_SOLID, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.row);
        Selected pen(c.dc, CreatePen(int(k.style), 1, RGB(0, 0, 0)));
        for (int mode : {OPAQUE, TRANSPARENT}) {
            c.clear();
            SetBkMode(c.dc, mode);
            // Blue is neither black nor white, so picture() shows an opaque gap as 'o' and a
            // transparent one as '.'.
            SetBkColor(c.dc, RGB(0, 0, 255));
            drawLine(c, {0, 1}, {39, 1});
            std::string want = k.row;
            for (char& ch : want)
                if (ch == '-')
                    ch = mode == OPAQUE ? 'o' : '.';
            EXPECT_EQ(c.picture(), std::string(40, '.') + "\n" + want + "\n" + std::string(40, '.') + "\n");
        }
    }
}

TEST_F(LineTest, TheStyleRunsOnAcrossTheCornersOfAPolyline)
{
    Canvas c(8, 8);
    Selected pen(c.dc, CreatePen(PS_DOT, 0, RGB(0, 0, 0)));
    SetBkMode(c.dc, TRANSPARENT);
    // The first segment uses pattern steps 0 to 3: three dots and one gap. The second starts at
    // (5,1) on step 4, still in the gap, and turns black at (5,3) on step 6. A pattern restarted
    // at the corner would blacken (5,1).
    const POINT pts[] = {{1, 1}, {5, 1}, {5, 7}};
    Polyline(c.dc, pts, 3);
    EXPECT_EQ(c.picture(), rows({
                               "........",
                               ".XXX....",
                               "........",
                               ".....X..",
                               ".....X..",
                               ".....X..",
                               "........",
                               "........",
                           }));
}

// Width 3 reaches 1.5 pixels from the line: the centres one row off and 1.1 pixels past each
// end lie inside it.
TEST_F(LineTest, WidePensAreCentredOnTheLineWithRoundEnds)
{
    Canvas c(16, 12);
    {
        Selected pen(c.dc, CreatePen(PS_SOLID, 3, RGB(0, 0, 0)));
        drawLine(c, {3, 3}, {12, 3});
        // Unlike a thin line, the end point is covered. The corner pixel (2,2) is about 1.41 from
        // (3,3), under the 1.5 radius, so the round ends look square at this width.
        EXPECT_EQ(c.picture(), rows({
                                   "................",
                                   "................",
                                   "..XXXXXXXXXXXX..",
                                   "..XXXXXXXXXXXX..",
                                   "..XXXXXXXXXXXX..",
                                   "................",
                                   "................",
                                   "................",
                                   "................",
                                   "................",
                                   "................",
                                   "................",
                               }));
    }
    {
        // An even width: width / 2 rows above the line, the rest below.
        Selected pen(c.dc, CreatePen(PS_SOLID, 4, RGB(0, 0, 0)));
        const PixelSet drawn = drawLine(c, {2, 6}, {2 + 10, 6});
        std::set<int> rowsTaken;
        for (const auto& p : drawn)
            rowsTaken.insert(p.second);
        EXPECT_EQ(rowsTaken, (std::set<int>{4, 5, 6, 7}));
    }
    {
        // A wide pen ignores the style: PS_DASH wider than one pixel draws solid.
        Selected pen(c.dc, CreatePen(PS_DASH, 2, RGB(0, 0, 0)));
        // Both end columns count here, giving 16 columns by 2 rows; the canvas edge cuts off
        // whatever the caps would add beyond them.
        EXPECT_EQ(drawLine(c, {0, 6}, {15, 6}).size(), 2u * 16u);
    }
    {
        Selected pen(c.dc, CreatePen(PS_NULL, 5, RGB(0, 0, 0)));
        EXPECT_TRUE(drawLine(c, {0, 6}, {15, 6}).empty());
    }
}

// Pen widths are logical units; width 0, and the stock pens, are one pixel whatever the
// mapping.
TEST_F(LineTest, PenWidthsScaleWithTheMapping)
{
    Canvas c(40, 40);
    // The mode is set before the extents, which MM_TEXT would ignore. One logical unit becomes 40
    // / 10 = 4 device pixels.
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowExt(c.dc, 10, 10);
    SetViewportExt(c.dc, 40, 40);
    {
        Selected pen(c.dc, CreatePen(PS_SOLID, 0, RGB(0, 0, 0)));
        // Logical x from 1 to 9 is device 4 to 36, so 32 pixels means exactly one row.
        EXPECT_EQ(drawLine(c, {1, 5}, {9, 5}).size(), 32u);
    }
    EXPECT_EQ(drawLine(c, {1, 5}, {9, 5}).size(), 32u) << "the DC's default pen";
    {
        Selected pen(c.dc, CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
        const PixelSet drawn = drawLine(c, {1, 5}, {9, 5});
        std::set<int> rowsTaken;
        for (const auto& p : drawn)
            rowsTaken.insert(p.second);
        // Only rows are counted, since the round caps change how many columns are covered.
        EXPECT_EQ(rowsTaken.size(), 4u) << "one logical unit is four pixels";
    }
}

} // namespace
