// Binary raster modes: every mode against its truth table, for pens and brushes; which calls
// take the mode and which do not; hatched brushes in both background modes.
#include "DrawFixture.h"

#include <random>

using namespace drawtest;

namespace {

// One raster mode with its expected result. The functions work on all 32 bits, so inverting modes
// set bits above the pixel's depth and callers must mask the result: 1 bit for monochrome, 24 for
// true colour.
struct Mode {
    const char* name;
    int code;
    std::uint32_t (*apply)(std::uint32_t pen, std::uint32_t dst);
};

// Written out from the modes' names, not from their numbering.
const Mode kModes[] = {
    {"R2_BLACK", R2_BLACK, [](std::uint32_t, std::uint32_t) { return 0u; }},
    {"R2_NOTMERGEPEN", R2_NOTMERGEPEN, [](std::uint32_t p, std::uint32_t d) { return ~(p | d); }},
    {"R2_MASKNOTPEN", R2_MASKNOTPEN, [](std::uint32_t p, std::uint32_t d) { return ~p & d; }},
    {"R2_NOTCOPYPEN", R2_NOTCOPYPEN, [](std::uint32_t p, std::uint32_t) { return ~p; }},
    {"R2_MASKPENNOT", R2_MASKPENNOT, [](std::uint32_t p, std::uint32_t d) { return p & ~d; }},
    {"R2_NOT", R2_NOT, [](std::uint32_t, std::uint32_t d) { return ~d; }},
    {"R2_XORPEN", R2_XORPEN, [](std::uint32_t p, std::uint32_t d) { return p ^ d; }},
    {"R2_NOTMASKPEN", R2_NOTMASKPEN, [](std::uint32_t p, std::uint32_t d) { return ~(p & d); }},
    {"R2_MASKPEN", R2_MASKPEN, [](std::uint32_t p, std::uint32_t d) { return p & d; }},
    {"R2_NOTXORPEN", R2_NOTXORPEN, [](std::uint32_t p, std::uint32_t d) { return ~(p ^ d); }},
    {"R2_NOP", R2_NOP, [](std::uint32_t, std::uint32_t d) { return d; }},
    {"R2_MERGENOTPEN", R2_MERGENOTPEN, [](std::uint32_t p, std::uint32_t d) { return ~p | d; }},
    {"R2_COPYPEN", R2_COPYPEN, [](std::uint32_t p, std::uint32_t) { return p; }},
    {"R2_MERGEPENNOT", R2_MERGEPENNOT, [](std::uint32_t p, std::uint32_t d) { return p | ~d; }},
    {"R2_MERGEPEN", R2_MERGEPEN, [](std::uint32_t p, std::uint32_t d) { return p | d; }},
    {"R2_WHITE", R2_WHITE, [](std::uint32_t, std::uint32_t) { return ~0u; }},
};

// Takes a pixel as 0xRRGGBB and returns a COLORREF, which keeps red in the low byte: 0x123456
// becomes 0x563412.
COLORREF rgbOf(std::uint32_t px) { return RGB(BYTE(px >> 16), BYTE(px >> 8), BYTE(px)); }

using RasterModeTest = DrawTest;

// On a monochrome bitmap the four pixels of each mode are its truth table, for the pen (a line
// across row 0) and for the brush (PaintRgn over row 1).
TEST_F(RasterModeTest, EveryModeFollowsItsTruthTableOnMonochrome)
{
    Canvas c(2, 2, true);
    for (const Mode& m : kModes) {
        for (std::uint32_t pen : {0u, 1u}) {
            SCOPED_TRACE(std::string(m.name) + " pen " + std::to_string(pen));
            const COLORREF color = pen ? RGB(255, 255, 255) : RGB(0, 0, 0);
            // The guards live for one round only, so each pen and brush is deselected and deleted
            // before the next pair is made.
            Selected p(c.dc, CreatePen(PS_SOLID, 1, color));
            Selected b(c.dc, CreateSolidBrush(color));
            HRGN row1 = CreateRectRgn(0, 1, 2, 2);
            // The destinations are written again every round, because the previous mode changed
            // them. Column 0 is bit 0 (black) and column 1 is bit 1 (white).
            for (int y = 0; y < 2; ++y) {
                SetPixel(c.dc, 0, y, RGB(0, 0, 0));
                SetPixel(c.dc, 1, y, RGB(255, 255, 255));
            }
            // SetROP2 returns the previous mode. This holds on every round only because the mode
            // is put back to R2_COPYPEN after drawing.
            EXPECT_EQ(SetROP2(c.dc, m.code), R2_COPYPEN);
            MoveTo(c.dc, 0, 0);
            // The end point is left out, so ending at x = 2 covers both pixels of row 0.
            EXPECT_TRUE(LineTo(c.dc, 2, 0));
            EXPECT_TRUE(PaintRgn(c.dc, row1));
            SetROP2(c.dc, R2_COPYPEN);
            for (int y = 0; y < 2; ++y)
                for (std::uint32_t d : {0u, 1u}) {
                    // With R2_NOTMERGEPEN, pen 0 over 0 gives ~0, which masks to 1 and so to
                    // white; pen 0 over 1 gives 0, black.
                    const std::uint32_t want = m.apply(pen, d) & 1u;
                    EXPECT_EQ(GetPixel(c.dc, int(d), y), want ? RGB(255, 255, 255) : RGB(0, 0, 0))
                        << (y == 0 ? "pen" : "brush") << " over " << d;
                }
            DeleteObject(row1);
        }
    }
}

// On true colour the modes work bit by bit on the 24 bits of a pixel.
TEST_F(RasterModeTest, EveryModeWorksBitwiseOnTrueColour)
{
    Canvas c(6, 3);
    // The fixed seed gives the same colours on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        const std::uint32_t pen = rng() & 0xFFFFFF;
        const std::uint32_t dst = rng() & 0xFFFFFF;
        Selected p(c.dc, CreatePen(PS_SOLID, 1, rgbOf(pen)));
        Selected b(c.dc, CreateSolidBrush(rgbOf(pen)));
        // Selected after p, this is the pen in force, so the rectangle has no outline. The guards
        // unwind in reverse, which puts p back in the DC before p's own guard replaces and deletes
        // it.
        Selected hollow(c.dc, CreatePen(PS_NULL, 1, 0));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x)
                SetPixel(c.dc, x, y, rgbOf(dst));
        SetROP2(c.dc, m.code);
        // A brush-filled rectangle with the null pen covers (0,0)-(4,2) exclusive.
        Rectangle(c.dc, 0, 0, 5, 3);
        SetROP2(c.dc, R2_COPYPEN);
        // The mask drops the upper 8 bits that inverting modes set.
        const COLORREF want = rgbOf(m.apply(pen, dst) & 0xFFFFFF);
        EXPECT_EQ(GetPixel(c.dc, 0, 0), want);
        EXPECT_EQ(GetPixel(c.dc, 3, 1), want);
        EXPECT_EQ(GetPixel(c.dc, 4, 1), rgbOf(dst)) << "the null pen's rectangle is one pixel narrower";
        EXPECT_EQ(GetPixel(c.dc, 0, 2), rgbOf(dst)) << "and one pixel lower";
    }
}

// The path editor draws and erases by drawing the same figures twice in R2_NOT.
TEST_F(RasterModeTest, DrawingTwiceInNotModeRestoresThePicture)
{
    Canvas c(48, 40);
    std::mt19937 rng(11);
    fillRandom(c.surface(), rng);
    // The raw surface values are kept row by row, and the final loop reads them in the same order
    // with one running index.
    std::vector<std::uint32_t> before;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x)
            before.push_back(c.surface().pixel(x, y));
    // R2_NOT ignores the pen and brush colours. A pixel inverted n times in one pass is inverted
    // 2n times in two, an even number, so it returns to its start. This needs both passes to touch
    // the same pixels equally often.
    SetROP2(c.dc, R2_NOT);
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowExt(c.dc, 100, 100);
    SetViewportExt(c.dc, 48, 40);
    const POINT curve[] = {{10, 10}, {30, 80}, {31, 80}, {90, 20}, {10, 12}};
    for (int pass = 0; pass < 2; ++pass) {
        Rectangle(c.dc, 5, 5, 60, 50);
        Polyline(c.dc, curve, 5);
        Ellipse(c.dc, 20, 20, 95, 95);
        Pie(c.dc, 0, 0, 100, 100, 100, 50, 50, 0);
        {
            // The inner block puts the earlier pen back before the next figure. Without it the
            // second pass would draw its rectangle with a different pen and cover other pixels.
            Selected wide(c.dc, CreatePen(PS_SOLID, 9, RGB(1, 2, 3)));
            Polyline(c.dc, curve, 5);
        }
        {
            Selected dashed(c.dc, CreatePen(PS_DASHDOT, 0, RGB(1, 2, 3)));
            Polyline(c.dc, curve, 5);
        }
    }
    std::size_t i = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x)
            ASSERT_EQ(c.surface().pixel(x, y), before[i++]) << x << "," << y;
}

TEST_F(RasterModeTest, FillRectCopiesTheBrushWhateverTheModeAndPaintRgnTakesTheMode)
{
    Canvas c(10, 4);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    HBRUSH selectedBlack = CreateSolidBrush(RGB(0, 0, 0));
    // This guard deletes selectedBlack, so only the other brush and the region are deleted by hand
    // below.
    Selected keep(c.dc, selectedBlack);
    SetROP2(c.dc, R2_XORPEN); // black XOR white stays white
    const RECT r{0, 0, 5, 2};
    EXPECT_NE(FillRect(c.dc, &r, black), 0);
    HRGN right = CreateRectRgn(5, 0, 10, 2);
    EXPECT_TRUE(PaintRgn(c.dc, right));
    EXPECT_EQ(GetPixel(c.dc, 2, 1), RGB(0, 0, 0)) << "FillRect copies";
    EXPECT_EQ(GetPixel(c.dc, 7, 1), RGB(255, 255, 255)) << "PaintRgn XORs black onto white";
    SetROP2(c.dc, R2_NOTCOPYPEN);
    EXPECT_TRUE(PaintRgn(c.dc, right));
    EXPECT_EQ(GetPixel(c.dc, 7, 1), RGB(255, 255, 255)) << "the inverse of black";
    const RECT all{0, 0, 10, 4};
    // R2_NOTCOPYPEN is still set, yet the whole canvas must simply flip: the black pixel at (2,1)
    // turns white, and (7,3), untouched until now, turns black.
    InvertRect(c.dc, &all);
    EXPECT_EQ(GetPixel(c.dc, 2, 1), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(c.dc, 7, 3), RGB(0, 0, 0));
    DeleteObject(right);
    DeleteObject(black);
}

// HS_CROSS: a line at column 3 and row 3 of every 8x8 cell, counted from the brush origin.
TEST_F(RasterModeTest, HatchGapsTakeTheBackgroundWhenOpaqueAndStayWhenTransparent)
{
    Canvas c(16, 16);
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 0, 0));
    const RECT r{0, 0, 16, 16};
    PatBlt(c.dc, 0, 0, 16, 16, DSTINVERT); // black everywhere
    SetBkColor(c.dc, RGB(255, 0, 0));
    SetBkMode(c.dc, OPAQUE);
    FillRect(c.dc, &r, hatch);
    EXPECT_EQ(GetPixel(c.dc, 3, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(255, 0, 0)) << "gaps in the background colour";

    c.clear();
    SetBkMode(c.dc, TRANSPARENT);
    // The origin moves the lines to columns 5 and 13 and rows 4 and 12.
    SetBrushOrg(c.dc, 2, 1);
    FillRect(c.dc, &r, hatch);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Adding 16 keeps the left side of % from going negative for x below 2 and y below 1,
            // where C++ would give a negative remainder.
            const bool line = (x - 2 + 16) % 8 == 3 || (y - 1 + 16) % 8 == 3;
            ASSERT_EQ(GetPixel(c.dc, x, y), line ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x << "," << y;
        }
    DeleteObject(hatch);
}

TEST_F(RasterModeTest, ModeCallsRefuseBadValuesAndHandles)
{
    Canvas c(2, 2);
    // Valid modes run from 1 to 16. A refused value returns 0 and must leave the current mode as
    // it was, which the next GetROP2 checks.
    EXPECT_EQ(SetROP2(c.dc, 0), 0);
    EXPECT_EQ(SetROP2(c.dc, 17), 0);
    EXPECT_EQ(GetROP2(c.dc), R2_COPYPEN);
    EXPECT_EQ(SetROP2(c.dc, R2_NOT), R2_COPYPEN);
    EXPECT_EQ(GetROP2(c.dc), R2_NOT);
    EXPECT_EQ(SetPolyFillMode(c.dc, 3), 0);
    EXPECT_EQ(SetPolyFillMode(c.dc, WINDING), ALTERNATE);
    EXPECT_EQ(GetPolyFillMode(c.dc), WINDING);
    // Creating the canvas saved and restored the DC in clear(), so the save stack is empty again
    // and this save is number 1.
    EXPECT_EQ(SaveDC(c.dc), 1);
    SetROP2(c.dc, R2_BLACK);
    RestoreDC(c.dc, -1);
    EXPECT_EQ(GetROP2(c.dc), R2_NOT) << "SaveDC keeps the mode";
    EXPECT_EQ(SetROP2(0, R2_NOT), 0);
    EXPECT_EQ(GetROP2(999), 0);
    EXPECT_EQ(SetPolyFillMode(0, WINDING), 0);
}

} // namespace
