/*
 * Checks once that the DC's surface covers the wanted size, then copies its top-left part at each
 * capture: in one block, row by row, or through the palette, depending on pixel format and stride.
 */
#include "render/FrameCapture.h"

#include "platform/gdi/GdiState.h"

#include <cstring>

namespace render {

bool FrameCapture::open(HDC windowDc, int width, int height)
{
    const plt::gdi::DeviceContext* dc = plt::gdi::gdiState().dcs.get(windowDc);
    if (!dc || dc->target().width() < width || dc->target().height() < height || width < 1 || height < 1)
        return false;
    windowDc_ = windowDc;
    width_ = width;
    height_ = height;
    return true;
}

void FrameCapture::capture(std::span<std::uint8_t> out) const
{
    const plt::gdi::GdiState& gdi = plt::gdi::gdiState();
    const plt::gdi::Surface& screen = gdi.dcs.get(windowDc_)->target();
    const std::size_t rowBytes = std::size_t(width_) * 4;
    std::uint8_t* to = out.data();
    if (screen.format() == plt::gdi::PixelFormat::Rgb32) {
        // Without padding the rows lie end to end and one copy takes them all; a stride of 2560
        // against a rowBytes of 1280 needs the loop below.
        if (screen.stride() == rowBytes) {
            std::memcpy(to, screen.row(0), rowBytes * std::size_t(height_));
            return;
        }
        for (int y = 0; y < height_; ++y, to += rowBytes)
            std::memcpy(to, screen.row(y), rowBytes);
        return;
    }
    // 0x00RRGGBB stored little-endian is blue, green, red, 0.
    std::uint32_t colors[256];
    // Looked up anew at each capture, so a palette change shows even where no index changed.
    for (int i = 0; i < 256; ++i)
        colors[i] = gdi.display.systemPalette().rgb(i);
    for (int y = 0; y < height_; ++y, to += rowBytes) {
        const std::uint8_t* index = screen.row(y);
        for (int x = 0; x < width_; ++x)
            std::memcpy(to + std::size_t(x) * 4, &colors[index[x]], 4);
    }
}

} // namespace render
