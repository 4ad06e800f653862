#include "platform/gdi/ColorResolve.h"

#include "platform/gdi/ColorMath.h"
#include "platform/gdi/GdiState.h"

namespace plt::gdi {

const Palette& selectedPalette(const GdiState& gdi, const DeviceContext& dc)
{
    if (const Palette* p = gdi.palettes.get(dc.state().palette))
        return *p;
    return *gdi.palettes.get(gdi.defaultPalette());
}

std::uint32_t physicalColor(const GdiState& gdi, const DeviceContext& dc, COLORREF color)
{
    const PixelFormat format = dc.format();
    std::uint8_t r = color & 0xFF;
    std::uint8_t g = (color >> 8) & 0xFF;
    std::uint8_t b = (color >> 16) & 0xFF;
    const bool paletteTarget = format == PixelFormat::Index8;

    switch (color >> 24) {
    case 0x01: {
        const Palette& palette = selectedPalette(gdi, dc);
        std::size_t index = color & 0xFFFF;
        if (index >= palette.size())
            index = 0;
        if (paletteTarget)
            return palette.translate(index);
        const PALETTEENTRY& e = palette.entries()[index];
        r = e.peRed;
        g = e.peGreen;
        b = e.peBlue;
        break;
    }
    case 0x02:
        if (paletteTarget) {
            const Palette& palette = selectedPalette(gdi, dc);
            return palette.translate(palette.nearestEntry(r, g, b));
        }
        break;
    default:
        if (paletteTarget)
            return SystemPalette::nearestStatic(r, g, b);
        break;
    }
    if (format == PixelFormat::Mono1)
        return monoFromRgb(r, g, b);
    return packRgb(r, g, b);
}

COLORREF colorOfPixel(const GdiState& gdi, PixelFormat format, std::uint32_t pixel)
{
    switch (format) {
    case PixelFormat::Mono1: return pixel ? 0xFFFFFFu : 0u;
    case PixelFormat::Index8: return colorRefFromPixel(gdi.display.systemPalette().rgb(int(pixel & 0xFF)));
    case PixelFormat::Rgb32: return colorRefFromPixel(pixel);
    }
    return 0;
}

} // namespace plt::gdi
