// One picture of the screen as the renderer hands it on: rows top first, four bytes a pixel
// in the order blue, green, red, 0 (a 32-bit top-down DIB), rows packed without padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace render {

struct FrameImage {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> pixels; // height * rowBytes() bytes

    std::size_t rowBytes() const { return std::size_t(width) * 4; }
    const std::uint8_t* row(int y) const { return pixels.data() + std::size_t(y) * rowBytes(); }
};

} // namespace render
