// What drawing text writes: only text and background colours, the background exactly on
// the text's cell box, alignment and the current position, character extra and dx arrays,
// ExtTextOut's rectangles, the clip and the surface bounds, the mapping, escapement, and
// the monochrome and palette formats.
#include "tests/gdi/text/TextTestSupport.h"

#include "platform/gdi/ColorResolve.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace texttest;
using plt::gdi::Rect;

class TextDraw : public TextTest {};

int len(const char* s) { return int(std::strlen(s)); }

SIZE extentOf(HDC dc, const char* text)
{
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint(dc, text, len(text), &size));
    return size;
}

POINT& currentPosition(HDC dc) { return plt::gdi::gdiState().dcs.get(dc)->state().currentPosition; }

TEST_F(TextDraw, OnlyTextAndBackgroundColoursAreWritten)
{
    // Every byte value once, in several faces and styles: no pixel may come out in
    // between the two colours.
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += char(c);
    for (int escapement : {0, 450}) {
        for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
            Canvas canvas(400, 300);
            LOGFONT lf = logFont(face, 19, 700);
            lf.lfItalic = 1;
            lf.lfUnderline = 1;
            lf.lfEscapement = escapement;
            SelectedFont font(canvas.dc, lf);
            for (int row = 0; row < 8; ++row)
                TextOut(canvas.dc, -row * 400 + 20, 250 - row * 20, all.c_str(), int(all.size()));
            const auto& s = canvas.surface();
            int ink = 0;
            for (int y = 0; y < s.height(); ++y)
                for (int x = 0; x < s.width(); ++x) {
                    const std::uint32_t p = s.pixel(x, y);
                    ASSERT_TRUE(p == kInk || p == kBack || p == kPaper) << face << " at " << x << "," << y;
                    ink += p == kInk;
                }
            EXPECT_GT(ink, 1000) << face;
        }
    }
}

TEST_F(TextDraw, OpaqueModeFillsExactlyTheCellBox)
{
    Canvas canvas(120, 40);
    SelectedFont font(canvas.dc, logFont("Arial", 17));
    const SIZE size = extentOf(canvas.dc, "Hello");
    ASSERT_TRUE(TextOut(canvas.dc, 7, 9, "Hello", 5));
    // Ink or background everywhere in the box, nothing outside it.
    const auto& s = canvas.surface();
    const Rect box{7, 9, 7 + size.cx, 9 + size.cy};
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            ASSERT_EQ(s.pixel(x, y) != kPaper, box.contains(x, y)) << x << "," << y;
    EXPECT_GT(countOf(s, kInk), 50);

    Canvas transparent(120, 40);
    SelectedFont font2(transparent.dc, logFont("Arial", 17));
    SetBkMode(transparent.dc, TRANSPARENT);
    ASSERT_TRUE(TextOut(transparent.dc, 7, 9, "Hello", 5));
    EXPECT_EQ(countOf(transparent.surface(), kBack), 0);
    EXPECT_EQ(countOf(transparent.surface(), kInk), countOf(s, kInk));
}

TEST_F(TextDraw, AlignmentPlacesTheBoxAroundTheReferencePoint)
{
    struct Case {
        UINT align;
        int dx; // box left relative to x, in widths: 0 left, -1 right, -1/2 centre (as -2)
        int dy; // 0 top, 1 baseline, 2 bottom
    };
    const Case cases[] = {
        {TA_LEFT | TA_TOP, 0, 0}, {TA_RIGHT | TA_TOP, -1, 0}, {TA_CENTER | TA_TOP, -2, 0},
        {TA_LEFT | TA_BASELINE, 0, 1}, {TA_RIGHT | TA_BASELINE, -1, 1}, {TA_CENTER | TA_BASELINE, -2, 1},
        {TA_LEFT | TA_BOTTOM, 0, 2}, {TA_RIGHT | TA_BOTTOM, -1, 2}, {TA_CENTER | TA_BOTTOM, -2, 2},
    };
    for (const Case& c : cases) {
        Canvas canvas(200, 80);
        SelectedFont font(canvas.dc, logFont("Arial", 15));
        TEXTMETRIC tm{};
        GetTextMetrics(canvas.dc, &tm);
        const SIZE size = extentOf(canvas.dc, "Align");
        EXPECT_EQ(SetTextAlign(canvas.dc, c.align), 0u);
        EXPECT_EQ(GetTextAlign(canvas.dc), c.align);
        ASSERT_TRUE(TextOut(canvas.dc, 100, 40, "Align", 5));
        const int left = 100 + (c.dx == 0 ? 0 : c.dx == -1 ? -size.cx : -(size.cx / 2));
        const int top = 40 - (c.dy == 0 ? 0 : c.dy == 1 ? tm.tmAscent : tm.tmHeight);
        EXPECT_EQ(boundsOf(canvas.surface(), kBack), (Rect{left, top, left + size.cx, top + size.cy}))
            << "align " << c.align;
    }
}

TEST_F(TextDraw, UpdateCpDrawsFromTheCurrentPositionAndMovesIt)
{
    // Two calls that continue from the current position draw what one call draws.
    Canvas whole(220, 40);
    SelectedFont font(whole.dc, logFont("Times New Roman", 18));
    ASSERT_TRUE(TextOut(whole.dc, 10, 5, "Transition", 10));

    Canvas pieces(220, 40);
    SelectedFont font2(pieces.dc, logFont("Times New Roman", 18));
    SetTextAlign(pieces.dc, TA_UPDATECP);
    currentPosition(pieces.dc) = {10, 5};
    ASSERT_TRUE(TextOut(pieces.dc, 999, 999, "Trans", 5)); // x, y ignored
    ASSERT_TRUE(ExtTextOut(pieces.dc, -5, -5, 0, nullptr, "ition", 5, nullptr));
    EXPECT_EQ(art(pieces.surface()), art(whole.surface()));
    EXPECT_EQ(currentPosition(pieces.dc).x, 10 + extentOf(pieces.dc, "Transition").cx);
    EXPECT_EQ(currentPosition(pieces.dc).y, 5);

    // Right alignment moves the position leftwards over the text; centring leaves it.
    const int width = extentOf(pieces.dc, "abc").cx;
    SetTextAlign(pieces.dc, TA_UPDATECP | TA_RIGHT);
    currentPosition(pieces.dc) = {150, 20};
    TextOut(pieces.dc, 0, 0, "abc", 3);
    EXPECT_EQ(currentPosition(pieces.dc).x, 150 - width);
    SetTextAlign(pieces.dc, TA_UPDATECP | TA_CENTER | TA_BASELINE);
    TextOut(pieces.dc, 0, 0, "abc", 3);
    EXPECT_EQ(currentPosition(pieces.dc).x, 150 - width);
    EXPECT_EQ(currentPosition(pieces.dc).y, 20);
}

// Column of the first ink pixel at or right of x0, or -1.
int firstInkColumn(const plt::gdi::Surface& s, int x0)
{
    for (int x = x0; x < s.width(); ++x)
        for (int y = 0; y < s.height(); ++y)
            if (s.pixel(x, y) == kInk)
                return x;
    return -1;
}

TEST_F(TextDraw, CharacterExtraAndDxMoveEachCharacter)
{
    Canvas plain(160, 30);
    SelectedFont f1(plain.dc, logFont("Arial", 16));
    SetBkMode(plain.dc, TRANSPARENT);
    TextOut(plain.dc, 2, 2, "l", 1);
    const int stem = firstInkColumn(plain.surface(), 0);
    const int advance = extentOf(plain.dc, "l").cx;
    ASSERT_GE(stem, 2);

    // Character extra: each following character starts `extra` further right.
    Canvas spaced(160, 30);
    SelectedFont f2(spaced.dc, logFont("Arial", 16));
    SetBkMode(spaced.dc, TRANSPARENT);
    SetTextCharacterExtra(spaced.dc, 9);
    TextOut(spaced.dc, 2, 2, "lll", 3);
    int x = stem;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(firstInkColumn(spaced.surface(), x), stem + i * (advance + 9)) << "character " << i;
        x = stem + i * (advance + 9) + 1 + 1;
    }

    // A dx array replaces advances and extra alike, and the box spans its sum.
    Canvas placed(160, 30);
    SelectedFont f3(placed.dc, logFont("Arial", 16));
    SetTextCharacterExtra(placed.dc, 9);
    const int dx[] = {30, 5, 40};
    ASSERT_TRUE(ExtTextOut(placed.dc, 2, 2, 0, nullptr, "lll", 3, dx));
    EXPECT_EQ(firstInkColumn(placed.surface(), 0), stem);
    EXPECT_EQ(firstInkColumn(placed.surface(), stem + 2), stem + 30);
    EXPECT_EQ(firstInkColumn(placed.surface(), stem + 32), stem + 35);
    const Rect box = boundsOf(placed.surface(), kBack);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.right, 2 + 75);
}

// The distances a dx array needs to place `text` as the font's advances plus `shares`
// handed to its spaces in turn.
std::vector<int> justifiedDx(HDC dc, const std::string& text, std::vector<int> shares)
{
    std::vector<int> dx;
    std::size_t next = 0;
    for (char ch : text) {
        int d = extentOf(dc, std::string(1, ch).c_str()).cx;
        if (ch == ' ')
            d += next < shares.size() ? shares[next++] : 0;
        dx.push_back(d);
    }
    return dx;
}

TEST_F(TextDraw, JustificationSpreadsTheExtraOverTheBreaksWithTheErrorTermCarried)
{
    const std::string line = "a b c d";
    struct Case {
        int extra, count;
        std::vector<int> shares; // floor(k * extra / count) in steps
    };
    for (const Case& c : {Case{10, 3, {3, 3, 4}}, Case{7, 2, {3, 4, 3}}, Case{-4, 3, {-2, -1, -1}},
             Case{3, 1, {3, 3, 3}}, Case{0, 3, {0, 0, 0}}, Case{25, 0, {0, 0, 0}}}) {
        SCOPED_TRACE(std::to_string(c.extra) + " over " + std::to_string(c.count));
        // One call, and the same line in two calls that continue from the current position:
        // the second call's breaks go on where the first call's stopped.
        Canvas one(160, 30);
        SelectedFont f1(one.dc, logFont("Arial", 16));
        ASSERT_NE(SetTextJustification(one.dc, c.extra, c.count), 0);
        ASSERT_TRUE(TextOut(one.dc, 4, 4, line.c_str(), int(line.size())));
        Canvas two(160, 30);
        SelectedFont f2(two.dc, logFont("Arial", 16));
        SetTextJustification(two.dc, c.extra, c.count);
        SetTextAlign(two.dc, TA_UPDATECP);
        currentPosition(two.dc) = {4, 4};
        TextOut(two.dc, 0, 0, "a b ", 4);
        TextOut(two.dc, 0, 0, "c d", 3);

        Canvas placed(160, 30);
        SelectedFont f3(placed.dc, logFont("Arial", 16));
        const std::vector<int> dx = justifiedDx(placed.dc, line, c.shares);
        ASSERT_TRUE(ExtTextOut(placed.dc, 4, 4, 0, nullptr, line.c_str(), int(line.size()), dx.data()));
        EXPECT_EQ(art(one.surface()), art(placed.surface()));
        EXPECT_EQ(art(two.surface()), art(placed.surface()));
    }
}

TEST_F(TextDraw, JustificationStartsAfreshWithEveryCallAndLeavesDxArraysAlone)
{
    const std::string line = "a b c";
    Canvas canvas(160, 60);
    SelectedFont font(canvas.dc, logFont("Arial", 16));
    SetTextJustification(canvas.dc, 9, 2);
    TextOut(canvas.dc, 4, 4, "x y", 3); // takes the first break's share
    const std::vector<int> plain = justifiedDx(canvas.dc, line, {});
    // A dx array places every character itself and uses no break.
    ExtTextOut(canvas.dc, 4, 22, 0, nullptr, line.c_str(), int(line.size()), plain.data());
    SetTextJustification(canvas.dc, 9, 2); // a new line: the error term is cleared
    TextOut(canvas.dc, 4, 40, line.c_str(), int(line.size()));

    Canvas expected(160, 60);
    SelectedFont font2(expected.dc, logFont("Arial", 16));
    const std::vector<int> first = justifiedDx(expected.dc, "x y", {4});
    ExtTextOut(expected.dc, 4, 4, 0, nullptr, "x y", 3, first.data());
    ExtTextOut(expected.dc, 4, 22, 0, nullptr, line.c_str(), int(line.size()), plain.data());
    const std::vector<int> full = justifiedDx(expected.dc, line, {4, 5});
    ExtTextOut(expected.dc, 4, 40, 0, nullptr, line.c_str(), int(line.size()), full.data());
    EXPECT_EQ(art(canvas.surface()), art(expected.surface()));

    EXPECT_EQ(SetTextJustification(canvas.dc, 5, -1), 0);
    EXPECT_EQ(SetTextJustification(0, 5, 1), 0);
}

TEST_F(TextDraw, ExtTextOutRectanglesOpaqueAndClip)
{
    // ETO_OPAQUE fills its rectangle with the background even when nothing else is drawn.
    Canvas canvas(100, 40);
    SelectedFont font(canvas.dc, logFont("Arial", 20));
    SetBkMode(canvas.dc, TRANSPARENT);
    const RECT r{60, 30, 10, 5}; // corners in either order
    ASSERT_TRUE(ExtTextOut(canvas.dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr));
    EXPECT_EQ(boundsOf(canvas.surface(), kBack), (Rect{10, 5, 60, 30}));
    EXPECT_EQ(countOf(canvas.surface(), kBack), 50 * 25);

    // ETO_CLIPPED: the text's ink and box stop at the rectangle.
    Canvas full(100, 40);
    SelectedFont f2(full.dc, logFont("Arial", 20));
    ASSERT_TRUE(ExtTextOut(full.dc, 3, 3, 0, nullptr, "WWWWW", 5, nullptr));
    Canvas clipped(100, 40);
    SelectedFont f3(clipped.dc, logFont("Arial", 20));
    const RECT clip{20, 8, 45, 18};
    ASSERT_TRUE(ExtTextOut(clipped.dc, 3, 3, ETO_CLIPPED, &clip, "WWWWW", 5, nullptr));
    const Rect inside{20, 8, 45, 18};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) {
            const std::uint32_t want = inside.contains(x, y) ? full.surface().pixel(x, y) : kPaper;
            ASSERT_EQ(clipped.surface().pixel(x, y), want) << x << "," << y;
        }
}

TEST_F(TextDraw, ClipRectanglesAndSurfaceBoundsCutTheText)
{
    // A rendering on a large bitmap is the reference; a small bitmap with a clip must show
    // the same pixels where the clip lets them through and nothing elsewhere.
    Canvas reference(160, 80);
    LOGFONT lf = logFont("Times New Roman", 30);
    lf.lfUnderline = 1;
    SelectedFont f1(reference.dc, lf);
    ASSERT_TRUE(TextOut(reference.dc, 30, 20, "Wipe", 4));

    const POINT offsets[] = {{0, 0}, {-40, -25}, {-70, 0}, {0, -45}};
    for (POINT off : offsets) {
        Canvas small(60, 30);
        SelectedFont f2(small.dc, lf);
        ExcludeClipRect(small.dc, 10, 0, 20, 30);
        ExcludeClipRect(small.dc, 0, 12, 60, 15);
        ASSERT_TRUE(TextOut(small.dc, 30 + off.x, 20 + off.y, "Wipe", 4));
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 60; ++x) {
                const bool clippedOut = (x >= 10 && x < 20) || (y >= 12 && y < 15);
                const std::uint32_t want = clippedOut ? kPaper : reference.surface().pixel(x - off.x, y - off.y);
                ASSERT_EQ(small.surface().pixel(x, y), want) << "offset " << off.x << "," << off.y << " at " << x << "," << y;
            }
    }
}

TEST_F(TextDraw, MappingScalesTheFontAndMovesTheReferencePoint)
{
    Canvas device(200, 60);
    SelectedFont f1(device.dc, logFont("Arial", 24));
    ASSERT_TRUE(TextOut(device.dc, 20, 10, "Zoom", 4));

    // A logical unit two pixels wide and high: a 12-unit font at (5, 0) with the window
    // origin at (-5, -5) lands on the same pixels as a 24-pixel font at (20, 10).
    Canvas mapped(200, 60);
    SetMapMode(mapped.dc, MM_ANISOTROPIC);
    SetWindowExt(mapped.dc, 1, 1);
    SetViewportExt(mapped.dc, 2, 2);
    SetWindowOrg(mapped.dc, -5, -5);
    SelectedFont f2(mapped.dc, logFont("Arial", 12));
    ASSERT_TRUE(TextOut(mapped.dc, 5, 0, "Zoom", 4));
    EXPECT_EQ(art(mapped.surface()), art(device.surface()));
}

TEST_F(TextDraw, EscapementTurnsTheBaseline)
{
    Canvas flat(120, 120);
    SelectedFont f1(flat.dc, logFont("Arial", 16));
    SetBkMode(flat.dc, TRANSPARENT);
    SetTextAlign(flat.dc, TA_BASELINE);
    const SIZE size = extentOf(flat.dc, "Rotate");
    TextOut(flat.dc, 60, 60, "Rotate", 6);
    const Rect ink = boundsOf(flat.surface(), kInk);
    const int inkCount = countOf(flat.surface(), kInk);

    struct Case {
        int escapement;
        POINT cpAfter; // where TA_UPDATECP leaves the position, from (60, 60)
    };
    for (Case c : {Case{900, {60, 60 - size.cx}}, Case{1800, {60 - size.cx, 60}}, Case{2700, {60, 60 + size.cx}},
             Case{-900, {60, 60 + size.cx}}}) {
        SCOPED_TRACE(c.escapement);
        Canvas turned(120, 120);
        LOGFONT lf = logFont("Arial", 16);
        lf.lfEscapement = c.escapement;
        SelectedFont f2(turned.dc, lf);
        SetBkMode(turned.dc, TRANSPARENT);
        SetTextAlign(turned.dc, TA_BASELINE | TA_UPDATECP);
        currentPosition(turned.dc) = {60, 60};
        TextOut(turned.dc, 0, 0, "Rotate", 6);
        EXPECT_EQ(currentPosition(turned.dc).x, c.cpAfter.x);
        EXPECT_EQ(currentPosition(turned.dc).y, c.cpAfter.y);
        // The ink turns about the reference point: same amount, box turned with it.
        const Rect r = boundsOf(turned.surface(), kInk);
        const int turns = ((c.escapement % 3600 + 3600) % 3600) / 900;
        Rect want = ink.offset(-60, -60);
        for (int i = 0; i < turns; ++i)
            want = Rect{want.top, -want.right, want.bottom, -want.left}; // 90 degrees counter-clockwise
        want = want.offset(60, 60);
        EXPECT_NEAR(r.left, want.left, 1);
        EXPECT_NEAR(r.right, want.right, 1);
        EXPECT_NEAR(r.top, want.top, 1);
        EXPECT_NEAR(r.bottom, want.bottom, 1);
        EXPECT_NEAR(countOf(turned.surface(), kInk), inkCount, inkCount / 10);
    }

    // An oblique baseline: text at 45 degrees runs up and to the right of the point.
    Canvas oblique(120, 120);
    LOGFONT lf = logFont("Arial", 16);
    lf.lfEscapement = 450;
    SelectedFont f3(oblique.dc, lf);
    SetBkMode(oblique.dc, TRANSPARENT);
    SetTextAlign(oblique.dc, TA_BASELINE);
    TextOut(oblique.dc, 30, 90, "Rotate", 6);
    const Rect r = boundsOf(oblique.surface(), kInk);
    EXPECT_GE(r.left, 30 - 12);
    EXPECT_LE(r.bottom, 90 + 5);
    EXPECT_NEAR(r.right - 30, size.cx * 707 / 1000, 12);
    EXPECT_NEAR(90 - r.top, size.cx * 707 / 1000, 14);
}

TEST_F(TextDraw, MonochromeAndPaletteTargetsTakeTheirOwnPixels)
{
    // Monochrome: colours go to black (0) or white (1), whichever is nearer.
    MemoryDc mono(60, 24, true);
    mono.surface().fill(1);
    SelectedFont f1(mono.dc, logFont("Arial", 16));
    SetTextColor(mono.dc, RGB(40, 40, 40));
    SetBkColor(mono.dc, RGB(220, 220, 220));
    ASSERT_TRUE(TextOut(mono.dc, 2, 2, "Mono", 4));
    int black = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 60; ++x) {
            ASSERT_LE(mono.surface().pixel(x, y), 1u);
            black += mono.surface().pixel(x, y) == 0;
        }
    EXPECT_GT(black, 20);
    SetTextColor(mono.dc, RGB(230, 230, 230));
    SetBkColor(mono.dc, RGB(0, 0, 0));
    mono.surface().fill(1);
    TextOut(mono.dc, 2, 2, "Mono", 4);
    EXPECT_EQ(mono.surface().pixel(2, 2), 0u) << "white-ish text on a black box";

    // Palette display: the text colour's pixel is what physicalColor gives.
    plt::gdi::resetGdi(gditest::displayOf(DisplayKind::Palette256));
    MemoryDc indexed(60, 24, false);
    indexed.surface().fill(7);
    SelectedFont f2(indexed.dc, logFont("Arial", 16));
    SetTextColor(indexed.dc, RGB(255, 0, 0));
    SetBkMode(indexed.dc, TRANSPARENT);
    ASSERT_TRUE(TextOut(indexed.dc, 2, 2, "Pal", 3));
    auto& g = plt::gdi::gdiState();
    const std::uint32_t red = plt::gdi::physicalColor(g, *g.dcs.get(indexed.dc), RGB(255, 0, 0));
    int ink = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 60; ++x) {
            const std::uint32_t p = indexed.surface().pixel(x, y);
            ASSERT_TRUE(p == 7 || p == red) << p;
            ink += p == red;
        }
    EXPECT_GT(ink, 20);
}

TEST_F(TextDraw, TextIgnoresTheRasterOperationAndSavedStateKeepsAlignment)
{
    Canvas a(80, 24);
    SelectedFont f1(a.dc, logFont("Arial", 16));
    TextOut(a.dc, 2, 2, "Rop", 3);
    Canvas b(80, 24);
    SelectedFont f2(b.dc, logFont("Arial", 16));
    plt::gdi::gdiState().dcs.get(b.dc)->state().rop2 = 6; // R2_NOT
    TextOut(b.dc, 2, 2, "Rop", 3);
    EXPECT_EQ(art(a.surface()), art(b.surface()));

    SetTextAlign(b.dc, TA_RIGHT | TA_BOTTOM);
    SetTextCharacterExtra(b.dc, 4);
    const int saved = SaveDC(b.dc);
    SetTextAlign(b.dc, TA_CENTER);
    SetTextCharacterExtra(b.dc, 0);
    RestoreDC(b.dc, saved);
    EXPECT_EQ(GetTextAlign(b.dc), TA_RIGHT | TA_BOTTOM);
    EXPECT_EQ(GetTextCharacterExtra(b.dc), 4);
}

} // namespace
