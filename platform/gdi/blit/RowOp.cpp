#include "platform/gdi/blit/RowOp.h"

#include "platform/gdi/ColorResolve.h"
#include "platform/gdi/GdiState.h"
#include "platform/gdi/blit/Scratch.h"

#include <cstring>

namespace plt::gdi {

void RowOp::prepare(const GdiState& gdi, const DeviceContext& dst, std::uint8_t rop)
{
    const PixelFormat format = dst.format();
    fn_ = ropRowFunction(rop);
    bpp_ = plt::gdi::bytesPerPixel(format);
    mask_ = repeatMask(pixelMask(format), bpp_);
    transparent_ = dst.state().bkMode == 3 && gdi.display.hasDriverTransparency()
        && format != PixelFormat::Mono1 && ropUsesSource(rop);
    if (transparent_)
        key_ = physicalColor(gdi, dst, dst.state().bkColor);
}

void RowOp::apply(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* p, int count) const
{
    const std::size_t bytes = std::size_t(count) * std::size_t(bpp_);
    if (!transparent_) {
        fn_(d, s, p, bytes, mask_);
        return;
    }
    std::uint8_t* saved = scratch(ScratchSlot::Saved, bytes);
    if (!saved)
        return;
    std::memcpy(saved, d, bytes);
    fn_(d, s, p, bytes, mask_);
    if (bpp_ == 4) {
        for (int i = 0; i < count; ++i) {
            std::uint32_t v;
            std::memcpy(&v, s + std::size_t(i) * 4, 4);
            if (v == key_)
                std::memcpy(d + std::size_t(i) * 4, saved + std::size_t(i) * 4, 4);
        }
    } else {
        for (int i = 0; i < count; ++i)
            if (s[i] == key_)
                d[i] = saved[i];
    }
}

} // namespace plt::gdi
