#include "platform/gdi/blit/SourceConversion.h"

#include "platform/gdi/ColorResolve.h"
#include "platform/gdi/GdiState.h"

#include <cstring>

namespace plt::gdi {

void SourceConversion::prepare(const GdiState& gdi, const DeviceContext& dst, const DeviceContext& src)
{
    const PixelFormat from = src.format();
    const PixelFormat to = dst.format();
    kind_ = Kind::None;
    if (from == to)
        return;
    if (from == PixelFormat::Mono1) {
        kind_ = to == PixelFormat::Index8 ? Kind::MonoToIndex8 : Kind::MonoToRgb32;
        zero_ = physicalColor(gdi, dst, dst.state().textColor);
        one_ = physicalColor(gdi, dst, dst.state().bkColor);
    } else if (to == PixelFormat::Mono1) {
        kind_ = from == PixelFormat::Index8 ? Kind::Index8ToMono : Kind::Rgb32ToMono;
        key_ = physicalColor(gdi, src, src.state().bkColor);
    }
}

void SourceConversion::convert(const std::uint8_t* in, std::uint8_t* out, int count) const
{
    switch (kind_) {
    case Kind::None:
        break;
    case Kind::MonoToIndex8:
        for (int i = 0; i < count; ++i)
            out[i] = static_cast<std::uint8_t>(in[i] ? one_ : zero_);
        break;
    case Kind::MonoToRgb32:
        for (int i = 0; i < count; ++i) {
            std::uint32_t v = in[i] ? one_ : zero_;
            std::memcpy(out + std::size_t(i) * 4, &v, 4);
        }
        break;
    case Kind::Index8ToMono:
        for (int i = 0; i < count; ++i)
            out[i] = in[i] == key_ ? 1 : 0;
        break;
    case Kind::Rgb32ToMono:
        for (int i = 0; i < count; ++i) {
            std::uint32_t v;
            std::memcpy(&v, in + std::size_t(i) * 4, 4);
            out[i] = v == key_ ? 1 : 0;
        }
        break;
    }
}

} // namespace plt::gdi
