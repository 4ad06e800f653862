// The last stage of every blit row: the raster operation, and the display driver's
// transparency when the destination DC is in background mode NEWTRANSPARENT on a display
// that offers it (destination pixels stay wherever the source pixel, already in the
// destination's format, equals the destination's background colour).
#pragma once

#include "platform/gdi/PixelFormat.h"
#include "platform/gdi/blit/Rop3.h"

#include <cstdint>

namespace plt::gdi {

class DeviceContext;
class GdiState;

class RowOp {
public:
    void prepare(const GdiState& gdi, const DeviceContext& dst, std::uint8_t rop);

    // One row of `count` pixels; `s` and `p` are in the destination's format.
    void apply(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* p, int count) const;

    int bytesPerPixel() const { return bpp_; }
    // Whether the driver's transparency keeps destination pixels under the key colour.
    bool transparent() const { return transparent_; }

private:
    RopRowFunction fn_ = nullptr;
    std::uint64_t mask_ = 0;
    int bpp_ = 4;
    bool transparent_ = false;
    std::uint32_t key_ = 0;
};

} // namespace plt::gdi
