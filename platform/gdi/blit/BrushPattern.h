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

private:
    std::array<std::uint32_t, 64> pixels_{};
    PixelFormat format_ = PixelFormat::Rgb32;
    bool solid_ = true;
    int originX_ = 0;
    int originY_ = 0;
};

} // namespace plt::gdi
