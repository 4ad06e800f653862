// Blits beyond the raster operations: scaling and mirroring, stretch modes, copies within
// one bitmap, clipping to the surfaces, and the driver's transparent blits.
#include "GdiTestSupport.h"

#include <vector>

using namespace gditest;
using plt::gdi::Surface;

namespace {

// Each test runs once per display kind on a freshly reset GDI. TearDown runs after the test body
// has returned, when its local MemoryDc objects are already destroyed, so what is still live then
// is a leak.
class BlitTest : public ::testing::TestWithParam<DisplayKind> {
protected:
    void SetUp() override { plt::gdi::resetGdi(displayOf(GetParam())); }
    void TearDown() override { expectNoLiveObjects(); }
};

// Destination pixel k of an extent `to` reads source pixel k * from / to.
int reference(int k, int from, int to) { return int(std::int64_t(k) * from / to); }

TEST_P(BlitTest, StretchAndMirrorSampleTheSourceByTheRatio)
{
    std::mt19937 rng(7);
    struct Scale {
        int cxs, cys, cx, cy;
        bool flipX, flipY;
    };
    const Scale scales[] = {{10, 7, 23, 15, false, false}, {10, 7, 10, 7, true, false}, {10, 7, 10, 7, true, true},
        {16, 9, 5, 4, false, true}, {7, 3, 31, 3, true, false}};
    MemoryDc src(16, 9, false);
    fillRandom(src.surface(), rng);
    for (const Scale& s : scales) {
        SCOPED_TRACE(testing::Message() << s.cxs << "x" << s.cys << " -> " << s.cx << "x" << s.cy);
        MemoryDc dst(s.cx, s.cy, false);
        // This mode drops surplus pixels instead of combining them, so each target pixel equals
        // exactly one source pixel, which the comparison below depends on.
        SetStretchBltMode(dst.dc, COLORONCOLOR);
        // The platform's mirror idiom: a negative extent counts back from the corner.
        int xs = s.flipX ? s.cxs - 1 : 0, cxs = s.flipX ? -s.cxs : s.cxs;
        // For 7 rows the flipped source starts at row 6 with extent -7 and so runs from 6 down to
        // 0.
        int ys = s.flipY ? s.cys - 1 : 0, cys = s.flipY ? -s.cys : s.cys;
        ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, s.cx, s.cy, src.dc, xs, ys, cxs, cys, SRCCOPY));
        for (int y = 0; y < s.cy; ++y) {
            for (int x = 0; x < s.cx; ++x) {
                // From 10 to 23 columns, x = 22 reads 22 * 10 / 23 = 9, the last source column.
                // When mirrored, the ratio is applied first and the result is then counted from
                // the far edge: from 7 to 31, x = 30 gives 6, which becomes column 0.
                int sx = reference(x, s.cxs, s.cx), sy = reference(y, s.cys, s.cy);
                if (s.flipX)
                    sx = s.cxs - 1 - sx;
                if (s.flipY)
                    sy = s.cys - 1 - sy;
                ASSERT_EQ(dst.surface().pixel(x, y), src.surface().pixel(sx, sy)) << x << "," << y;
            }
        }
    }
}

TEST_P(BlitTest, ShrinkingModesKeepBlackOrWhiteOrDropScans)
{
    MemoryDc src(8, 1, true);
    MemoryDc dst(2, 1, true);
    // Left half: one black pixel among white. Right half: one white among black.
    const int bits[8] = {1, 1, 0, 1, 0, 0, 1, 0};
    for (int x = 0; x < 8; ++x)
        src.surface().setPixel(x, 0, std::uint32_t(bits[x]));
    struct Expect {
        int mode;
        std::uint32_t left, right;
    };
    // Four source pixels fall on each target pixel. BLACKONWHITE joins them with AND, so one black
    // pixel makes both halves 0; WHITEONBLACK uses OR, so one white pixel makes both 1.
    // COLORONCOLOR keeps source pixels 0 and 4, which are 1 and 0.
    for (Expect e : {Expect{BLACKONWHITE, 0, 0}, Expect{WHITEONBLACK, 1, 1}, Expect{COLORONCOLOR, 1, 0}}) {
        SetStretchBltMode(dst.dc, e.mode);
        ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 8, 1, SRCCOPY));
        EXPECT_EQ(dst.surface().pixel(0, 0), e.left) << "mode " << e.mode;
        EXPECT_EQ(dst.surface().pixel(1, 0), e.right) << "mode " << e.mode;
    }
}

TEST_P(BlitTest, OverlappingCopiesWithinOneBitmapMoveThePicture)
{
    std::mt19937 rng(11);
    // The shifts are smaller than the 10 by 6 block, so source and target overlap in every
    // combination. Both signs matter, because a copy running in one fixed direction would
    // overwrite pixels it still has to read for one of them. The moved block stays within the 20
    // by 12 bitmap.
    for (int dx : {-3, 0, 3}) {
        for (int dy : {-2, 0, 2}) {
            for (DWORD rop : {SRCCOPY, SRCINVERT}) {
                MemoryDc m(20, 12, false);
                fillRandom(m.surface(), rng);
                // A row-by-row snapshot, 20 entries to a row, since the blit overwrites part of
                // its own source.
                std::vector<std::uint32_t> before;
                for (int y = 0; y < 12; ++y)
                    for (int x = 0; x < 20; ++x)
                        before.push_back(m.surface().pixel(x, y));
                ASSERT_TRUE(BitBlt(m.dc, 4 + dx, 4 + dy, 10, 6, m.dc, 4, 4, rop));
                for (int y = 0; y < 6; ++y) {
                    for (int x = 0; x < 10; ++x) {
                        std::uint32_t s = before[std::size_t((4 + y) * 20 + 4 + x)];
                        std::uint32_t d = before[std::size_t((4 + dy + y) * 20 + 4 + dx + x)];
                        // Both operands are the values from before the call. For SRCINVERT without
                        // a shift they are the same pixel, so the whole block must become 0.
                        ASSERT_EQ(m.surface().pixel(4 + dx + x, 4 + dy + y), rop == SRCCOPY ? s : (s ^ d))
                            << "shift " << dx << "," << dy;
                    }
                }
            }
        }
    }
}

TEST_P(BlitTest, RectanglesOutsideTheSurfacesAreCutNotFollowed)
{
    MemoryDc src(10, 10, false);
    MemoryDc dst(10, 10, false);
    const Surface& s = dst.surface();
    struct Blit {
        int x, y, cx, cy, xs, ys;
    };
    // These cover targets partly and wholly outside, sources outside, a negative extent, a width
    // of zero and coordinates near the limit of 32 bits. The last one ends at -2147483000 +
    // 2147483000 = 0, just short of the surface.
    const Blit blits[] = {{-5, -5, 30, 30, 0, 0}, {8, 8, 100000, 100000, 0, 0}, {-100000, 0, 5, 5, 0, 0},
        {0, 0, 10, 10, -20, -20}, {0, 0, 10, 10, 9, 9}, {3, 3, -4, -4, 9, 9}, {0, 0, 0, 5, 0, 0},
        {-2147483000, -2147483000, 2147483000, 2147483000, 0, 0}};
    for (const Blit& b : blits) {
        PatBlt(dst.dc, 0, 0, 10, 10, WHITENESS);
        PatBlt(src.dc, 0, 0, 10, 10, BLACKNESS);
        // A rectangle with nothing left after cutting still counts as success; both calls must
        // return true for every entry, including the empty one.
        EXPECT_TRUE(BitBlt(dst.dc, b.x, b.y, b.cx, b.cy, src.dc, b.xs, b.ys, SRCCOPY));
        EXPECT_TRUE(StretchBlt(dst.dc, b.x, b.y, b.cx, b.cy, src.dc, b.xs, b.ys, 3, 3, SRCCOPY));
    }
    // A source corner at (9, 9) reaches one source pixel: only that one arrives.
    PatBlt(dst.dc, 0, 0, 10, 10, WHITENESS);
    // Target pixel (1, 0) would need source pixel (10, 9), which lies outside the 10 by 10 source,
    // so it keeps its white.
    BitBlt(dst.dc, 0, 0, 10, 10, src.dc, 9, 9, SRCCOPY);
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dst.dc, 1, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dst.dc, 0, 1), RGB(255, 255, 255));
    // A negative extent counts back from its corner, corner included.
    PatBlt(dst.dc, 0, 0, 10, 10, WHITENESS);
    // Covers 5 and 4 on each axis, so 3 and 6 are the nearest pixels that must stay white.
    PatBlt(dst.dc, 5, 5, -2, -2, BLACKNESS);
    EXPECT_EQ(GetPixel(dst.dc, 5, 5), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dst.dc, 4, 4), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dst.dc, 3, 3), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dst.dc, 6, 6), RGB(255, 255, 255));
    EXPECT_EQ(s.width(), 10);
}

TEST_P(BlitTest, NullBrushPaintsNothingAndPatBltRefusesSourceOperations)
{
    MemoryDc dst(4, 4, false);
    PatBlt(dst.dc, 0, 0, 4, 4, WHITENESS);
    HGDIOBJ old = SelectObject(dst.dc, GetStockObject(NULL_BRUSH));
    // Success and painting are separate matters: the call returns true although the null brush
    // leaves the white untouched.
    EXPECT_TRUE(PatBlt(dst.dc, 0, 0, 4, 4, PATCOPY));
    EXPECT_EQ(GetPixel(dst.dc, 2, 2), RGB(255, 255, 255));
    // PatBlt has no source to offer, so an operation that reads one is refused even though the
    // rectangle is valid.
    EXPECT_FALSE(PatBlt(dst.dc, 0, 0, 4, 4, SRCCOPY));
    EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 4, 4, 0, 0, 0, SRCCOPY)) << "a source operation without a source";
    SelectObject(dst.dc, old);
}

// BitBltPixels against the BitBlt calls it stands for, one pixel each, on two targets set up
// alike: every state that could send a pixel another way than the quick copy (scaling,
// several clip rectangles, origins, a raster operation, a monochrome source, one surface as
// both source and target, points off either surface).
TEST_P(BlitTest, BitBltPixelsDoesWhatOneBitBltPerPixelDoes)
{
    // prepare is a plain function pointer, so the lambdas in the table can't capture anything and
    // must work through the two handles they are given.
    struct Setup {
        const char* name;
        DWORD rop;
        bool monoSource;
        bool sameSurface;
        void (*prepare)(HDC target, HDC source);
    };
    const Setup setups[] = {
        {"plain copy", SRCCOPY, false, false, [](HDC, HDC) {}},
        {"origins", SRCCOPY, false, false,
            [](HDC t, HDC s) {
                // With both origins moved, point p lands on device pixel (p.x - 1, p.y + 3) of the
                // target and reads (p.x + 3, p.y + 4) of the source: for the target, 2 + p.x - 3
                // and 1 + p.y + 2.
                SetWindowOrg(t, 3, -2);
                SetViewportOrg(s, 4, 1);
            }},
        {"one clip rectangle", SRCCOPY, false, false, [](HDC t, HDC) { IntersectClipRect(t, 2, 3, 20, 15); }},
        {"two clip rectangles", SRCCOPY, false, false, [](HDC t, HDC) { ExcludeClipRect(t, 5, 0, 9, 40); }},
        {"scaled", SRCCOPY, false, false,
            [](HDC t, HDC) {
                // The mapping mode has to come first, because the extents are ignored in MM_TEXT.
                // With 1 to 2 across, one logical pixel then covers two device pixels, so a copy
                // of one pixel for each point would be wrong.
                SetMapMode(t, MM_ANISOTROPIC);
                SetWindowExt(t, 1, 1);
                SetViewportExt(t, 2, 1);
            }},
        {"raster operation", SRCINVERT, false, false, [](HDC, HDC) {}},
        {"monochrome source", SRCCOPY, true, false, [](HDC, HDC) {}},
        {"one surface", SRCCOPY, false, true, [](HDC, HDC) {}},
    };
    std::mt19937 rng(23);
    // x runs from -6 to 33 and y from -6 to 23, which goes past every edge of the 30 by 22 targets
    // and the 24 by 20 source.
    std::vector<POINT> points;
    for (int i = 0; i < 300; ++i)
        points.push_back(POINT{int(rng() % 40) - 6, int(rng() % 30) - 6}); // some off both surfaces
    // The repeat matters for SRCINVERT, where a second pass undoes the first, so points may not be
    // merged. When one surface is both source and target, their order counts as well, since a
    // later point can read what an earlier one wrote.
    points.push_back(POINT{points[0].x, points[0].y}); // a pixel copied twice

    for (const Setup& s : setups) {
        SCOPED_TRACE(s.name);
        MemoryDc source(24, 20, s.monoSource);
        fillRandom(source.surface(), rng);
        MemoryDc batched(30, 22, false), single(30, 22, false);
        fillRandom(batched.surface(), rng);
        // Both targets must start with the same picture, because SRCINVERT and the pixels no point
        // reaches carry the old contents into the result.
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 30; ++x)
                single.surface().setPixel(x, y, batched.surface().pixel(x, y));
        const HDC batchedSource = s.sameSurface ? batched.dc : source.dc;
        const HDC singleSource = s.sameSurface ? single.dc : source.dc;
        // The source keeps its prepared state through both the batch and the single blits, and is
        // restored only after the last of them.
        const int saved = SaveDC(source.dc);
        s.prepare(batched.dc, batchedSource);
        s.prepare(single.dc, s.sameSurface ? single.dc : HDC(0)); // a shared source is set up once

        // The corners (2, 1) and (-1, 3) are added to each point, just as the loop below does by
        // hand.
        const BOOL batchedResult
            = BitBltPixels(batched.dc, 2, 1, batchedSource, -1, 3, points.data(), int(points.size()), s.rop);
        BOOL singleResult = TRUE;
        // Overwritten on each pass, so the batch is compared with the answer of the last single
        // blit.
        for (const POINT& p : points)
            singleResult = BitBlt(single.dc, 2 + p.x, 1 + p.y, 1, 1, singleSource, -1 + p.x, 3 + p.y, s.rop);
        RestoreDC(source.dc, saved);

        EXPECT_EQ(batchedResult, singleResult);
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(batched.surface().pixel(x, y), single.surface().pixel(x, y)) << x << "," << y;
    }
}

TEST_P(BlitTest, BitBltPixelsRefusesWhatBitBltRefuses)
{
    MemoryDc source(4, 4, false), target(4, 4, false);
    const POINT points[2] = {{0, 0}, {1, 1}};
    // The count of zero is the one case here that succeeds; a null array or a negative count fails
    // before any pixel matters.
    EXPECT_TRUE(BitBltPixels(target.dc, 0, 0, source.dc, 0, 0, points, 0, SRCCOPY)) << "no points: nothing to fail";
    EXPECT_FALSE(BitBltPixels(target.dc, 0, 0, source.dc, 0, 0, nullptr, 2, SRCCOPY));
    EXPECT_FALSE(BitBltPixels(target.dc, 0, 0, source.dc, 0, 0, points, -1, SRCCOPY));
    EXPECT_FALSE(BitBltPixels(HDC(0x1234), 0, 0, source.dc, 0, 0, points, 2, SRCCOPY)) << "no such target";
    EXPECT_FALSE(BitBltPixels(target.dc, 0, 0, HDC(0), 0, 0, points, 2, SRCCOPY)) << "a copy needs its source";
}

INSTANTIATE_TEST_SUITE_P(BothDisplays, BlitTest, ::testing::Values(DisplayKind::TrueColor, DisplayKind::Palette256),
    [](const testing::TestParamInfo<DisplayKind>& i) { return i.param == DisplayKind::TrueColor ? "TrueColor" : "Palette"; });

// Runs over both displays itself rather than through the fixture, because it needs displays
// created with the extra argument.
TEST(DriverTransparency, BlitsLeaveOutTheBackgroundColourInModeThree)
{
    for (DisplayKind kind : {DisplayKind::TrueColor, DisplayKind::Palette256}) {
        plt::gdi::resetGdi(displayOf(kind, true));
        MemoryDc src(4, 1, false);
        MemoryDc dst(8, 1, false);
        // Pixels are compared for exact equality after a round trip through the bitmap, so these
        // must be colours that the palette display can also hold unchanged.
        const COLORREF key = RGB(255, 0, 255);
        const COLORREF colours[4] = {RGB(255, 0, 0), key, RGB(0, 0, 255), key};
        for (int x = 0; x < 4; ++x)
            SetPixel(src.dc, x, 0, colours[x]);
        PatBlt(dst.dc, 0, 0, 8, 1, BLACKNESS);
        // The colour left out is the background colour of the target DC, not of the source.
        SetBkColor(dst.dc, key);
        // SetBkMode returns the mode it replaces, so this also checks that a new DC starts out
        // opaque.
        ASSERT_EQ(SetBkMode(dst.dc, NEWTRANSPARENT), OPAQUE);
        BitBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY);
        // Reads source pixels 3, 2, 1, 0, that is key, blue, key, red. The keys leave the black
        // beneath them, giving 0, blue, 0, red in pixels 4 to 7.
        StretchBlt(dst.dc, 4, 0, 4, 1, src.dc, 3, 0, -4, 1, SRCCOPY);
        const COLORREF expected[8] = {RGB(255, 0, 0), 0, RGB(0, 0, 255), 0, 0, RGB(0, 0, 255), 0, RGB(255, 0, 0)};
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(GetPixel(dst.dc, x, 0), expected[x]) << "pixel " << x;
        SetBkMode(dst.dc, OPAQUE);
        BitBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY);
        EXPECT_EQ(GetPixel(dst.dc, 1, 0), key) << "opaque mode copies every pixel";
    }
    expectNoLiveObjects();
}

} // namespace
