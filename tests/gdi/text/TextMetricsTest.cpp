// Sizes: LOGFONT heights as cell or character heights, widths, the mapping, and the
// measuring calls (GetTextMetrics, GetTextExtent, GetTextExtentPoint) agreeing with what
// drawing does.
#include "tests/gdi/text/TextTestSupport.h"

#include <cstring>
#include <string>

namespace {

using namespace texttest;

class TextMetrics : public TextTest {};

TEXTMETRIC metricsOf(HDC dc, const LOGFONT& lf)
{
    SelectedFont font(dc, lf);
    TEXTMETRIC tm{};
    EXPECT_TRUE(GetTextMetrics(dc, &tm));
    return tm;
}

SIZE extentOf(HDC dc, const char* text)
{
    SIZE size{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint(dc, text, int(std::strlen(text)), &size));
    return size;
}

TEST_F(TextMetrics, PositiveHeightIsTheCellNegativeHeightTheCharacter)
{
    Canvas canvas(8, 8);
    for (const char* face : {"Arial", "Times New Roman", "Courier New", "DejaVu Sans"}) {
        for (int h : {6, 8, 12, 13, 16, 24, 37, 100, 400}) {
            SCOPED_TRACE(std::string(face) + " " + std::to_string(h));
            const TEXTMETRIC cell = metricsOf(canvas.dc, logFont(face, h));
            EXPECT_EQ(cell.tmHeight, h);
            EXPECT_EQ(cell.tmAscent + cell.tmDescent, h);
            EXPECT_GT(cell.tmAscent, cell.tmDescent);
            EXPECT_GE(cell.tmInternalLeading, 0);
            EXPECT_GT(cell.tmAveCharWidth, 0);
            EXPECT_GE(cell.tmMaxCharWidth, cell.tmAveCharWidth);

            const TEXTMETRIC character = metricsOf(canvas.dc, logFont(face, -h));
            EXPECT_EQ(character.tmHeight - character.tmInternalLeading, h);
            EXPECT_GE(character.tmHeight, h);
        }
    }
}

TEST_F(TextMetrics, DefaultHeightIsASixteenPixelCell)
{
    Canvas canvas(8, 8);
    EXPECT_EQ(metricsOf(canvas.dc, logFont("Arial", 0)).tmHeight, 16);
}

TEST_F(TextMetrics, WidthStretchesToTheAverageCharacterWidth)
{
    Canvas canvas(8, 8);
    for (int width : {3, 7, 12, 30}) {
        LOGFONT lf = logFont("Arial", 20);
        lf.lfWidth = width;
        SelectedFont font(canvas.dc, lf);
        TEXTMETRIC tm{};
        ASSERT_TRUE(GetTextMetrics(canvas.dc, &tm));
        EXPECT_EQ(tm.tmAveCharWidth, width);
        EXPECT_EQ(tm.tmHeight, 20) << "a width leaves the height alone";
        // Forty average characters come out about forty average widths wide.
        const SIZE size = extentOf(canvas.dc, "The quick brown fox jumps over the dog.");
        EXPECT_NEAR(size.cx, 39 * width, 39 * width / 3 + 39) << "width " << width;
    }
}

TEST_F(TextMetrics, FixedPitchFacesAdvanceEveryCharacterAlike)
{
    Canvas canvas(8, 8);
    SelectedFont font(canvas.dc, logFont("Courier New", 15));
    const int one = extentOf(canvas.dc, "i").cx;
    for (const char* s : {"W", "m", ".", "\xC9", "\x80"})
        EXPECT_EQ(extentOf(canvas.dc, s).cx, one) << s;
    EXPECT_EQ(extentOf(canvas.dc, "iiWW.").cx, 5 * one);
}

TEST_F(TextMetrics, ExtentIsTheSumOfAdvancesPlusCharacterExtra)
{
    Canvas canvas(8, 8);
    SelectedFont font(canvas.dc, logFont("Arial", 16));
    const SIZE ab = extentOf(canvas.dc, "ab");
    const SIZE a = extentOf(canvas.dc, "a");
    const SIZE b = extentOf(canvas.dc, "b");
    EXPECT_EQ(ab.cx, a.cx + b.cx);
    EXPECT_EQ(ab.cy, 16);
    EXPECT_EQ(extentOf(canvas.dc, "").cx, 0);
    EXPECT_EQ(extentOf(canvas.dc, "").cy, 16);

    EXPECT_EQ(SetTextCharacterExtra(canvas.dc, 3), 0);
    EXPECT_EQ(GetTextCharacterExtra(canvas.dc), 3);
    EXPECT_EQ(extentOf(canvas.dc, "ab").cx, ab.cx + 2 * 3);
    EXPECT_EQ(GetTextExtent(canvas.dc, "ab", 2), MAKELONG(WORD(ab.cx + 6), 16));
    // A negative extra may pull characters together but never gives a negative extent.
    SetTextCharacterExtra(canvas.dc, -100);
    EXPECT_EQ(extentOf(canvas.dc, "ab").cx, 0);
}

TEST_F(TextMetrics, LogicalUnitsGoThroughTheMapping)
{
    Canvas canvas(8, 8);
    // Device sizes at twice the logical scale on both axes.
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    SetWindowExt(canvas.dc, 1, 1);
    SetViewportExt(canvas.dc, 2, 2);
    LOGFONT lf = logFont("Arial", 12);
    SelectedFont font(canvas.dc, lf);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(canvas.dc, &tm));
    EXPECT_EQ(tm.tmHeight, 12); // a 24-pixel cell, reported in logical units
    const SIZE logical = extentOf(canvas.dc, "Mapping");

    Canvas plain(8, 8);
    SelectedFont deviceFont(plain.dc, logFont("Arial", 24));
    const SIZE device = extentOf(plain.dc, "Mapping");
    EXPECT_EQ(logical.cy, 12);
    EXPECT_NEAR(logical.cx, device.cx / 2, 1);

    // A metric mode with y pointing up: the height's sign still says cell or character.
    SetMapMode(plain.dc, MM_LOMETRIC);
    LOGFONT tall = logFont("Arial", 100); // 10 mm cell
    SelectedFont metric(plain.dc, tall);
    ASSERT_TRUE(GetTextMetrics(plain.dc, &tm));
    EXPECT_NEAR(tm.tmHeight, 100, 6);
    EXPECT_GT(tm.tmAscent, tm.tmDescent);
}

TEST_F(TextMetrics, ExtentIsHowFarTheCurrentPositionMoves)
{
    Canvas canvas(200, 40);
    SelectedFont font(canvas.dc, logFont("Times New Roman", -15));
    SetTextCharacterExtra(canvas.dc, 2);
    SetTextAlign(canvas.dc, TA_UPDATECP);
    const char* text = "Slide 12: WAVE";
    const SIZE size = extentOf(canvas.dc, text);
    auto& state = plt::gdi::gdiState().dcs.get(canvas.dc)->state();
    state.currentPosition = {5, 7};
    ASSERT_TRUE(TextOut(canvas.dc, 0, 0, text, int(std::strlen(text))));
    EXPECT_EQ(state.currentPosition.x, 5 + size.cx);
    EXPECT_EQ(state.currentPosition.y, 7);
}

TEST_F(TextMetrics, TextFaceCopiesAtMostTheBuffer)
{
    Canvas canvas(8, 8);
    SelectedFont font(canvas.dc, logFont("Helv", 10));
    EXPECT_EQ(GetTextFace(canvas.dc, 0, nullptr), int(std::strlen("Liberation Sans")) + 1);
    char name[8];
    std::memset(name, 'x', sizeof name);
    EXPECT_EQ(GetTextFace(canvas.dc, 5, name), 4);
    EXPECT_STREQ(name, "Libe");
    EXPECT_EQ(name[5], 'x');
    EXPECT_EQ(GetTextFace(canvas.dc, 0, name), 0);
}

} // namespace
