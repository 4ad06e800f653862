// A logical palette: the colours a program asks for, and where realization put them.
//
// `translation[i]` is the system-palette index that logical entry i was mapped to by the
// last realization; before any realization it maps each entry to the nearest static colour,
// which is what an unrealized palette gives on the palette display.
#pragma once

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/GdiRecords.h"

#include <cstdint>
#include <vector>

namespace plt::gdi {

class Palette : public GdiObject {
public:
    static constexpr std::size_t kMaxEntries = 1024;

    explicit Palette(std::vector<PALETTEENTRY> entries);

    const std::vector<PALETTEENTRY>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }

    // Replaces entries [start, start + count) and marks the palette as needing a new
    // realization. Returns the number of entries changed.
    std::size_t setEntries(std::size_t start, std::size_t count, const PALETTEENTRY* values);
    // Updates the colour of an entry without marking the palette changed (AnimatePalette).
    void animateEntry(std::size_t index, const PALETTEENTRY& value) { entries_[index] = value; }
    void resize(std::size_t count);

    std::uint8_t translate(std::size_t index) const { return translation_[index < size() ? index : 0]; }
    std::vector<std::uint8_t>& translation() { return translation_; }

    // Set by every change of the entries; cleared by a realization.
    bool changedSinceRealize() const { return changed_; }
    void markRealized() { changed_ = false; }
    // The next realization maps every entry anew, even for the foreground palette.
    void forgetRealization() { changed_ = true; }

    // The index of the entry nearest in colour (squared distance, lowest index on a tie).
    std::size_t nearestEntry(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;

private:
    void resetTranslation();

    std::vector<PALETTEENTRY> entries_;
    std::vector<std::uint8_t> translation_;
    bool changed_ = true;
};

} // namespace plt::gdi
