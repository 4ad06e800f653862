// Reads what the screen shows into memory as blue, green, red, 0 rows, top row first, straight
// from the framebuffer the window's DC draws on: one pass over the frame, no drawing object
// and no allocation per frame. Every DC of the renderer's window draws into that framebuffer,
// so it holds what the window shows. A true-colour framebuffer holds its pixels in that very
// form and is copied as it is; a palette display's holds indexes, turned into the colours the
// hardware palette shows.
//
// A copy of the screen can also be read or compared rectangle by rectangle, where the
// framebuffer says it was drawn on (its reader's area, Surface::keepReaderArea).
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/DrawnArea.h"
#include "platform/gdi/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace plt::gdi {
class Surface;
}

namespace render {

class FrameCapture {
public:
    // Prepares for screens of width x height drawn through `windowDc`; false when its
    // framebuffer is smaller.
    bool open(HDC windowDc, int width, int height);
    // Reads the top-left width x height of the screen into `out`, which holds bytes().
    void capture(std::span<std::uint8_t> out) const;
    // As capture, for the parts of the screen inside `rects` alone: the rest of `out` stays.
    void captureAreas(std::span<std::uint8_t> out, std::span<const plt::gdi::Rect> rects) const;
    // Whether the screen inside `rects` shows what `frame` (as capture lays it out) holds there.
    bool sameAreas(std::span<const std::uint8_t> frame, std::span<const plt::gdi::Rect> rects) const;

    // The framebuffer's area drawn since this reader last took it, holding up to mostRects
    // rectangles; null when there is no memory for one. A framebuffer that starts keeping it
    // counts as drawn all over.
    plt::gdi::DrawnArea* drawnArea(std::size_t mostRects) const;
    // Changes whenever the colours the framebuffer's pixels show change without a pixel
    // being drawn: a palette display's hardware palette. 0 on a true-colour display.
    std::uint64_t colorsSerial() const;

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t bytes() const { return std::size_t(width_) * std::size_t(height_) * 4; }

private:
    plt::gdi::Surface& screen() const;
    // The rectangle cut to the top-left width x height.
    plt::gdi::Rect inFrame(const plt::gdi::Rect& r) const { return r.intersect({0, 0, width_, height_}); }

    HDC windowDc_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace render
