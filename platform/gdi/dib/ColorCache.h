// Remembers the answers of a slow colour match (a search through up to 256 palette
// entries) for the colours a picture actually uses: direct-mapped, 4096 slots, no
// allocation. A slot holds one colour; a colliding colour replaces it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace plt::gdi {

class ColorCache {
public:
    // The remembered answer for the 0x00RRGGBB colour `rgb`, or compute(rgb) remembered.
    template <class Compute>
    std::uint8_t lookup(std::uint32_t rgb, Compute&& compute)
    {
        const std::size_t slot = ((rgb & 0xFFFFFFu) * 2654435761u) >> 20 & (kSlots - 1);
        const std::uint32_t key = rgb | kFilled;
        if (keys_[slot] != key) {
            keys_[slot] = key;
            values_[slot] = compute(rgb & 0xFFFFFFu);
        }
        return values_[slot];
    }

    void clear() { keys_.fill(0); }

private:
    static constexpr std::size_t kSlots = 4096;
    static constexpr std::uint32_t kFilled = 0x80000000u;
    std::array<std::uint32_t, kSlots> keys_{};
    std::array<std::uint8_t, kSlots> values_{};
};

} // namespace plt::gdi
