// Region handles and the DC's clip: what every drawing call may touch.
#include "GdiTestSupport.h"

#include <functional>
#include <vector>

using namespace gditest;

namespace {

// Regions are counted along with the other objects in TearDown, so a test has to delete every
// region it creates before it returns.
class ClipTest : public ::testing::TestWithParam<DisplayKind> {
protected:
    void SetUp() override { plt::gdi::resetGdi(displayOf(GetParam())); }
    void TearDown() override { expectNoLiveObjects(); }
};

TEST_P(ClipTest, EveryDrawingCallStaysInsideTheClip)
{
    MemoryDc src(40, 30, false);
    MemoryDc dst(40, 30, false);
    PatBlt(src.dc, 0, 0, 40, 30, BLACKNESS);
    HRGN ellipse = CreateEllipticRgn(3, 2, 31, 25);
    HRGN hole = CreateRectRgn(10, 10, 20, 14);
    // The result goes back into the first operand, which leaves an ellipse with a rectangular gap:
    // a clip made of many pieces, which a simple bounding box test would get wrong.
    CombineRgn(ellipse, ellipse, hole, RGN_DIFF);

    // Each call must turn every pixel of the region black on a white target. The BitBlt starts at
    // (-5, -5), so its 40 by 30 source reaches x 34 and y 24, just enough for a region that ends
    // at x 30 and y 24. NOTSRCERASE also gives black, as the inverse of black OR white.
    const std::vector<std::pair<const char*, std::function<void()>>> draws = {
        {"BitBlt", [&] { BitBlt(dst.dc, -5, -5, 60, 60, src.dc, 0, 0, SRCCOPY); }},
        {"PatBlt", [&] { PatBlt(dst.dc, 0, 0, 40, 30, BLACKNESS); }},
        {"StretchBlt", [&] { StretchBlt(dst.dc, 0, 0, 40, 30, src.dc, 0, 0, 7, 9, SRCCOPY); }},
        {"mirrored StretchBlt", [&] { StretchBlt(dst.dc, 39, 29, -40, -30, src.dc, 0, 0, 40, 30, NOTSRCERASE); }},
        {"SetPixel", [&] {
             for (int y = 0; y < 30; ++y)
                 for (int x = 0; x < 40; ++x)
                     SetPixel(dst.dc, x, y, RGB(0, 0, 0));
         }},
    };
    for (const auto& [name, draw] : draws) {
        SCOPED_TRACE(name);
        SelectClipRgn(dst.dc, 0);
        PatBlt(dst.dc, 0, 0, 40, 30, WHITENESS);
        EXPECT_EQ(SelectClipRgn(dst.dc, ellipse), COMPLEXREGION);
        draw();
        // The clip has to go before the pixels are read, since GetPixel returns CLR_INVALID
        // outside it.
        SelectClipRgn(dst.dc, 0);
        // Comparing the two conditions for equality checks both directions: no black outside the
        // region and no white left inside it.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(GetPixel(dst.dc, x, y) == RGB(0, 0, 0), bool(PtInRegion(ellipse, x, y))) << x << "," << y;
    }
    DeleteObject(ellipse);
    DeleteObject(hole);
}

TEST_P(ClipTest, TheDcKeepsItsOwnCopyAndSavedStatesKeepTheirs)
{
    MemoryDc dst(20, 20, false);
    HRGN r = CreateRectRgn(0, 0, 10, 10);
    SelectClipRgn(dst.dc, r);
    // Shrinks the region after it was selected; the clip box must still end at 10, not at 1.
    SetRectRgn(r, 0, 0, 1, 1);
    EXPECT_TRUE(DeleteObject(r)) << "the DC holds a copy, not the region";
    RECT box{};
    EXPECT_EQ(GetClipBox(dst.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 10);

    SaveDC(dst.dc);
    // Clips only ever narrow here: 0..10 cut with 5..30 leaves 5..10. Taking out 6..8 then makes a
    // ring, which holds (5, 9) but not (7, 7).
    EXPECT_EQ(IntersectClipRect(dst.dc, 5, 5, 30, 30), SIMPLEREGION);
    EXPECT_EQ(ExcludeClipRect(dst.dc, 6, 6, 8, 8), COMPLEXREGION);
    EXPECT_FALSE(PtVisible(dst.dc, 7, 7));
    EXPECT_TRUE(PtVisible(dst.dc, 5, 9));
    // NULLREGION because a clip at 105..110 has nothing in common with the bitmap, which is 20
    // wide.
    EXPECT_EQ(OffsetClipRgn(dst.dc, 100, 0), NULLREGION) << "moved off the bitmap";
    GetClipBox(dst.dc, &box);
    EXPECT_EQ(box.left, box.right);
    RECT probe{0, 0, 20, 20};
    EXPECT_FALSE(RectVisible(dst.dc, &probe));
    // -1 means the most recently saved state, so the narrowing, the hole and the offset are all
    // undone together and the clip is 0..10 again.
    RestoreDC(dst.dc, -1);
    EXPECT_EQ(GetClipBox(dst.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 10);

    EXPECT_EQ(SelectClipRgn(dst.dc, 0), SIMPLEREGION);
    GetClipBox(dst.dc, &box);
    EXPECT_EQ(box.right, 20) << "without a clip region the whole bitmap is visible";
}

TEST_P(ClipTest, ClipRectanglesAreLogicalAndTheClipBoxComesBackLogical)
{
    MemoryDc dst(20, 20, false);
    PatBlt(dst.dc, 0, 0, 20, 20, WHITENESS);
    SetMapMode(dst.dc, MM_ANISOTROPIC);
    SetWindowExt(dst.dc, 1, 1);
    SetViewportExt(dst.dc, 2, 2);
    IntersectClipRect(dst.dc, 1, 1, 4, 4); // device 2..8
    // Logical 0..10 covers all 20 device pixels, so only the clip can hold the black to 2..7.
    PatBlt(dst.dc, 0, 0, 10, 10, BLACKNESS);
    RECT box{};
    GetClipBox(dst.dc, &box);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.right, 4);
    // Back to one unit per pixel, so that the coordinates given to GetPixel below are device
    // pixels.
    SetMapMode(dst.dc, MM_TEXT);
    SelectClipRgn(dst.dc, 0);
    EXPECT_EQ(GetPixel(dst.dc, 2, 2), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dst.dc, 7, 7), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dst.dc, 8, 8), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dst.dc, 1, 1), RGB(255, 255, 255));
}

INSTANTIATE_TEST_SUITE_P(BothDisplays, ClipTest, ::testing::Values(DisplayKind::TrueColor, DisplayKind::Palette256),
    [](const testing::TestParamInfo<DisplayKind>& i) { return i.param == DisplayKind::TrueColor ? "TrueColor" : "Palette"; });

TEST(RegionHandles, ResultCodesBoxesAndRefusals)
{
    plt::gdi::resetGdi(displayOf(DisplayKind::TrueColor));
    // The corners are put in order, so this is the same region as 0, 0, 10, 10, as the RGN_COPY
    // case shows.
    HRGN a = CreateRectRgn(10, 10, 0, 0); // corners either way round
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN d = CreateRectRgn(0, 0, 0, 0);
    struct Case {
        int mode;
        int result;
        RECT box;
    };
    // With a at 0..10 and b at 5..15, AND leaves the square 5..10. DIFF leaves an L shape, which
    // is complex although its box is still that of a.
    const Case cases[] = {{RGN_AND, SIMPLEREGION, {5, 5, 10, 10}}, {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}},
        {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}}, {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}},
        {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}}};
    for (const Case& c : cases) {
        EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.result) << "mode " << c.mode;
        RECT box{};
        EXPECT_EQ(GetRgnBox(d, &box), c.result);
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.bottom, c.box.bottom);
    }
    EXPECT_EQ(CombineRgn(d, a, b, 9), ERROR);
    EXPECT_EQ(CombineRgn(d, a, 0, RGN_AND), ERROR);
    // One handle serves as target and both sources. Subtracting a region from itself empties it,
    // and d stays empty for the EqualRgn check below.
    EXPECT_EQ(CombineRgn(d, d, d, RGN_DIFF), NULLREGION);
    EXPECT_EQ(OffsetRgn(b, 100, 100), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(b, 105, 105));
    EXPECT_FALSE(PtInRegion(b, 115, 115)) << "right and bottom edges are outside";
    // Starts exactly where b now ends, at 115, and so shares no pixel with it.
    RECT touch{115, 115, 120, 120};
    EXPECT_FALSE(RectInRegion(b, &touch));

    const POINT triangle[3] = {{0, 0}, {10, 0}, {0, 10}};
    HRGN t = CreatePolygonRgn(triangle, 3, WINDING);
    EXPECT_NE(t, 0);
    EXPECT_EQ(CreatePolygonRgn(triangle, 3, 7), 0) << "an unknown fill mode";
    // Two points enclose no area, yet the call still gives a valid handle to an empty region,
    // which has to be deleted like the others.
    HRGN empty = CreatePolygonRgn(triangle, 2, ALTERNATE);
    RECT box{};
    EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
    EXPECT_TRUE(EqualRgn(empty, d));
    EXPECT_FALSE(EqualRgn(t, a));

    for (HRGN h : {a, b, d, t, empty})
        EXPECT_TRUE(DeleteObject(h));
    EXPECT_EQ(GetRgnBox(a, &box), ERROR) << "a deleted region";
    expectNoLiveObjects();
}

} // namespace
