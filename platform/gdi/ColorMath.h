// Colour arithmetic shared by palette matching and format conversion. Matching is always
// to the nearest colour by squared distance in RGB; nothing is ever dithered.
#pragma once

#include <cstdint>

namespace plt::gdi {

constexpr unsigned colorDistance(int r1, int g1, int b1, int r2, int g2, int b2)
{
    return unsigned((r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2));
}

constexpr std::uint32_t packRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
}

// A COLORREF's RGB part (0x00BBGGRR) as a 0x00RRGGBB pixel, and back.
constexpr std::uint32_t pixelFromColorRef(std::uint32_t cr)
{
    return ((cr & 0xFF) << 16) | (cr & 0xFF00) | ((cr >> 16) & 0xFF);
}
constexpr std::uint32_t colorRefFromPixel(std::uint32_t px)
{
    return ((px & 0xFF) << 16) | (px & 0xFF00) | ((px >> 16) & 0xFF);
}

// Black or white, whichever is nearer: the one-bit form of a colour (1 = white).
constexpr std::uint32_t monoFromRgb(int r, int g, int b) { return r + g + b > 382 ? 1u : 0u; }

} // namespace plt::gdi
