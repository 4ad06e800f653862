// Ternary raster operations on rows of pixels.
//
// A ROP3 code is the truth table of a function of the pattern P, the source S and the
// destination D: bit (P << 2 | S << 1 | D) of the code is the result for those inputs
// (PATCOPY 0xF0, SRCCOPY 0xCC, DSTINVERT 0x55). The function applies bit by bit to pixel
// values, so one kernel serves every format once source and pattern are in the
// destination's format; the result is masked with the format's pixel mask.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plt::gdi {

constexpr bool ropUsesSource(std::uint8_t rop) { return (((rop >> 2) ^ rop) & 0x33) != 0; }
constexpr bool ropUsesPattern(std::uint8_t rop) { return (((rop >> 4) ^ rop) & 0x0F) != 0; }
constexpr bool ropUsesDest(std::uint8_t rop) { return (((rop >> 1) ^ rop) & 0x55) != 0; }

// The ROP3 code of a raster-operation DWORD (its bits 16..23).
constexpr std::uint8_t rop3Of(std::uint32_t rop) { return static_cast<std::uint8_t>(rop >> 16); }

// d[i] = rop(p[i], s[i], d[i]) & mask for `bytes` bytes. `s` and `p` are only read when the
// operation uses them. `mask` is the pixel mask repeated over 64 bits; rows start on a pixel
// boundary, so byte i of a row takes byte (i % 8) of it.
using RopRowFunction = void (*)(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* p,
    std::size_t bytes, std::uint64_t mask);

RopRowFunction ropRowFunction(std::uint8_t rop);

// The 64-bit repetition of a format's pixel mask.
constexpr std::uint64_t repeatMask(std::uint32_t pixelMask, int bytesPerPixel)
{
    if (bytesPerPixel == 4)
        return (std::uint64_t(pixelMask) << 32) | pixelMask;
    return 0x0101010101010101ull * (pixelMask & 0xFF);
}

} // namespace plt::gdi
