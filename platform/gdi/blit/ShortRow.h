// The copy of a short row: a narrow band (a column of a wipe) is thousands of such rows,
// where a call per row costs more than the copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace plt::gdi {

// Copies a row of up to 32 bytes between rows that do not overlap, in 8-byte words.
inline void copyShortRow(std::uint8_t* d, const std::uint8_t* s, std::size_t bytes)
{
    std::size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        std::uint64_t v;
        std::memcpy(&v, s + i, 8);
        std::memcpy(d + i, &v, 8);
    }
    if (i + 4 <= bytes) { // a 32-bit pixel in one move
        std::uint32_t v;
        std::memcpy(&v, s + i, 4);
        std::memcpy(d + i, &v, 4);
        i += 4;
    }
    for (; i < bytes; ++i)
        d[i] = s[i];
}

} // namespace plt::gdi
