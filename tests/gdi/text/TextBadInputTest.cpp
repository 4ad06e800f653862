// Bad input to the text calls: each gives a clean failure, a fallback or nothing drawn,
// never a crash and never a pixel outside the clip.
#include "tests/gdi/text/TextTestSupport.h"

#include <climits>
#include <cstring>
#include <string>

namespace {

using namespace texttest;
using plt::gdi::Rect;

class TextBadInput : public TextTest {};

// A DC whose clip leaves only `kInside`; afterwards nothing outside it may have changed.
class ClippedCanvas : public Canvas {
public:
    // On the 80 by 60 canvas this leaves a border 10 pixels wide on each side, so a stray pixel
    // can be caught in every direction.
    static constexpr Rect kInside{10, 10, 70, 50};

    ClippedCanvas() : Canvas(80, 60) { IntersectClipRect(dc, kInside.left, kInside.top, kInside.right, kInside.bottom); }

    void expectNothingOutsideClip() const
    {
        // The cast lets a const method reach surface(); the pixels are only read.
        auto& s = const_cast<ClippedCanvas*>(this)->surface();
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                if (!kInside.contains(x, y)) {
                    // ASSERT leaves this method at the first wrong pixel, so one stray fill
                    // doesn't report up to 2400 failures. The calling test itself goes on.
                    ASSERT_EQ(s.pixel(x, y), kPaper) << "drawn outside the clip at " << x << "," << y;
                }
    }
};

TEST_F(TextBadInput, BadArgumentsFailCleanly)
{
    Canvas canvas(40, 20);
    // Flipping the low twelve bits gives a handle value that differs from the live DC's.
    const HDC stale = canvas.dc ^ 0x0FFF;
    SIZE size{};
    TEXTMETRIC tm{};
    char name[8];
    EXPECT_FALSE(TextOut(0, 0, 0, "x", 1));
    EXPECT_FALSE(TextOut(stale, 0, 0, "x", 1));
    EXPECT_FALSE(TextOut(canvas.dc, 0, 0, "x", -1));
    // A null string fails only together with a positive count; with count 0 it succeeds further
    // down.
    EXPECT_FALSE(TextOut(canvas.dc, 0, 0, nullptr, 5));
    EXPECT_FALSE(TextOut(canvas.dc, 0, 0, "x", 40000)); // beyond any 16-bit count
    EXPECT_FALSE(ExtTextOut(canvas.dc, 0, 0, ETO_OPAQUE, nullptr, "x", -3, nullptr));
    EXPECT_EQ(GetTextExtent(stale, "x", 1), 0u);
    EXPECT_EQ(GetTextExtent(canvas.dc, nullptr, 3), 0u);
    EXPECT_FALSE(GetTextExtentPoint(canvas.dc, "x", 1, nullptr));
    EXPECT_FALSE(GetTextExtentPoint(canvas.dc, "x", -1, &size));
    EXPECT_FALSE(GetTextMetrics(stale, &tm));
    EXPECT_FALSE(GetTextMetrics(canvas.dc, nullptr));
    EXPECT_EQ(GetTextFace(stale, sizeof name, name), 0);
    EXPECT_EQ(SetTextAlign(stale, TA_RIGHT), 0u);
    // Failure is INT_MIN because 0 is an ordinary previous value for the character extra.
    EXPECT_EQ(SetTextCharacterExtra(stale, 3), INT_MIN);
    EXPECT_EQ(countOf(canvas.surface(), kPaper), 40 * 20) << "a failed call drew";

    // Nothing to draw is not an error.
    EXPECT_TRUE(TextOut(canvas.dc, 0, 0, nullptr, 0));
    EXPECT_TRUE(TextOut(canvas.dc, 0, 0, "abc", 0));
    EXPECT_EQ(countOf(canvas.surface(), kPaper), 40 * 20);
    // Alignment bits beyond the defined ones are dropped.
    SetTextAlign(canvas.dc, 0xFFFF);
    // Of 0xFFFF only the low five bits survive: 1 for TA_UPDATECP, 6 for TA_CENTER and 24 for
    // TA_BASELINE, together 0x1F.
    EXPECT_EQ(GetTextAlign(canvas.dc), TA_UPDATECP | TA_CENTER | TA_BASELINE);
}

TEST_F(TextBadInput, AbsurdFontsFallBackAndStayInsideTheClip)
{
    struct Case {
        int height;
        int width;
        int escapement;
        int weight;
        const char* face;
    };
    // INT_MIN is included because its negation doesn't fit an int, which matters wherever a
    // negative height or width is turned positive. Escapement counts tenths of a degree, so 3599
    // is just short of a full turn and 123456 is more than 34 turns.
    const Case cases[] = {
        {0, 0, 0, 0, ""},
        {1, 0, 0, 400, "Arial"},
        {-1, 0, 0, 400, "Arial"},
        {100000, 0, 0, 400, "Arial"},
        {-100000, 0, 0, 400, "Times New Roman"},
        {INT_MAX, INT_MAX, 0, INT_MAX, "Courier New"},
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN, "Arial"},
        {20, 1, 0, 400, "Arial"},
        {20, 100000, 0, 400, "Arial"},
        {20, -40, 0, 400, "Arial"},
        {20, 0, -1, 400, "Arial"},
        {20, 0, 123456, 1000, "Arial"},
        {20, 0, 3599, 400, "Arial"},
        {20, 0, 0, 400, "No Such Face Anywhere At All!!"},
        {20, 0, 0, 400, "\x01\xFF\x80 odd bytes"},
        {3000, 0, 450, 900, "System"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " " + std::to_string(c.width) + " " + c.face);
        // A fresh canvas for each row ties a stray pixel to the font that drew it.
        ClippedCanvas canvas;
        LOGFONT lf = logFont(c.face, c.height, c.weight);
        lf.lfWidth = c.width;
        lf.lfEscapement = c.escapement;
        // Slant, underline and strikeout are all switched on, so their drawing has to respect the
        // clip at these sizes too.
        lf.lfItalic = 1;
        lf.lfUnderline = 1;
        lf.lfStrikeOut = 1;
        SelectedFont font(canvas.dc, lf);
        TEXTMETRIC tm{};
        ASSERT_TRUE(GetTextMetrics(canvas.dc, &tm));
        EXPECT_GT(tm.tmHeight, 0);
        EXPECT_GT(tm.tmAveCharWidth, 0);
        char name[LF_FACESIZE] = {};
        EXPECT_GT(GetTextFace(canvas.dc, sizeof name, name), 0);
        EXPECT_TRUE(TextOut(canvas.dc, 15, 15, "Wg", 2));
        // Starting far left of the surface is not an error: the call must still succeed.
        EXPECT_TRUE(TextOut(canvas.dc, -30000, 40, "Wg", 2));
        canvas.expectNothingOutsideClip();
    }
}

TEST_F(TextBadInput, EveryByteHasAGlyphOrTheMissingShape)
{
    ClippedCanvas canvas;
    SelectedFont font(canvas.dc, logFont("Arial", 14));
    // The counter is an int because an 8-bit one would wrap before reaching 256. Byte 0 is
    // included, which works because the count is passed and no terminator is needed.
    for (int c = 0; c < 256; ++c) {
        const char ch = char(c);
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPoint(canvas.dc, &ch, 1, &size));
        EXPECT_GE(size.cx, 0) << c;
        EXPECT_TRUE(TextOut(canvas.dc, 12, 12, &ch, 1));
    }
    // The five bytes Windows-1252 leaves undefined, and control bytes, still advance.
    for (const char* s : {"\x81", "\x8D", "\x8F", "\x90", "\x9D", "\x01", "\x1F"}) {
        SIZE size{};
        GetTextExtentPoint(canvas.dc, s, 1, &size);
        // The cast keeps the message readable where char is signed: 0x81 would otherwise print as
        // -127.
        EXPECT_GT(size.cx, 0) << int(std::uint8_t(s[0]));
    }
    // Characters the table maps above 0xFF are the face's, not the missing shape.
    SIZE euro{}, missing{};
    GetTextExtentPoint(canvas.dc, "\x80", 1, &euro);
    GetTextExtentPoint(canvas.dc, "\x81", 1, &missing);
    // Byte 0x81 is undefined and so measures the missing shape; a different width for 0x80 shows
    // that it got a glyph of its own.
    EXPECT_NE(euro.cx, missing.cx);
    canvas.expectNothingOutsideClip();
}

TEST_F(TextBadInput, ExtremeCoordinatesAndDistancesStayInsideTheClip)
{
    ClippedCanvas canvas;
    SelectedFont font(canvas.dc, logFont("Arial", 30));
    // The width of this rectangle, INT_MAX - INT_MIN, doesn't fit an int. As it clips nothing
    // away, only the DC's clip can hold back the opaque fill below.
    const RECT everywhere{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    const POINT points[] = {{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {32767, -32768}, {-32768, 32767}, {40, 30}};
    // One distance for each of the six characters of "EdgeEd". Their running sum goes INT_MAX, -1,
    // -51, and from an x of INT_MAX the first step alone passes the int range.
    const int wild[] = {INT_MAX, INT_MIN, -50, 0, 1 << 30, -7};
    for (POINT p : points) {
        for (UINT align : {TA_LEFT | TA_TOP, TA_CENTER | TA_BASELINE, TA_RIGHT | TA_BOTTOM | TA_UPDATECP}) {
            SetTextAlign(canvas.dc, align);
            // The extra is added per character, so with INT_MAX the four characters of "Edge"
            // already add up to far more than an int holds.
            SetTextCharacterExtra(canvas.dc, p.x);
            EXPECT_TRUE(TextOut(canvas.dc, p.x, p.y, "Edge", 4));
            EXPECT_TRUE(ExtTextOut(canvas.dc, p.x, p.y, ETO_CLIPPED | ETO_OPAQUE, &everywhere, "EdgeEd", 6, wild));
        }
    }
    // A mapping of enormous scale asks for a font far beyond the largest size.
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    // The extents take effect only because the mapping mode was set first. One unit becomes 30000
    // pixels, so the font of height 30 asks for 900000.
    SetWindowExt(canvas.dc, 1, 1);
    SetViewportExt(canvas.dc, 30000, 30000);
    // Alignment and extra are reset so that the call uses its own (0, 0) instead of the current
    // position, and the scale is the one extreme left.
    SetTextAlign(canvas.dc, TA_LEFT);
    SetTextCharacterExtra(canvas.dc, 0);
    EXPECT_TRUE(TextOut(canvas.dc, 0, 0, "Big", 3));
    canvas.expectNothingOutsideClip();
}

TEST_F(TextBadInput, DeletedFontSelectedNowhereFallsBackToTheSystemFont)
{
    Canvas canvas(40, 20);
    LOGFONT lf = logFont("Arial", 12);
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(canvas.dc, font);
    EXPECT_FALSE(DeleteObject(font)) << "a selected font is not deleted";
    // Putting the old font back releases the new one, which is why the same DeleteObject call now
    // succeeds.
    SelectObject(canvas.dc, old);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(SelectObject(canvas.dc, font), 0) << "a deleted handle is refused";
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(canvas.dc, &tm));
    // The refused selection left the earlier font in place. A height of 16 can't be mistaken for
    // the deleted font, which was requested at 12.
    EXPECT_EQ(tm.tmHeight, 16); // the system font
    EXPECT_EQ(tm.tmWeight, 700);
}

} // namespace
