// A picture as the tests compare it: raw pixel values, top row first, and the comparison that
// says how many pixels differ and where the first one is.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace testsupport {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    void set(int x, int y, std::uint32_t value) { pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = value; }
    bool operator==(const PixelImage&) const = default;
};

inline ::testing::AssertionResult sameImage(const PixelImage& actual, const PixelImage& expected)
{
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << "the picture is " << actual.width << "x" << actual.height << ", not "
                                             << expected.width << "x" << expected.height;
    long wrong = 0;
    int fx = -1, fy = -1;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x)
            if (actual.at(x, y) != expected.at(x, y) && wrong++ == 0) {
                fx = x;
                fy = y;
            }
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ, the first at (" << fx << ", " << fy << "): "
                                         << std::hex << actual.at(fx, fy) << " instead of " << expected.at(fx, fy);
}

} // namespace testsupport
