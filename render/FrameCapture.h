// Reads what the screen shows into memory, one frame after another, without allocating per
// frame: the screen is copied into a memory bitmap and read from there as blue, green, red, 0
// rows, top row first. A 32-bit bitmap holds its pixels in that very form, so GetBitmapBits
// copies them as they are; on a palette display the bitmap holds indexes, and GetDIBits turns
// them into the colours the hardware palette shows.
//
// Two buffers take turns: after a capture, current() is the screen just read and the other
// buffer still holds the capture before it, so a frame can be compared with its predecessor.
#pragma once

#include "platform/Win16Types.h"
#include "render/FrameImage.h"

#include <cstdint>
#include <memory>

namespace render {

class FrameCapture {
public:
    FrameCapture() = default;
    ~FrameCapture();
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;

    // Prepares for screens of width x height compatible with `screenDc`; false when the
    // memory or the drawing objects cannot be had.
    bool open(HDC screenDc, int width, int height);
    // Reads the top-left width x height of `screenDc`; false when the read fails.
    bool capture(HDC screenDc);

    FrameImage current() const { return image(current_.get()); }
    // True when the last two captures are equal pixel for pixel; false before the second.
    bool sameAsPrevious() const;

private:
    FrameImage image(const std::uint8_t* pixels) const;

    int width_ = 0;
    int height_ = 0;
    std::size_t bytes_ = 0;
    int captures_ = 0;
    bool ownFormat_ = false; // the bitmap's own bits are the frame's form
    HDC memoryDc_ = 0;
    HBITMAP bitmap_ = 0;
    HGDIOBJ oldBitmap_ = 0;
    std::unique_ptr<std::uint8_t[]> current_;
    std::unique_ptr<std::uint8_t[]> previous_;
};

} // namespace render
