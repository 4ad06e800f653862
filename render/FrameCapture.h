// Reads what the screen shows into memory as blue, green, red, 0 rows, top row first, straight
// from the framebuffer the window's DC draws on: one pass over the frame, no drawing object
// and no allocation per frame. Every DC of the renderer's window draws into that framebuffer,
// so it holds what the window shows. A true-colour framebuffer holds its pixels in that very
// form and is copied as it is; a palette display's holds indexes, turned into the colours the
// hardware palette shows.
#pragma once

#include "platform/Win16Types.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace render {

class FrameCapture {
public:
    // Prepares for screens of width x height drawn through `windowDc`; false when its
    // framebuffer is smaller.
    bool open(HDC windowDc, int width, int height);
    // Reads the top-left width x height of the screen into `out`, which holds bytes().
    void capture(std::span<std::uint8_t> out) const;

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t bytes() const { return std::size_t(width_) * std::size_t(height_) * 4; }

private:
    HDC windowDc_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace render
