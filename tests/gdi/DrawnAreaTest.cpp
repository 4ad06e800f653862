// The drawn area a window system reads to show only what changed: its rectangle list on its
// own, and every kind of drawing reporting what it wrote, checked against the pixels that
// changed.
#include "GdiTestSupport.h"

#include "platform/gdi/DrawnArea.h"

#include <functional>
#include <vector>

using namespace gditest;
using plt::gdi::DrawnArea;
using plt::gdi::Rect;

namespace {

// Checks the rectangle list by itself first, then through real drawing calls. The table test feeds
// rectangles to a `DrawnArea` and compares what `take` hands back, and the limit test fills an
// area to its capacity and one past it. The parameterized test turns on two areas on one surface,
// empties both, runs one call, and compares a pixel snapshot with what each area then reports.
// Emptying must come between refilling the surface and drawing, or a report could not be tied to
// the call under test.
struct AreaCase {
    const char* name;
    std::vector<Rect> added;
    std::vector<Rect> expected;
};

TEST(DrawnArea, KeepsRectanglesJoiningNeighboursAndHoldingWhatTheyCover)
{
    const AreaCase cases[] = {
        {"empty rectangles are nothing", {{3, 3, 3, 9}, {5, 5, 4, 6}}, {}},
        {"scattered pixels stay apart", {{1, 1, 2, 2}, {9, 4, 10, 5}, {4, 8, 5, 9}},
            {{1, 1, 2, 2}, {9, 4, 10, 5}, {4, 8, 5, 9}}},
        {"rows of one span join downwards", {{2, 0, 8, 1}, {2, 1, 8, 2}, {2, 2, 8, 3}}, {{2, 0, 8, 3}}},
        {"bands of one height join sideways", {{0, 4, 3, 9}, {3, 4, 6, 9}}, {{0, 4, 6, 9}}},
        {"a rectangle inside the last adds nothing", {{0, 0, 10, 10}, {2, 3, 4, 5}}, {{0, 0, 10, 10}}},
        {"other shapes stay apart", {{0, 0, 4, 4}, {2, 2, 6, 6}}, {{0, 0, 4, 4}, {2, 2, 6, 6}}},
    };
    // Shared by all cases on purpose: `take` has to replace the old contents, since a leftover
    // from the previous case would fail the comparison.
    std::vector<Rect> taken;
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnArea area;
        for (const Rect& r : c.added)
            area.add(r);
        EXPECT_EQ(area.empty(), c.expected.empty());
        area.take(taken);
        EXPECT_EQ(taken, c.expected);
        EXPECT_TRUE(area.empty()) << "taking starts again";
    }
}

TEST(DrawnArea, BeyondItsOwnersLimitItBecomesTheBoundingBox)
{
    // Both limits must be at least 6 for the box expected below, because the lowest row of the
    // pattern first appears at i = 6.
    for (const std::size_t most : {DrawnArea::kWindowRects, DrawnArea::kReaderRects}) {
        SCOPED_TRACE(most);
        DrawnArea area(most);
        EXPECT_EQ(area.mostRects(), most);
        // One-pixel rectangles two columns apart, so no two touch and none can be joined: i = 0
        // gives {0, 0, 1, 1}, i = 1 gives {2, 3, 3, 4}. The count therefore reaches the limit
        // exactly.
        for (std::size_t i = 0; i < most; ++i)
            area.add(Rect{int(i) * 2, int(i % 7) * 3, int(i) * 2 + 1, int(i % 7) * 3 + 1});
        std::vector<Rect> taken;
        area.take(taken);
        EXPECT_EQ(taken.size(), most);
        // Runs to `most` inclusive, one rectangle too many. The last ends at x = most * 2 + 1, and
        // the lowest row, i % 7 = 6, ends at 6 * 3 + 1 = 19.
        for (std::size_t i = 0; i <= most; ++i)
            area.add(Rect{int(i) * 2, int(i % 7) * 3, int(i) * 2 + 1, int(i % 7) * 3 + 1});
        area.take(taken);
        ASSERT_EQ(taken.size(), 1u) << "one more than the list holds: their bounding box";
        EXPECT_EQ(taken[0], (Rect{0, 0, int(most) * 2 + 1, 19}));
    }
}

class DrawnAreaDrawing : public ::testing::TestWithParam<DisplayKind> {
protected:
    void SetUp() override { plt::gdi::resetGdi(displayOf(GetParam())); }
    // Runs after the test body's locals are destroyed, so the memory DCs have already released
    // their objects; the brush has to be deleted by hand.
    void TearDown() override { expectNoLiveObjects(); }
};

// Each drawing call on a surface that keeps its drawn area: every pixel it changed lies in a
// rectangle it reported, and it reported nothing beyond what the call may touch. A reader's
// area beside the window system's is told the same, and taking one leaves the other.
TEST_P(DrawnAreaDrawing, EveryDrawingCallReportsThePixelsItChanged)
{
    constexpr int kW = 40, kH = 30;
    MemoryDc target(kW, kH, false);
    MemoryDc source(kW, kH, false);
    std::mt19937 rng(7);
    fillRandom(source.surface(), rng);
    const HBRUSH brush = CreateSolidBrush(RGB(10, 200, 30));
    // PatBlt and Ellipse paint with the selected brush, while FillRect is handed it directly.
    const HGDIOBJ oldBrush = SelectObject(target.dc, brush);
    const POINT points[] = {{1, 2}, {30, 4}, {17, 25}};
    std::vector<std::uint8_t> bits(std::size_t(8) * 4 * 6, 0x5A);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 8;
    info.bmiHeader.biHeight = 6;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;

    struct Call {
        const char* name;
        // Right and bottom are exclusive, and the surface edge cuts the limit: PatBlt from x = 20,
        // 25 wide, stops at 40 rather than 45.
        Rect limit; // what the call may touch
        std::function<void()> draw;
    };
    const RECT fill{5, 6, 12, 20};
    const Call calls[] = {
        {"BitBlt", {3, 4, 13, 11}, [&] { BitBlt(target.dc, 3, 4, 10, 7, source.dc, 0, 0, SRCCOPY); }},
        {"BitBlt with a raster operation", {3, 4, 13, 11}, [&] { BitBlt(target.dc, 3, 4, 10, 7, source.dc, 2, 1, SRCINVERT); }},
        {"PatBlt", {20, 0, 40, 5}, [&] { PatBlt(target.dc, 20, 0, 25, 5, PATCOPY); }},
        {"StretchBlt", {0, 10, 30, 30}, [&] { StretchBlt(target.dc, 0, 10, 30, 20, source.dc, 0, 0, 7, 5, SRCCOPY); }},
        {"BitBltPixels", {1, 2, 31, 26}, [&] { BitBltPixels(target.dc, 0, 0, source.dc, 0, 0, points, 3, SRCCOPY); }},
        {"SetPixel", {8, 9, 9, 10}, [&] { SetPixel(target.dc, 8, 9, RGB(1, 2, 3)); }},
        {"FillRect", {5, 6, 12, 20}, [&] { FillRect(target.dc, &fill, brush); }},
        {"Ellipse", {10, 3, 35, 28}, [&] { Ellipse(target.dc, 10, 3, 35, 28); }},
        {"TextOut", {0, 0, kW, kH}, [&] { TextOut(target.dc, 2, 2, "Wg", 2); }},
        {"SetDIBitsToDevice", {4, 4, 12, 10},
            [&] { SetDIBitsToDevice(target.dc, 4, 4, 8, 6, 0, 0, 0, 6, bits.data(), &info, DIB_RGB_COLORS); }},
    };
    plt::gdi::Surface& s = target.surface();
    s.keepDrawnArea();
    // Asserted, not merely expected, because the loop dereferences the reader's area.
    ASSERT_NE(s.keepReaderArea(DrawnArea::kReaderRects), nullptr);
    std::vector<Rect> drawn;
    std::vector<Rect> readerDrawn;
    for (const Call& c : calls) {
        SCOPED_TRACE(c.name);
        // Fresh noise before each call, so that a call painting the same brush colour as an
        // earlier one still changes pixels.
        fillRandom(s, rng);
        s.drawnArea()->take(drawn);
        s.readerArea()->take(readerDrawn);
        std::vector<std::uint32_t> before;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                before.push_back(s.pixel(x, y));
        c.draw();
        // The window system's area is emptied first; if that emptied the reader's too, the reader
        // check below would fail at the first changed pixel.
        s.drawnArea()->take(drawn);
        s.readerArea()->take(readerDrawn);
        int changed = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                // A pixel painted with the value it already had counts as unchanged, so it need
                // not be reported, though it may be.
                if (s.pixel(x, y) == before[std::size_t(y * kW + x)])
                    continue;
                ++changed;
                const auto holds = [&](const Rect& r) { return r.contains(x, y); };
                ASSERT_TRUE(std::any_of(drawn.begin(), drawn.end(), holds))
                    << "(" << x << ", " << y << ") changed unreported";
                ASSERT_TRUE(std::any_of(readerDrawn.begin(), readerDrawn.end(), holds))
                    << "(" << x << ", " << y << ") changed unreported to the reader";
            }
        }
        EXPECT_GT(changed, 0) << "the call drew nothing: the case shows nothing";
        // The intersection equals `r` only when `r` lies wholly inside the limit: {3, 4, 14, 11}
        // against {3, 4, 13, 11} loses a column and fails.
        for (const Rect& r : drawn)
            EXPECT_EQ(r.intersect(c.limit), r) << "reported beyond what the call may touch";
        for (const Rect& r : readerDrawn)
            EXPECT_EQ(r.intersect(c.limit), r) << "reported to the reader beyond what the call may touch";
    }
    // The old brush goes back first, so the new one is no longer selected when it is deleted.
    SelectObject(target.dc, oldBrush);
    DeleteObject(brush);
}

INSTANTIATE_TEST_SUITE_P(Displays, DrawnAreaDrawing, ::testing::Values(DisplayKind::TrueColor, DisplayKind::Palette256),
    [](const testing::TestParamInfo<DisplayKind>& i) { return i.param == DisplayKind::TrueColor ? "TrueColor" : "Palette"; });

} // namespace
