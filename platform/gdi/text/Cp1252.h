// Windows-1252, the 8-bit character set of every string the text calls take.
//
// Bytes 0x80-0x9F map through the table below; the five bytes the set leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) and every other byte map to the code point of the same
// value, so every byte has exactly one code point.
#pragma once

#include <array>
#include <cstdint>

namespace plt::gdi::text {

inline char32_t unicodeOf1252(std::uint8_t byte)
{
    static constexpr std::array<char16_t, 32> kHigh = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
    };
    if (byte >= 0x80 && byte <= 0x9F)
        return kHigh[byte - 0x80];
    return byte;
}

} // namespace plt::gdi::text
