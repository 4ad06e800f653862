/*
 * Keeps a logical palette's colours and its table of system-palette indexes equal in length, and
 * finds the nearest entry to a colour. Construction and resizing rebuild the index table from the
 * static colours, whereas replacing entries leaves it alone and only sets the changed flag.
 */
#include "platform/gdi/Palette.h"

#include "platform/gdi/ColorMath.h"
#include "platform/gdi/SystemPalette.h"

#include <algorithm>

namespace plt::gdi {

Palette::Palette(std::vector<PALETTEENTRY> entries) : entries_(std::move(entries))
{
    resetTranslation();
}

std::size_t Palette::setEntries(std::size_t start, std::size_t count, const PALETTEENTRY* values)
{
    if (start >= entries_.size())
        return 0;
    // The check above keeps this subtraction from wrapping. With 16 entries, start 14 and count 5,
    // only 2 are copied.
    count = std::min(count, entries_.size() - start);
    std::copy(values, values + count, entries_.begin() + std::ptrdiff_t(start));
    changed_ = true;
    return count;
}

void Palette::resize(std::size_t count)
{
    entries_.resize(count, PALETTEENTRY{0, 0, 0, 0});
    // Every entry loses its realized index here, not just the added ones.
    resetTranslation();
    changed_ = true;
}

void Palette::resetTranslation()
{
    translation_.resize(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i)
        translation_[i] = SystemPalette::nearestStatic(entries_[i].peRed, entries_[i].peGreen, entries_[i].peBlue);
}

std::size_t Palette::nearestEntry(std::uint8_t r, std::uint8_t g, std::uint8_t b) const
{
    std::size_t best = 0;
    unsigned bestDistance = ~0u;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        unsigned d = colorDistance(entries_[i].peRed, entries_[i].peGreen, entries_[i].peBlue, r, g, b);
        // Strict comparison keeps the lowest index on a tie; an empty palette yields 0.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    return best;
}

} // namespace plt::gdi
