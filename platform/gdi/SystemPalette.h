// The 256 entries of the palette display's hardware palette, and the rules by which
// logical palettes are realized into it.
//
// Entries 0-9 and 246-255 hold the 20 static colours and never change. Every other entry is
// Free (its colour may be taken over), Used (a realized palette maps to it; it may be shared
// by exact matches) or Reserved (a PC_RESERVED entry: animated, never shared).
//
// Foreground realization of a palette that is not already the foreground palette first
// frees every non-static entry: the foreground palette may take the whole hardware palette.
// Then each logical entry is mapped, in order:
//   PC_EXPLICIT        -> the hardware index in its low byte;
//   PC_RESERVED        -> a free entry of its own (set to its colour), else the nearest colour;
//   PC_NOCOLLAPSE      -> a free entry, else the nearest colour;
//   otherwise          -> an exact match among static and used entries, else a free entry
//                         (one already holding that colour first, else the lowest), else the
//                         nearest static or used colour.
// A background realization maps the same way but frees nothing. Memory DCs realize in the
// background whatever they ask for: the foreground belongs to what is on the display. Realizing the foreground
// palette again when it has not changed maps nothing anew and changes no entry.
#pragma once

#include "platform/gdi/GdiRecords.h"

#include <array>
#include <cstdint>

namespace plt::gdi {

class Palette;

class SystemPalette {
public:
    enum class EntryState : std::uint8_t { Static, Free, Used, Reserved };

    static constexpr int kStaticLow = 10;   // entries 0..9 are static
    static constexpr int kStaticHigh = 246; // entries 246..255 are static

    SystemPalette();

    const PALETTEENTRY& entry(int index) const { return entries_[std::size_t(index)]; }
    EntryState state(int index) const { return states_[std::size_t(index)]; }
    // 0x00RRGGBB of an entry: what the palette display shows for a pixel of that index.
    std::uint32_t rgb(int index) const { return rgb_[std::size_t(index)]; }

    // Increments whenever an entry's colour changes, so a backend knows to repaint.
    std::uint64_t serial() const { return serial_; }

    // Maps `palette` (with handle `handle`) and returns how many hardware entries changed.
    unsigned realize(Palette& palette, std::uint16_t handle, bool background);

    // Changes the colours of the logical entries [start, start + count) that are marked
    // PC_RESERVED, and of the hardware entries they hold reserved, at once. Other entries
    // and the entries' flags are left alone.
    void animate(Palette& palette, std::uint16_t handle, std::size_t start, std::size_t count,
        const PALETTEENTRY* values);

    // Nearest among the 20 static colours (lowest index on a tie).
    static std::uint8_t nearestStatic(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    // Nearest among all 256 entries: how a true colour becomes a pixel of the screen.
    std::uint8_t nearest(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;

    std::uint16_t foreground() const { return foreground_; }
    // A deleted palette gives up the foreground and any entries reserved for it.
    void forget(std::uint16_t handle);

    static const std::array<PALETTEENTRY, 20>& staticColors();

private:
    bool isStaticIndex(int i) const { return i < kStaticLow || i >= kStaticHigh; }
    int findFree(const PALETTEENTRY& want) const;
    int findShared(const PALETTEENTRY& want) const;
    std::uint8_t nearestShared(const PALETTEENTRY& want) const;
    bool setEntry(int index, const PALETTEENTRY& value, EntryState state);

    std::array<PALETTEENTRY, 256> entries_{};
    std::array<EntryState, 256> states_{};
    std::array<std::uint16_t, 256> owner_{}; // palette handle that reserved an entry
    std::array<std::uint32_t, 256> rgb_{};
    std::uint16_t foreground_ = 0;
    std::uint64_t serial_ = 0;
};

} // namespace plt::gdi
