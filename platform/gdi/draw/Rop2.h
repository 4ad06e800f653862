// Binary raster operations (SetROP2): how a pen or brush pixel P combines with the
// destination pixel D. Mode n (1 = R2_BLACK .. 16 = R2_WHITE) has the truth table n - 1, in
// which bit (P << 1 | D) is the result for those inputs. The same function as a ternary
// operation is the ROP3 table that ignores the source, so the blit kernels serve both.
#pragma once

#include <cstdint>

namespace plt::gdi {

inline constexpr int kRop2First = 1;
inline constexpr int kRop2Last = 16;
inline constexpr int kRop2Default = 13; // R2_COPYPEN

constexpr bool isRop2(int mode) { return mode >= kRop2First && mode <= kRop2Last; }

// The ROP3 code of a ROP2 mode; PATCOPY (0xF0) for a mode out of range.
constexpr std::uint8_t rop3FromRop2(int mode)
{
    if (!isRop2(mode))
        return 0xF0;
    const unsigned table = unsigned(mode - 1);
    unsigned rop3 = 0;
    for (unsigned index = 0; index < 8; ++index) {
        const unsigned p = index >> 2;
        const unsigned d = index & 1;
        rop3 |= ((table >> ((p << 1) | d)) & 1u) << index;
    }
    return static_cast<std::uint8_t>(rop3);
}

static_assert(rop3FromRop2(13) == 0xF0, "R2_COPYPEN is PATCOPY");
static_assert(rop3FromRop2(6) == 0x55, "R2_NOT is DSTINVERT");
static_assert(rop3FromRop2(7) == 0x5A, "R2_XORPEN is PATINVERT");
static_assert(rop3FromRop2(11) == 0xAA, "R2_NOP leaves the destination");

} // namespace plt::gdi
