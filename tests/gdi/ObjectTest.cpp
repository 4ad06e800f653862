// Handles, selection and deletion rules, saved DC states, bitmap descriptions and bits.
#include "GdiTestSupport.h"

#include <vector>

using namespace gditest;

namespace {

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override { plt::gdi::resetGdi(displayOf(DisplayKind::TrueColor)); }
    void TearDown() override { expectNoLiveObjects(); }
};

TEST_F(ObjectTest, StaleAndWrongKindHandlesFailWithoutHarm)
{
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HDC dc = CreateCompatibleDC(0);
    ASSERT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush)) << "deleted twice";
    EXPECT_EQ(SelectObject(dc, brush), 0) << "a stale brush";
    EXPECT_EQ(SelectObject(dc, dc), 0) << "a DC is no drawing object";
    EXPECT_EQ(SelectPalette(dc, HPALETTE(GetStockObject(WHITE_BRUSH)), FALSE), 0) << "a brush is no palette";
    EXPECT_EQ(SelectObject(dc, 0x7FFF), 0);
    EXPECT_EQ(GetObject(brush, 0, nullptr), 0);
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, HDC(brush), 0, 0, SRCCOPY));
    ASSERT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_FALSE(PatBlt(dc, 0, 0, 1, 1, PATCOPY)) << "a deleted DC";
    EXPECT_EQ(SetBkColor(dc, 0), CLR_INVALID);
    EXPECT_EQ(SaveDC(dc), 0);
}

TEST_F(ObjectTest, LiveCountsSeeEveryObjectAndExcludeStockOnes)
{
    std::vector<HGDIOBJ> made = {CreateSolidBrush(0), CreateHatchBrush(HS_CROSS, 0), CreatePen(PS_DOT, 1, 0),
        CreateBitmap(4, 4, 1, 1, nullptr)};
    HDC dc = CreateCompatibleDC(0);
    EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::Brush), 2u);
    EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::Pen), 1u);
    EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::Bitmap), 1u);
    EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::DC), 1u);
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH))) << "deleting a stock object is a harmless no-op";
    EXPECT_NE(GetObject(GetStockObject(BLACK_BRUSH), 0, nullptr), 0);
    for (HGDIOBJ h : made)
        EXPECT_TRUE(DeleteObject(h));
    DeleteDC(dc);
}

TEST_F(ObjectTest, SelectionSwapsAndProtectsSelectedObjects)
{
    HDC a = CreateCompatibleDC(0);
    HDC b = CreateCompatibleDC(0);
    HBITMAP bm = CreateBitmap(8, 8, 1, 1, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));

    HGDIOBJ firstBitmap = SelectObject(a, bm);
    EXPECT_NE(firstBitmap, 0) << "a new memory DC holds a 1x1 monochrome bitmap";
    BITMAP info{};
    GetObject(firstBitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(SelectObject(b, bm), 0) << "a bitmap lives in one DC at a time";
    EXPECT_FALSE(DeleteObject(bm)) << "selected objects cannot be deleted";

    HGDIOBJ oldBrush = SelectObject(a, brush);
    EXPECT_EQ(oldBrush, GetStockObject(WHITE_BRUSH));
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(SelectObject(a, oldBrush), brush);
    EXPECT_TRUE(DeleteObject(brush));

    EXPECT_TRUE(DeleteDC(a)) << "deleting a DC deselects, never deletes, its objects";
    EXPECT_EQ(SelectObject(b, bm), firstBitmap);
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(SelectObject(screen, bm), 0) << "only memory DCs take bitmaps";
    DeleteDC(screen);
    SelectObject(b, firstBitmap);
    EXPECT_TRUE(DeleteObject(bm));
    DeleteDC(b);
}

TEST_F(ObjectTest, SavedStatesComeBackByRelativeAndAbsoluteLevel)
{
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bm = CreateBitmap(4, 4, 1, 1, nullptr);
    HBRUSH brush = CreateSolidBrush(0);
    SetBkColor(dc, RGB(1, 1, 1));
    EXPECT_EQ(SaveDC(dc), 1);
    HGDIOBJ oldBitmap = SelectObject(dc, bm);
    SelectObject(dc, brush);
    SetBkColor(dc, RGB(2, 2, 2));
    SetStretchBltMode(dc, COLORONCOLOR);
    EXPECT_EQ(SaveDC(dc), 2);
    SetBkColor(dc, RGB(3, 3, 3));
    EXPECT_EQ(SaveDC(dc), 3);
    SetTextColor(dc, RGB(4, 4, 4));

    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetBkColor(dc), RGB(3, 3, 3));
    EXPECT_EQ(GetTextColor(dc), 0u);
    EXPECT_FALSE(RestoreDC(dc, 3)) << "level 3 is gone";
    EXPECT_FALSE(RestoreDC(dc, 0));
    EXPECT_TRUE(RestoreDC(dc, 1)) << "restores level 1 and drops level 2";
    EXPECT_EQ(GetBkColor(dc), RGB(1, 1, 1));
    EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);
    EXPECT_FALSE(RestoreDC(dc, -1));
    EXPECT_TRUE(DeleteObject(bm)) << "the bitmap went out with the restore";
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(SelectObject(dc, oldBitmap), oldBitmap);
    DeleteDC(dc);
}

TEST_F(ObjectTest, BitmapSizesFormatsAndRefusals)
{
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP colour = CreateCompatibleBitmap(screen, 13, 3);
    HBITMAP fromMono = CreateCompatibleBitmap(mem, 13, 3);
    BITMAP a{}, b{};
    GetObject(colour, sizeof a, &a);
    GetObject(fromMono, sizeof b, &b);
    EXPECT_EQ(a.bmBitsPixel, 32);
    EXPECT_EQ(a.bmWidthBytes, 52);
    EXPECT_EQ(b.bmBitsPixel, 1) << "compatible with a memory DC that holds a monochrome bitmap";
    EXPECT_EQ(b.bmWidthBytes, 2);

    EXPECT_EQ(CreateBitmap(-1, 5, 1, 1, nullptr), 0);
    EXPECT_EQ(CreateBitmap(40000, 5, 1, 1, nullptr), 0);
    EXPECT_EQ(CreateBitmap(30000, 30000, 1, 32, nullptr), 0) << "beyond the memory a bitmap may take";
    EXPECT_EQ(CreateBitmap(5, 5, 1, 4, nullptr), 0) << "no 4-bit device format on this display";
    HBITMAP empty = CreateCompatibleBitmap(screen, 0, 10);
    GetObject(empty, sizeof a, &a);
    EXPECT_EQ(a.bmWidth, 1);
    EXPECT_EQ(a.bmBitsPixel, 1);
    EXPECT_TRUE(DeleteObject(empty));

    for (HBITMAP h : {colour, fromMono})
        DeleteObject(h);
    DeleteDC(mem);
    DeleteDC(screen);
}

TEST_F(ObjectTest, BitmapBitsRoundTripInThePackedForm)
{
    const BYTE mono[4] = {0xA5, 0x80, 0x0F, 0x00}; // 9 x 2, rows padded to 16 bits
    HBITMAP m = CreateBitmap(9, 2, 1, 1, mono);
    BYTE back[4] = {};
    EXPECT_EQ(GetBitmapBits(m, sizeof back, back), 4);
    EXPECT_EQ(back[0], 0xA5);
    EXPECT_EQ(back[1], 0x80);
    EXPECT_EQ(back[2], 0x0F);
    EXPECT_EQ(back[3], 0x00) << "bits past the width read as 0";

    const BYTE rgb[8] = {1, 2, 3, 99, 4, 5, 6, 99};
    HBITMAP c = CreateBitmap(2, 1, 1, 32, rgb);
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, c);
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(6, 5, 4));
    EXPECT_EQ(GetPixel(dc, 2, 0), CLR_INVALID);
    SelectObject(dc, old);
    BYTE out[8] = {};
    EXPECT_EQ(GetBitmapBits(c, 6, out), 6) << "a short buffer takes what fits";
    EXPECT_EQ(out[4], 4);
    EXPECT_EQ(out[3], 0) << "the unused byte reads 0";
    DeleteDC(dc);
    DeleteObject(m);
    DeleteObject(c);
}

TEST_F(ObjectTest, ModesAndBrushOrigin)
{
    HDC dc = CreateCompatibleDC(0);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, NEWTRANSPARENT), 0) << "no driver transparency on this display";
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(SetStretchBltMode(dc, 9), 0);
    EXPECT_EQ(SetStretchBltMode(dc, COLORONCOLOR), BLACKONWHITE);
    EXPECT_EQ(SetBrushOrg(dc, 3, 4), 0u);
    EXPECT_EQ(GetBrushOrg(dc), MAKELONG(3, 4));
    DeleteDC(dc);

    plt::gdi::resetGdi(displayOf(DisplayKind::TrueColor, true));
    dc = CreateCompatibleDC(0);
    EXPECT_EQ(GetDeviceCaps(dc, CAPS1) & C1_TRANSPARENT, C1_TRANSPARENT);
    EXPECT_EQ(SetBkMode(dc, NEWTRANSPARENT), OPAQUE);
    DeleteDC(dc);
}

} // namespace
