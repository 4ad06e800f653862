// A copy of the screen as it was when last brought up to date, kept for a sink that reads no
// pixels: the recorder needs the last frame it handed on only to tell whether the screen at a
// transition's end shows anything new. Bringing it up to date copies the rectangles drawn
// since (the framebuffer's reader area), and the comparison reads those alone, so a frame
// costs the pixels drawn on it, not the screen.
//
// Invariant: outside the rectangles pending, the copy holds what the screen shows. Pending
// are the area taken from the framebuffer since the last update (or the whole screen: before
// the first update, with no memory for a drawn area, or after the colours of a palette
// display changed).
#pragma once

#include "platform/gdi/Geometry.h"
#include "platform/kernel/LargeStore.h"
#include "render/FrameCapture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace render {

class ScreenMirror {
public:
    explicit ScreenMirror(const FrameCapture& capture) : capture_(capture) {}

    // The copy for the capture's size; false when there is no memory for it.
    bool open();
    // Makes the copy what the screen shows now.
    void update();
    // Whether the screen shows what the copy holds; false before the first update.
    bool same();

private:
    // Adds what was drawn since the last look to what is pending.
    void collect();
    std::span<const plt::gdi::Rect> pending() const;
    std::span<std::uint8_t> pixels() const;

    const FrameCapture& capture_;
    plt::kernel::LargeStore store_;
    std::vector<plt::gdi::Rect> pending_;
    std::vector<plt::gdi::Rect> taken_;
    plt::gdi::Rect whole_;
    bool pendingWhole_ = true;
    bool copied_ = false;
    std::uint64_t colorsSerial_ = 0;
};

} // namespace render
