// Mapping modes: logical to device and back, isotropic adjustment, blits in mapped units.
#include "GdiTestSupport.h"

using namespace gditest;

namespace {

class MappingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plt::gdi::resetGdi(displayOf(DisplayKind::TrueColor));
        dc = CreateCompatibleDC(0);
    }
    void TearDown() override
    {
        DeleteDC(dc);
        expectNoLiveObjects();
    }
    POINT toDevice(int x, int y)
    {
        POINT p{x, y};
        LPtoDP(dc, &p, 1);
        return p;
    }
    HDC dc = 0;
};

TEST_F(MappingTest, PointsSurviveTheRoundTripInEveryMode)
{
    for (int mode = MM_TEXT; mode <= MM_ANISOTROPIC; ++mode) {
        SetMapMode(dc, mode);
        SetWindowExt(dc, 300, -200);
        SetViewportExt(dc, 150, 100);
        SetWindowOrg(dc, 17, -4);
        SetViewportOrg(dc, 5, 9);
        for (POINT p : {POINT{0, 0}, POINT{123, -77}, POINT{-3000, 2999}}) {
            POINT d = p;
            LPtoDP(dc, &d, 1);
            DPtoLP(dc, &d, 1);
            // One device pixel holds up to (window extent / viewport extent) logical units.
            EXPECT_NEAR(d.x, p.x, 20) << "mode " << mode;
            EXPECT_NEAR(d.y, p.y, 20) << "mode " << mode;
        }
    }
}

TEST_F(MappingTest, ModesScaleOriginsAndExtentsAsSet)
{
    EXPECT_EQ(SetWindowExt(dc, 10, 10), 0u) << "MM_TEXT takes no extents";
    SetViewportOrg(dc, 10, 20);
    EXPECT_EQ(toDevice(1, 1).x, 11);

    EXPECT_EQ(SetMapMode(dc, MM_ANISOTROPIC), MM_TEXT);
    SetWindowExt(dc, 100, 100);
    SetViewportExt(dc, 200, -50);
    POINT p = toDevice(10, 10);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 15);
    EXPECT_EQ(GetViewportExt(dc), MAKELONG(200, WORD(-50)));

    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExt(dc, 100, 100);
    SetViewportExt(dc, 200, -50);
    EXPECT_EQ(GetViewportExt(dc), MAKELONG(50, WORD(-50))) << "the smaller scale wins on both axes";

    SetMapMode(dc, MM_LOMETRIC);
    SetViewportOrg(dc, 0, 0);
    p = toDevice(0, 100);
    EXPECT_LT(p.y, 0) << "metric modes count y upwards";
    EXPECT_EQ(SetMapMode(dc, 42), 0);
    EXPECT_EQ(GetMapMode(dc), MM_LOMETRIC);
}

TEST_F(MappingTest, BlitsAndSavedStatesUseTheMapping)
{
    MemoryDc src(4, 4, false);
    MemoryDc dst(8, 8, false);
    PatBlt(src.dc, 0, 0, 4, 4, BLACKNESS);
    PatBlt(dst.dc, 0, 0, 8, 8, WHITENESS);
    SaveDC(dst.dc);
    SetMapMode(dst.dc, MM_ANISOTROPIC);
    SetWindowExt(dst.dc, 1, 1);
    SetViewportExt(dst.dc, 2, 2);
    EXPECT_TRUE(BitBlt(dst.dc, 1, 1, 2, 2, src.dc, 0, 0, SRCCOPY)) << "two logical units are four pixels";
    RestoreDC(dst.dc, -1);
    EXPECT_EQ(GetMapMode(dst.dc), MM_TEXT);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(GetPixel(dst.dc, x, y), (x >= 2 && x < 6 && y >= 2 && y < 6) ? RGB(0, 0, 0) : RGB(255, 255, 255))
                << x << "," << y;
}

} // namespace
