// The packed form of a device-dependent bitmap's pixels that CreateBitmap, GetBitmapBits
// and SetBitmapBits exchange: rows top to bottom, each padded to 16 bits; 1-bit rows with
// the leftmost pixel in bit 7 (1 = white); 8-bit rows of indexes; 32-bit rows of
// blue, green, red, 0 bytes.
#pragma once

#include "platform/gdi/Surface.h"

#include <cstddef>
#include <cstdint>

namespace plt::gdi {

std::size_t packedRowBytes(const Surface& s);

// Both copy whole or partial rows, up to `bytes` bytes, and return the bytes copied.
std::size_t readPackedBits(const Surface& s, std::uint8_t* out, std::size_t bytes);
std::size_t writePackedBits(Surface& s, const std::uint8_t* in, std::size_t bytes);

} // namespace plt::gdi
