#include "platform/gdi/blit/BrushPattern.h"

#include "platform/gdi/ColorMath.h"
#include "platform/gdi/ColorResolve.h"
#include "platform/gdi/GdiState.h"
#include "platform/gdi/blit/Scratch.h"

#include <algorithm>
#include <cstring>

namespace plt::gdi {

namespace {

// A pattern pixel of another colour format seen on `target`: through its colour.
std::uint32_t convertPatternPixel(const GdiState& gdi, PixelFormat from, PixelFormat target, std::uint32_t px)
{
    COLORREF c = colorOfPixel(gdi, from, px);
    std::uint8_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    switch (target) {
    case PixelFormat::Mono1: return monoFromRgb(r, g, b);
    case PixelFormat::Index8: return gdi.display.systemPalette().nearest(r, g, b);
    case PixelFormat::Rgb32: return packRgb(r, g, b);
    }
    return 0;
}

} // namespace

bool BrushPattern::prepare(const GdiState& gdi, const DeviceContext& dc)
{
    const Brush* brush = gdi.brushes.get(dc.state().brush);
    if (!brush || brush->style() == Brush::Style::Null)
        return false;
    format_ = dc.format();
    originX_ = dc.state().brushOrg.x;
    originY_ = dc.state().brushOrg.y;
    solid_ = brush->style() == Brush::Style::Solid;
    if (solid_) {
        pixels_.fill(physicalColor(gdi, dc, brush->color()));
        return true;
    }
    if (brush->style() == Brush::Style::Hatched) {
        std::uint32_t line = physicalColor(gdi, dc, brush->color());
        std::uint32_t gap = physicalColor(gdi, dc, dc.state().bkColor);
        for (int y = 0; y < 8; ++y) {
            std::uint8_t bits = Brush::hatchRow(brush->hatch(), y);
            for (int x = 0; x < 8; ++x)
                pixels_[std::size_t(y * 8 + x)] = (bits & (0x80 >> x)) ? line : gap;
        }
        return true;
    }
    const Surface& pattern = *brush->patternSurface();
    std::uint32_t one = physicalColor(gdi, dc, dc.state().bkColor);
    std::uint32_t zero = physicalColor(gdi, dc, dc.state().textColor);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            std::uint32_t px = pattern.pixel(x, y);
            if (pattern.format() == PixelFormat::Mono1)
                px = px ? one : zero;
            else if (pattern.format() != format_)
                px = convertPatternPixel(gdi, pattern.format(), format_, px);
            pixels_[std::size_t(y * 8 + x)] = px;
        }
    }
    return true;
}

void BrushPattern::fillRow(std::uint8_t* out, int x, int y, int count) const
{
    if (count <= 0)
        return;
    const std::uint32_t* row = &pixels_[std::size_t(((y - originY_) & 7) * 8)];
    const int phase = (x - originX_) & 7;
    if (solid_ && format_ != PixelFormat::Rgb32) {
        std::memset(out, int(row[0]), std::size_t(count));
        return;
    }
    // One period of the row, then the row doubles what it already holds: a handful of
    // memcpy calls for any width instead of a store per pixel.
    const std::size_t bpp = std::size_t(bytesPerPixel());
    const std::size_t total = std::size_t(count) * bpp;
    const std::size_t period = std::min<std::size_t>(8 * bpp, total);
    for (std::size_t i = 0; i * bpp < period; ++i) {
        const std::uint32_t v = row[(std::size_t(phase) + i) & 7];
        if (bpp == 4)
            std::memcpy(out + i * 4, &v, 4);
        else
            out[i] = static_cast<std::uint8_t>(v);
    }
    for (std::size_t done = period; done < total; done *= 2)
        std::memcpy(out + done, out, std::min(done, total - done));
}

bool PatternBand::prepare(const BrushPattern& pattern, int x, int top, int count, int height)
{
    const int rows = pattern.isSolid() ? 1 : std::min(height, 8);
    stride_ = std::size_t(count) * std::size_t(pattern.bytesPerPixel());
    std::uint8_t* band = scratch(ScratchSlot::PatternRows, stride_ * std::size_t(rows));
    if (!band)
        return false;
    for (int i = 0; i < rows; ++i)
        pattern.fillRow(band + std::size_t(i) * stride_, x, top + i, count);
    rows_ = band;
    top_ = top;
    mask_ = rows > 1 ? 7 : 0;
    return true;
}

} // namespace plt::gdi
