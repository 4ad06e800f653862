// A DC's brush made ready for one blit: its 8x8 pixels in the DC's format, aligned to the
// DC's brush origin. Monochrome patterns and hatches take the DC's colours: for a pattern
// bitmap a set bit is the background colour and a clear bit the text colour; a hatch draws
// its lines in the brush colour over the background colour.
#pragma once

#include "platform/gdi/PixelFormat.h"

#include <array>
#include <cstdint>

namespace plt::gdi {

class DeviceContext;
class GdiState;

class BrushPattern {
public:
    // False when the DC's brush draws nothing (the null brush).
    bool prepare(const GdiState& gdi, const DeviceContext& dc);

    bool isSolid() const { return solid_; }

    // Writes `count` pixels of device row y, starting at device column x, to `out`.
    void fillRow(std::uint8_t* out, int x, int y, int count) const;

    int bytesPerPixel() const { return plt::gdi::bytesPerPixel(format_); }

private:
    std::array<std::uint32_t, 64> pixels_{};
    PixelFormat format_ = PixelFormat::Rgb32;
    bool solid_ = true;
    int originX_ = 0;
    int originY_ = 0;
};

// The pattern under one rectangle of a blit, made once per rectangle: a pattern repeats
// every eight rows, so rows y and y + 8 read the same band row (a solid brush needs one).
// The band lives in the thread's pattern-rows scratch buffer until the next prepare.
class PatternBand {
public:
    // False when the memory for the band cannot be had.
    bool prepare(const BrushPattern& pattern, int x, int top, int count, int height);

    // The pattern of device row y, columns [x, x + count) of the prepared rectangle.
    const std::uint8_t* row(int y) const { return rows_ + std::size_t((y - top_) & mask_) * stride_; }

private:
    const std::uint8_t* rows_ = nullptr;
    std::size_t stride_ = 0;
    int top_ = 0;
    int mask_ = 0;
};

} // namespace plt::gdi
