// Filled shapes: the filled area equals the region of the same outline; the pen takes the
// border and the brush the inside; wide, inside-frame and null pens; arcs, chords and pies.
#include "DrawFixture.h"

using namespace drawtest;

namespace {

using ShapeTest = DrawTestOnEveryDisplay;

// Black pen, black brush: the black pixels are the whole filled area.
struct BlackShapes {
    // With both in one colour the border cannot be told from the inside, so collecting the black
    // pixels yields border and fill together.
    explicit BlackShapes(HDC dc) : pen(dc, CreatePen(PS_SOLID, 1, RGB(0, 0, 0))), brush(dc, CreateSolidBrush(RGB(0, 0, 0))) {}
    Selected pen;
    Selected brush;
};

// Each case is drawn on the canvas and also built as a region by the matching Create...Rgn call,
// and the two pixel sets must be equal.
TEST_P(ShapeTest, FilledShapesCoverTheirRegionsPixelForPixel)
{
    Canvas c(64, 48);
    BlackShapes black(c.dc);
    // A pentagram that visits every second corner. Its edges cross, so the middle is wound twice:
    // ALTERNATE leaves it open and WINDING fills it.
    const POINT star[] = {{32, 2}, {44, 44}, {6, 16}, {58, 16}, {20, 44}};
    // A concave outline with notches at (30, 30) and (17, 20) but no crossing edges, so both fill
    // modes must give the same area.
    const POINT jag[] = {{3, 3}, {60, 9}, {30, 30}, {55, 45}, {2, 40}, {17, 20}};
    struct Case {
        const char* name;
        std::function<void()> draw;
        std::function<HRGN()> region;
    };
    // The reversed box passes its corners to Ellipse in the opposite order but is compared with
    // the region of the ordered box, so the order must not matter. The thin ellipse is only two
    // rows high.
    const std::vector<Case> cases = {
        {"ellipse", [&] { Ellipse(c.dc, 3, 4, 60, 41); }, [] { return CreateEllipticRgn(3, 4, 60, 41); }},
        {"thin ellipse", [&] { Ellipse(c.dc, 10, 10, 50, 12); }, [] { return CreateEllipticRgn(10, 10, 50, 12); }},
        {"reversed box", [&] { Ellipse(c.dc, 60, 41, 3, 4); }, [] { return CreateEllipticRgn(3, 4, 60, 41); }},
        {"odd circle", [&] { Ellipse(c.dc, 5, 5, 36, 36); }, [] { return CreateEllipticRgn(5, 5, 36, 36); }},
        {"round rect", [&] { RoundRect(c.dc, 2, 3, 61, 45, 20, 14); }, [] { return CreateRoundRectRgn(2, 3, 61, 45, 20, 14); }},
        {"rectangle", [&] { Rectangle(c.dc, 7, 9, 33, 40); }, [] { return CreateRectRgn(7, 9, 33, 40); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.clear();
        k.draw();
        HRGN r = k.region();
        EXPECT_EQ(c.of(RGB(0, 0, 0)), regionPixels(r, 64, 48)) << c.picture();
        // Each region call returns a new handle that the test owns. The EXPECT above does not end
        // the test when it fails, so the handle is released in that case too.
        DeleteObject(r);
    }
    // Polygons with the null pen: the brush alone covers the region of the fill mode.
    Selected hollow(c.dc, CreatePen(PS_NULL, 0, 0));
    for (int mode : {ALTERNATE, WINDING}) {
        for (const auto& [pts, n] : {std::pair{star, 5}, std::pair{jag, 6}}) {
            SCOPED_TRACE(mode);
            c.clear();
            SetPolyFillMode(c.dc, mode);
            EXPECT_TRUE(Polygon(c.dc, pts, n));
            HRGN r = CreatePolygonRgn(pts, n, mode);
            EXPECT_EQ(c.of(RGB(0, 0, 0)), regionPixels(r, 64, 48)) << c.picture();
            DeleteObject(r);
        }
    }
}

// Logical coordinates go through the mapping: a polygon drawn at half scale is the region of
// its device points.
TEST_P(ShapeTest, PolygonsAreFilledAfterMapping)
{
    Canvas c(64, 48);
    BlackShapes black(c.dc);
    Selected hollow(c.dc, CreatePen(PS_NULL, 0, 0));
    // The mode comes first because the extents have no effect in a fixed mode such as MM_TEXT.
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowExt(c.dc, 2, 2);
    // Two logical units make one pixel, and the negative extent turns the y axis upwards from row
    // 47. The logical point (10, 10) lands on (5, 42) and (60, 80) on (30, 7); all the coordinates
    // are even, so nothing is rounded.
    SetViewportExt(c.dc, 1, -1);
    SetViewportOrg(c.dc, 0, 47);
    POINT logical[] = {{10, 10}, {110, 20}, {60, 80}, {20, 60}};
    const int counts[] = {4};
    EXPECT_TRUE(PolyPolygon(c.dc, logical, counts, 1));
    // LPtoDP overwrites the array, so it has to follow the drawing, which needs the logical
    // points. Regions are given in device units, and ALTERNATE is the mode a new device context
    // starts with.
    LPtoDP(c.dc, logical, 4);
    HRGN r = CreatePolygonRgn(logical, 4, ALTERNATE);
    EXPECT_EQ(c.of(RGB(0, 0, 0)), regionPixels(r, 64, 48)) << c.picture();
    DeleteObject(r);
}

INSTANTIATE_TEST_SUITE_P(Displays, ShapeTest, ::testing::Values(DisplayKind::TrueColor, DisplayKind::Palette256));

using ShapeOutlineTest = DrawTest;

enum class BoxShapeKind { Rectangle, Ellipse, RoundRect };

// Pen 'X' (black), brush 'o' (grey).
struct PenAndBrush {
    PenAndBrush(HDC dc, int style = PS_SOLID, int width = 1)
        : pen(dc, CreatePen(style, width, RGB(0, 0, 0))), brush(dc, CreateSolidBrush(RGB(128, 128, 128)))
    {
    }
    Selected pen;
    Selected brush;
};

TEST_F(ShapeOutlineTest, RectangleAndEllipseGoldens)
{
    Canvas c(12, 9);
    PenAndBrush pb(c.dc);
    // The right and bottom edges are exclusive: (1, 1, 11, 8) paints columns 1 to 10 and rows 1 to
    // 7, border included.
    Rectangle(c.dc, 1, 1, 11, 8);
    EXPECT_EQ(c.picture(), rows({
                               "............",
                               ".XXXXXXXXXX.",
                               ".XooooooooX.",
                               ".XooooooooX.",
                               ".XooooooooX.",
                               ".XooooooooX.",
                               ".XooooooooX.",
                               ".XXXXXXXXXX.",
                               "............",
                           }));
    c.clear();
    Ellipse(c.dc, 0, 0, 12, 9);
    EXPECT_EQ(c.picture(), rows({
                               "...XXXXXX...",
                               "..XooooooX..",
                               ".XooooooooX.",
                               "XooooooooooX",
                               "XooooooooooX",
                               "XooooooooooX",
                               ".XooooooooX.",
                               "..XooooooX..",
                               "...XXXXXX...",
                           }));
    c.clear();
    // A corner ellipse of 6 by 4 cuts just one pixel from each corner. For (0, 0) the doubled
    // distances to the corner's centre are 5 and 3, and 25/36 + 9/16 is above 1; for (1, 0) they
    // are 3 and 3, and 9/36 + 9/16 is below 1.
    RoundRect(c.dc, 0, 0, 12, 9, 6, 4);
    EXPECT_EQ(c.picture(), rows({
                               ".XXXXXXXXXX.",
                               "XooooooooooX",
                               "XooooooooooX",
                               "XooooooooooX",
                               "XooooooooooX",
                               "XooooooooooX",
                               "XooooooooooX",
                               "XooooooooooX",
                               ".XXXXXXXXXX.",
                           }));
}

// Counter-clockwise from the start radial to the end radial; the points are corners of pixels,
// so (13, 6) lies a little above the centre (6.5, 6.5) of the box and (6, 0) a little left of it.
TEST_F(ShapeOutlineTest, ArcChordAndPieGoldens)
{
    Canvas c(13, 13);
    PenAndBrush pb(c.dc);
    // The last four arguments are the start point (13, 6) and the end point (6, 0). An arc is an
    // open line, so the brush leaves no 'o' in the picture.
    Arc(c.dc, 0, 0, 13, 13, 13, 6, 6, 0);
    EXPECT_EQ(c.picture(), rows({
                               "......XXX....",
                               ".........XX..",
                               "...........X.",
                               "...........X.",
                               "............X",
                               "............X",
                               ".............",
                               ".............",
                               ".............",
                               ".............",
                               ".............",
                               ".............",
                               ".............",
                           }));
    c.clear();
    // The same radials as for the arc: the curve's pixels stay the same, and the two lines to the
    // centre close the outline along column 6 and row 6, so there is an inside for the brush.
    Pie(c.dc, 0, 0, 13, 13, 13, 6, 6, 0);
    EXPECT_EQ(c.picture(), rows({
                               "......XXX....",
                               "......XooXX..",
                               "......XooooX.",
                               "......XooooX.",
                               "......XoooooX",
                               "......XoooooX",
                               "......XXXXXX.",
                               ".............",
                               ".............",
                               ".............",
                               ".............",
                               ".............",
                               ".............",
                           }));
    c.clear();
    // The end radial now points to the lower left corner, so the curve runs over the top and down
    // the left side, and one straight line joins its two ends, passing below the centre.
    Chord(c.dc, 0, 0, 13, 13, 13, 6, 0, 13);
    EXPECT_EQ(c.picture(), rows({
                               "....XXXXX....",
                               "..XXoooooXX..",
                               ".XoooooooooX.",
                               ".XoooooooooX.",
                               "XoooooooooooX",
                               "XoooooooooooX",
                               "XooooooooooX.",
                               "XooooooooXX..",
                               "XoooooXXX....",
                               ".XooXX.......",
                               ".XXX.........",
                               ".............",
                               ".............",
                           }));
}

// Dots of three along the outline, counter-clockwise from the east; the gaps show the brush's
// inside as it was (white: TRANSPARENT leaves them) where the outline runs.
TEST_F(ShapeOutlineTest, DashedEllipseGolden)
{
    Canvas c(16, 12);
    PenAndBrush pb(c.dc, PS_DOT);
    // A dotted pen in opaque mode paints its gaps with the background colour. The mode must be set
    // before the ellipse is drawn for the gaps to be left alone.
    SetBkMode(c.dc, TRANSPARENT);
    Ellipse(c.dc, 0, 0, 16, 12);
    EXPECT_EQ(c.picture(), rows({
                               "........XXX.....",
                               "...XXoooooo.....",
                               "..Xoooooooooo...",
                               "..ooooooooooooX.",
                               ".ooooooooooooooX",
                               ".ooooooooooooooX",
                               "Xoooooooooooooo.",
                               "Xoooooooooooooo.",
                               ".Xoooooooooooo..",
                               "...ooooooooooX..",
                               ".....ooooooXX...",
                               ".....XXX........",
                           }));
}

TEST_F(ShapeOutlineTest, WidePensAreCentredAndInsideFrameKeepsToTheBox)
{
    Canvas c(24, 24);
    {
        PenAndBrush pb(c.dc, PS_SOLID, 3);
        Rectangle(c.dc, 4, 4, 20, 20);
        const PixelSet pen = c.of(RGB(0, 0, 0));
        // The border is centred on column 4, so a pen of width 3 covers columns 3 to 5. Row 10 is
        // far from the corners, so only the vertical sides are met there.
        EXPECT_TRUE(pen.count({3, 10}) && pen.count({4, 10}) && pen.count({5, 10}));
        EXPECT_FALSE(pen.count({2, 10}) || pen.count({6, 10}));
        EXPECT_TRUE(pen.count({18, 10}) && pen.count({19, 10}) && pen.count({20, 10}))
            << "centred on the last column inside the box";
        EXPECT_FALSE(pen.count({21, 10}));
        // Between the borders remain columns 6 to 17 and the same rows, 12 each way.
        EXPECT_EQ(c.of(RGB(128, 128, 128)).size(), 12u * 12u);
    }
    for (BoxShapeKind shape : {BoxShapeKind::Rectangle, BoxShapeKind::Ellipse, BoxShapeKind::RoundRect}) {
        SCOPED_TRACE(int(shape));
        c.clear();
        PenAndBrush pb(c.dc, PS_INSIDEFRAME, 5);
        switch (shape) {
        case BoxShapeKind::Rectangle: Rectangle(c.dc, 2, 3, 22, 21); break;
        case BoxShapeKind::Ellipse: Ellipse(c.dc, 2, 3, 22, 21); break;
        case BoxShapeKind::RoundRect: RoundRect(c.dc, 2, 3, 22, 21, 8, 8); break;
        }
        const PixelSet drawn = c.notWhite();
        ASSERT_FALSE(drawn.empty());
        int minX = 99, minY = 99, maxX = -1, maxY = -1;
        for (const auto& [x, y] : drawn) {
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
        EXPECT_EQ(minX, 2);
        EXPECT_EQ(minY, 3);
        // The exclusive edges 22 and 21 make column 21 and row 20 the last ones; a pen of width 5
        // centred on the outline would reach two pixels further on each side.
        EXPECT_EQ(maxX, 21);
        EXPECT_EQ(maxY, 20);
        EXPECT_FALSE(c.of(RGB(128, 128, 128)).empty());
    }
}

TEST_F(ShapeOutlineTest, TheNullBrushLeavesTheInsideAndTheNullPenShrinksTheBox)
{
    Canvas c(10, 10);
    {
        Selected hollow(c.dc, GetStockObject(NULL_BRUSH));
        c.clear();
        Ellipse(c.dc, 0, 0, 10, 10);
        EXPECT_EQ(c.of(RGB(255, 255, 255)).count({5, 5}), 1u);
    }
    {
        Selected grey(c.dc, CreateSolidBrush(RGB(128, 128, 128)));
        Selected nopen(c.dc, GetStockObject(NULL_PEN));
        c.clear();
        Rectangle(c.dc, 0, 0, 10, 10);
        // Without a pen GDI leaves out one more column and row at the right and bottom: 9 by 9
        // pixels, not 10 by 10.
        EXPECT_EQ(c.of(RGB(128, 128, 128)).size(), 81u);
    }
}

} // namespace
