// The pixel formats of device-dependent bitmaps.
//
// Mono1 keeps one byte per pixel holding 0 or 1: the raster-operation kernels then work on
// every format as plain bytes, and the packed 1-bit form exists only where a caller sees bits
// (GetBitmapBits, SetBitmapBits, CreateBitmap's initial bits, DIBs).
// Index8 holds indexes into the system palette (the palette display kind).
// Rgb32 holds 0x00RRGGBB words; the top byte is always 0.
#pragma once

#include <cstdint>

namespace plt::gdi {

enum class PixelFormat : std::uint8_t { Mono1, Index8, Rgb32 };

constexpr int bytesPerPixel(PixelFormat f) { return f == PixelFormat::Rgb32 ? 4 : 1; }
constexpr int bitsPerPixel(PixelFormat f)
{
    return f == PixelFormat::Mono1 ? 1 : f == PixelFormat::Index8 ? 8 : 32;
}

// The bits of a pixel value that are meaningful in a format; raster operations mask their
// result with it so that NOT never sets bits the format does not have.
constexpr std::uint32_t pixelMask(PixelFormat f)
{
    return f == PixelFormat::Mono1 ? 0x1u : f == PixelFormat::Index8 ? 0xFFu : 0x00FFFFFFu;
}

} // namespace plt::gdi
