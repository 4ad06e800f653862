// Narrow, tall copies are kept back and done together (blit/NarrowCopies.h): whatever reads or
// writes either surface afterwards sees exactly what copying at once would have left.
#include "GdiTestSupport.h"

#include <vector>

using namespace gditest;

namespace {

class NarrowCopies : public ::testing::TestWithParam<DisplayKind> {
protected:
    void SetUp() override { plt::gdi::resetGdi(displayOf(GetParam())); }
    void TearDown() override { expectNoLiveObjects(); }
};

constexpr int kW = 40, kH = 60;

std::vector<std::uint32_t> pixelsOf(plt::gdi::Surface& s)
{
    std::vector<std::uint32_t> out;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            out.push_back(s.pixel(x, y));
    return out;
}

// Narrow copies (columns of the whole height, one over another, a band of other rows), then a
// write to their source and a source that goes: the destination shows what each copy took
// when it was asked for, as the test computes it.
TEST_P(NarrowCopies, WhatFollowsSeesTheCopiesDoneInTheirOrder)
{
    std::mt19937 rng(11);
    MemoryDc src(kW, kH, false), dst(kW, kH, false);
    fillRandom(src.surface(), rng);
    fillRandom(dst.surface(), rng);
    std::vector<std::uint32_t> expected = pixelsOf(dst.surface());
    const std::vector<std::uint32_t> source = pixelsOf(src.surface());
    const auto copyExpected = [&](int x, int y, int cx, int cy, int xs, int ys) {
        for (int j = 0; j < cy; ++j)
            for (int i = 0; i < cx; ++i)
                expected[std::size_t((y + j) * kW + x + i)] = source[std::size_t((ys + j) * kW + xs + i)];
    };
    // Columns of the whole height, a later one over an earlier one, and a band of other rows.
    const struct {
        int x, y, cx, cy, xs, ys;
    } copies[] = {{3, 0, 1, kH, 7, 0}, {10, 0, 2, kH, 1, 0}, {11, 0, 1, kH, 30, 0}, {20, 5, 3, 50, 2, 9},
        {21, 5, 1, 50, 0, 0}};
    for (const auto& c : copies) {
        ASSERT_TRUE(BitBlt(dst.dc, c.x, c.y, c.cx, c.cy, src.dc, c.xs, c.ys, SRCCOPY));
        copyExpected(c.x, c.y, c.cx, c.cy, c.xs, c.ys);
    }
    // A write to the source after the copies: the copies took the source as it was.
    const HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    const HGDIOBJ old = SelectObject(src.dc, brush);
    PatBlt(src.dc, 0, 0, kW, kH, PATCOPY);
    SelectObject(src.dc, old);
    DeleteObject(brush);
    EXPECT_EQ(pixelsOf(dst.surface()), expected);

    // Copies kept back whose source goes before anything reads them.
    {
        MemoryDc gone(kW, kH, false);
        fillRandom(gone.surface(), rng);
        const std::vector<std::uint32_t> before = pixelsOf(gone.surface());
        ASSERT_TRUE(BitBlt(dst.dc, 5, 0, 1, kH, gone.dc, 9, 0, SRCCOPY));
        for (int y = 0; y < kH; ++y)
            expected[std::size_t(y * kW + 5)] = before[std::size_t(y * kW + 9)];
    }
    EXPECT_EQ(pixelsOf(dst.surface()), expected);
    EXPECT_EQ(GetPixel(dst.dc, 5, 7), colorOf(expected[std::size_t(7 * kW + 5)], dst.surface().format()));
}

INSTANTIATE_TEST_SUITE_P(Displays, NarrowCopies, ::testing::Values(DisplayKind::TrueColor, DisplayKind::Palette256),
    [](const testing::TestParamInfo<DisplayKind>& i) { return i.param == DisplayKind::TrueColor ? "TrueColor" : "Palette"; });

} // namespace
