// Turns rows of a source DC's pixels into the destination DC's format, by the platform's
// monochrome rules:
//   monochrome -> colour: a 0 bit takes the destination's text colour, a 1 bit its
//                         background colour;
//   colour -> monochrome: a pixel equal to the source DC's background colour becomes 1,
//                         every other pixel 0.
// Colour formats never meet one another: every colour bitmap has the display's format.
#pragma once

#include "platform/gdi/PixelFormat.h"

#include <cstdint>

namespace plt::gdi {

class DeviceContext;
class GdiState;

class SourceConversion {
public:
    void prepare(const GdiState& gdi, const DeviceContext& dst, const DeviceContext& src);

    bool needed() const { return kind_ != Kind::None; }
    void convert(const std::uint8_t* in, std::uint8_t* out, int count) const;

private:
    enum class Kind { None, MonoToIndex8, MonoToRgb32, Index8ToMono, Rgb32ToMono };
    Kind kind_ = Kind::None;
    std::uint32_t zero_ = 0;
    std::uint32_t one_ = 0;
    std::uint32_t key_ = 0;
};

} // namespace plt::gdi
