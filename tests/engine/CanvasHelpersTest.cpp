// The engine's shared drawing operations: masks, transparent copies, mirrored and scaled
// copies, snapshots, packed DIBs; and that each releases what it makes.
#include "engine/CanvasHelpers.h"
#include "engine/TransStatus.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/LocalMemory.h"

#include "../gdi/GdiTestSupport.h"

using namespace gditest;
using namespace engine;

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

class CanvasHelpersTest : public ::testing::TestWithParam<DisplayKind> {
protected:
    void SetUp() override
    {
        plt::gdi::resetGdi(displayOf(GetParam()));
        screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        DeleteDC(screen);
        expectNoLiveObjects();
        EXPECT_EQ(plt::kernel::liveGlobalBlocks(), 0u);
        EXPECT_EQ(plt::kernel::liveLocalBlocks(), 0u);
    }
    // A 4x2 picture: red, key, blue, key over green, green, key, red.
    void paintPicture(HDC dc)
    {
        const COLORREF rows[2][4] = {{kRed, kKey, kBlue, kKey}, {kGreen, kGreen, kKey, kRed}};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                SetPixel(dc, x, y, rows[y][x]);
    }
    HDC screen = 0;
};

TEST_P(CanvasHelpersTest, MaskMarksTheTransparentColourAndTransparentCopyShowsTheBackgroundThere)
{
    MemoryDc picture(4, 2, false);
    MemoryDc target(4, 2, false);
    paintPicture(picture.dc);
    PatBlt(target.dc, 0, 0, 4, 2, BLACKNESS);
    HBITMAP background = SaveScreenRect(target.dc, 0, 0, 4, 2, FALSE);
    HBITMAP mask = MakeMask(picture.dc, 0, 0, 4, 2, kKey);
    ASSERT_TRUE(background && mask);
    HDC maskDc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(maskDc, mask);
    EXPECT_EQ(GetPixel(maskDc, 1, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(maskDc, 0, 0), RGB(0, 0, 0));
    SelectObject(maskDc, old);
    DeleteDC(maskDc);

    PatBlt(target.dc, 0, 0, 4, 2, WHITENESS); // the background copy still holds black
    ASSERT_TRUE(TransparentCopy(target.dc, 0, 0, 4, 2, picture.dc, 0, 0, SRCCOPY, 0, 0, 0, 0, background, mask));
    EXPECT_EQ(GetPixel(target.dc, 0, 0), kRed);
    EXPECT_EQ(GetPixel(target.dc, 1, 0), RGB(0, 0, 0)) << "the background shows through the key colour";
    EXPECT_EQ(GetPixel(target.dc, 2, 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(target.dc, 3, 1), kRed);
    EXPECT_EQ(GetTextColor(target.dc), 0u);
    EXPECT_EQ(GetBkColor(picture.dc), RGB(255, 255, 255)) << "colours are put back";

    // A mask of a colour the picture lacks is all black: the copy is a plain copy.
    HBITMAP none = MakeMask(picture.dc, 0, 0, 4, 2, RGB(1, 2, 3));
    TransparentCopy(target.dc, 0, 0, 4, 2, picture.dc, 0, 0, SRCCOPY, 0, 0, 0, 0, background, none);
    EXPECT_EQ(GetPixel(target.dc, 1, 0), kKey);
    EXPECT_FALSE(TransparentCopy(target.dc, 0, 0, 4, 2, picture.dc, 0, 0, SRCCOPY, 0, 0, 0, 0, background, 0));
    for (HBITMAP b : {background, mask, none})
        DeleteObject(b);
}

TEST_P(CanvasHelpersTest, ComposeAndUndoLeaveTheSourceDcAsItWas)
{
    MemoryDc picture(4, 2, false);
    MemoryDc target(4, 2, false);
    paintPicture(picture.dc);
    PatBlt(target.dc, 0, 0, 4, 2, BLACKNESS);
    HBITMAP background = SaveScreenRect(target.dc, 0, 0, 4, 2, TRUE);
    HBITMAP mask = MakeMask(picture.dc, 0, 0, 4, 2, kKey);
    int xs = 3, ys = 3;
    HPALETTE saved = 0;
    // The mask covers the source rectangle from (0, 0).
    HBITMAP own = ComposeTransparent(target.dc, picture.dc, 0, 0, 4, 2, TRUE, kKey, background, mask, &xs, &ys, &saved, 0);
    ASSERT_EQ(own, picture.bitmap);
    EXPECT_EQ(xs, 0);
    EXPECT_EQ(GetPixel(picture.dc, 1, 0), RGB(0, 0, 0)) << "the composed picture is what the source DC shows now";
    EXPECT_EQ(GetPixel(picture.dc, 2, 0), kBlue);
    UndoCompose(picture.dc, TRUE, own, saved);
    EXPECT_EQ(GetPixel(picture.dc, 1, 0), kKey);
    DeleteObject(background);
    DeleteObject(mask);
}

TEST_P(CanvasHelpersTest, MirrorsStretchesAndTheBufferedCopy)
{
    MemoryDc picture(4, 2, false);
    paintPicture(picture.dc);
    HBITMAP bm = 0, old = 0;
    HDC turned = MirrorCopy(0, picture.dc, 4, 2, TRUE, TRUE, &bm, &old);
    ASSERT_TRUE(turned);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(GetPixel(turned, x, y), GetPixel(picture.dc, 3 - x, 1 - y)) << "turned by 180 degrees";
    ReleaseCopy(turned, bm, old);

    int cx = 0, cy = 0;
    HDC flipped = MirrorSourceBitmap(screen, picture.dc, &cx, &cy, FALSE, TRUE, FALSE, &bm, &old, 0);
    EXPECT_EQ(cx, 4);
    EXPECT_EQ(GetPixel(flipped, 0, 1), kRed);
    ReleaseCopy(flipped, bm, old);

    MemoryDc target(8, 4, false);
    PatBlt(target.dc, 0, 0, 8, 4, WHITENESS);
    StretchCopy(target.dc, 0, 0, 8, 4, picture.dc, 0, 0, 4, 2, BLACKNESS, 0);
    EXPECT_EQ(GetPixel(target.dc, 1, 1), kRed) << "without a buffer the operation is ignored";
    MemoryDc buffer(8, 4, false);
    StretchCopy(target.dc, 0, 0, 8, 4, picture.dc, 0, 0, 4, 2, NOTSRCCOPY, buffer.dc);
    // NOT of red: of its colour on true colour, of its index (249 -> 6) on the palette display.
    const COLORREF inverted = GetParam() == DisplayKind::TrueColor ? RGB(0, 255, 255) : RGB(0, 191, 191);
    EXPECT_EQ(GetPixel(target.dc, 1, 1), inverted) << "through the buffer with the operation";

    HBITMAP scaled = StretchSourceRect(picture.dc, 2, 1, 2, 0, 9, 9);
    HDC s = CreateCompatibleDC(0);
    HGDIOBJ o = SelectObject(s, scaled);
    EXPECT_EQ(GetPixel(s, 0, 0), kBlue) << "the source rectangle is cut to the bitmap";
    SelectObject(s, o);
    DeleteDC(s);
    DeleteObject(scaled);
}

TEST_P(CanvasHelpersTest, PackedDibsRoundTripAndDrawDibWithoutOneFills)
{
    MemoryDc picture(4, 2, false);
    paintPicture(picture.dc);
    HGLOBAL dib = BitmapToDib(picture.bitmap, BI_RGB, 0, screen, 0, 0);
    ASSERT_TRUE(dib);
    MemoryDc target(4, 2, false);
    EXPECT_TRUE(DrawDib(target.dc, 0, 0, 3, 1, dib, 1, 1, SRCCOPY, DIB_RGB_COLORS));
    EXPECT_EQ(GetPixel(target.dc, 0, 0), kGreen) << "(xs, ys) counts from the picture's top";
    EXPECT_EQ(GetPixel(target.dc, 2, 0), kRed);
    GlobalFree(dib);

    HBRUSH brush = CreateSolidBrush(kBlue);
    HGDIOBJ old = SelectObject(target.dc, brush);
    EXPECT_TRUE(DrawDib(target.dc, 0, 0, 4, 2, 0, 0, 0, PATCOPY, DIB_RGB_COLORS));
    EXPECT_EQ(GetPixel(target.dc, 3, 1), kBlue);
    SelectObject(target.dc, old);
    DeleteObject(brush);
}

TEST_P(CanvasHelpersTest, SnapshotsAndScreenColourCopiesCloseCleanly)
{
    MemoryDc picture(4, 2, false);
    MemoryDc target(4, 2, false);
    paintPicture(picture.dc);
    PatBlt(target.dc, 0, 0, 4, 2, BLACKNESS);
    CANVASINFO snapshot;
    HDC snap = OpenSnapshot(target.dc, picture.dc, 0, 0, 4, 2, 0, &snapshot);
    ASSERT_TRUE(snap);
    EXPECT_EQ(GetPixel(snap, 2, 1), RGB(0, 0, 0));
    CloseCanvas(&snapshot);

    CANVASINFO copy;
    HDC colours = OpenScreenColorCopy(target.dc, picture.dc, 1, 0, 3, 2, &copy);
    ASSERT_TRUE(colours);
    EXPECT_EQ(GetPixel(colours, 1, 0), kBlue) << "the picture from (1, 0), in the screen's colours";
    EXPECT_EQ(TRANSSTATUS, TS_RUNNING);
    CloseCanvas(&copy);
    EXPECT_EQ(GetPixel(picture.dc, 0, 0), kRed) << "the picture is back in its DC";
}

TEST_P(CanvasHelpersTest, WithoutRoomForTheirBitmapHelpersReturnZeroAndReleaseWhatTheyMade)
{
    constexpr int kTooWide = 40000; // wider than any bitmap may be
    MemoryDc picture(4, 2, false);
    paintPicture(picture.dc);
    TRANSSTATUS = TS_RUNNING;
    EXPECT_EQ(SaveScreenRect(picture.dc, 0, 0, kTooWide, 2, TRUE), 0) << "with a system palette copy";
    EXPECT_EQ(SaveScreenRect(picture.dc, 0, 0, kTooWide, 2, FALSE), 0);
    EXPECT_EQ(MakeMask(picture.dc, 0, 0, kTooWide, 2, kKey), 0);
    EXPECT_EQ(StretchSourceRect(picture.dc, kTooWide, 2, 0, 0, 4, 2), 0);
    HBITMAP bm = 0, old = 0;
    EXPECT_EQ(MirrorCopy(0, picture.dc, kTooWide, 2, TRUE, FALSE, &bm, &old), 0);
    EXPECT_EQ(TRANSSTATUS, TS_RUNNING);

    CANVASINFO snapshot;
    EXPECT_EQ(OpenSnapshot(screen, picture.dc, 0, 0, kTooWide, 2, 0, &snapshot), 0);
    EXPECT_EQ(TRANSSTATUS, TS_NOMEMORY);
    TRANSSTATUS = TS_RUNNING;
    CANVASINFO copy;
    EXPECT_EQ(OpenScreenColorCopy(screen, picture.dc, 0, 0, kTooWide, 2, &copy), 0);
    EXPECT_EQ(TRANSSTATUS, TS_NOMEMORY);
    TRANSSTATUS = TS_RUNNING;
    CloseCanvas(&snapshot); // a canvas that did not open closes as nothing
    CloseCanvas(&copy);
    EXPECT_EQ(GetPixel(picture.dc, 0, 0), kRed) << "the picture is still in its DC";
}

INSTANTIATE_TEST_SUITE_P(BothDisplays, CanvasHelpersTest, ::testing::Values(DisplayKind::TrueColor, DisplayKind::Palette256),
    [](const testing::TestParamInfo<DisplayKind>& i) { return i.param == DisplayKind::TrueColor ? "TrueColor" : "Palette"; });

} // namespace
