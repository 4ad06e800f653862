// The renderer's PNG files read back by libpng hold every pixel as it was handed over, at
// widths around the sixteen pixels the row filter takes at a time.
#include "RenderTestSupport.h"

#include "render/PngEncoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

namespace {

TEST(PngEncoder, EveryPixelReadsBackAtAnyWidth)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "plt-png-encoder-test.png";
    std::mt19937 rng(11);
    render::PngEncoder encoder; // one encoder for all, as a folder of frames uses it
    for (int width : {1, 3, 15, 16, 17, 31, 32, 33, 48, 50}) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        const int height = 3;
        std::vector<std::uint32_t> pixels(std::size_t(width) * height);
        for (std::uint32_t& p : pixels)
            p = rng() & 0x00FFFFFFu;
        std::vector<std::uint8_t> bytes(pixels.size() * 4);
        std::memcpy(bytes.data(), pixels.data(), bytes.size()); // blue, green, red, 0
        ASSERT_TRUE(encoder.writeFile(render::FrameImage{width, height, bytes}, file));
        const auto read = rendertest::readPng(file.string());
        ASSERT_TRUE(read);
        ASSERT_EQ(read->width, width);
        ASSERT_EQ(read->height, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(read->at(x, y), pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)])
                    << "pixel " << x << ", row " << y;
    }
    std::filesystem::remove(file);
}

} // namespace
