// The program's icon at the icon themes' sizes: whole multiples repeat or average pixels,
// other sizes weight each pixel by what it covers, and icons that cannot be drawn opaque are
// refused.
#include "tools/icon-writer/IconScaling.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using plt::user::IconImage;

IconImage icon(int width, int height, std::initializer_list<std::uint32_t> pixels)
{
    IconImage i;
    i.width = width;
    i.height = height;
    i.pixels = pixels;
    return i;
}

// The result's pixel at x, y as 0x00RRGGBB.
std::uint32_t at(const std::vector<std::uint8_t>& bgrx, int size, int x, int y)
{
    const std::uint8_t* p = &bgrx[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

TEST(IconScaling, EachPixelIsTheAverageOfTheIconsPixelsItCovers)
{
    const IconImage checks = icon(2, 2, {0x000000, 0xFFFFFF, 0x204060, 0x806040});
    struct Case {
        int size;
        int x, y;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {2, 1, 0, 0xFFFFFF},  // the same size: the same pixels
        {4, 0, 1, 0x000000},  // twice the size: each pixel repeated
        {4, 3, 3, 0x806040},
        {1, 0, 0, 0x686868},  // half: the four averaged, rounded
        {3, 1, 0, 0x808080},  // between: half of black, half of white
        {3, 1, 1, 0x686868},  // the middle covers a quarter of each
        {3, 0, 2, 0x204060},  // a corner lies on one pixel alone
    };
    for (const Case& c : cases) {
        const auto scaled = icon_writer::scaledIcon(checks, c.size);
        ASSERT_TRUE(scaled) << c.size;
        ASSERT_EQ(scaled->size(), std::size_t(c.size * c.size * 4));
        EXPECT_EQ(at(*scaled, c.size, c.x, c.y), c.expected) << c.size << " at " << c.x << "," << c.y;
    }
}

TEST(IconScaling, IconsThatCannotBeDrawnOpaqueAreRefused)
{
    EXPECT_FALSE(icon_writer::scaledIcon(icon(1, 2, {0x123456, IconImage::kTransparent}), 16)) << "a transparent pixel";
    EXPECT_FALSE(icon_writer::scaledIcon(icon(2, 2, {0x123456}), 16)) << "fewer pixels than its size";
    EXPECT_FALSE(icon_writer::scaledIcon(icon(0, 0, {}), 16)) << "no pixels";
    EXPECT_FALSE(icon_writer::scaledIcon(icon(1, 1, {0x123456}), 0)) << "no size";
}

} // namespace
