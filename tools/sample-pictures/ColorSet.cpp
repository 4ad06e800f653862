/*
 * Builds the colour ramps that painters draw with and collects their colours into a duplicate-free
 * list that becomes a GDI palette. Painters pass a ramp through the set before drawing: the set
 * keeps the new colours and hands the ramp back untouched. Order of first addition decides each
 * colour's palette index, so the palette must be created after the last colour is added.
 */
#include "tools/sample-pictures/ColorSet.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace samples {

namespace {

// Multiplies before dividing so the fraction survives integer arithmetic; the quotient truncates
// towards zero. From 200 to 100 at step 1 of 3 gives 200 - 33 = 167. `steps` must not be zero.
BYTE mix(BYTE from, BYTE to, int step, int steps)
{
    return BYTE(from + (int(to) - int(from)) * step / steps);
}

COLORREF mixColor(COLORREF from, COLORREF to, int step, int steps)
{
    return RGB(mix(GetRValue(from), GetRValue(to), step, steps), mix(GetGValue(from), GetGValue(to), step, steps),
        mix(GetBValue(from), GetBValue(to), step, steps));
}

} // namespace

Ramp MakeRamp(std::initializer_list<COLORREF> stops, int count)
{
    const std::vector<COLORREF> s(stops);
    if (s.empty() || count <= 0)
        return {};
    // Handled apart because one colour would make `last` zero, a divisor below, and one stop
    // leaves no segment to blend.
    if (s.size() == 1 || count == 1)
        return Ramp(std::size_t(count), s.front());
    Ramp ramp;
    ramp.reserve(std::size_t(count));
    // Colour i sits at position i * (stops - 1) / (count - 1) along the stops, in units of
    // 1 / (count - 1) so that the first and last colours are the first and last stops.
    const int segments = int(s.size()) - 1;
    const int last = count - 1;
    for (int i = 0; i < count; ++i) {
        const int at = i * segments;
        // With three stops and five colours, i = 3 gives at = 6, segment 1, step 2 of 4: halfway
        // between the last two stops. At i = 4 the quotient is 2, so the clamp keeps segment 1 and
        // step 4 lands exactly on the last stop.
        const int segment = std::min(at / last, segments - 1);
        const int step = at - segment * last;
        ramp.push_back(mixColor(s[std::size_t(segment)], s[std::size_t(segment) + 1], step, last));
    }
    return ramp;
}

COLORREF ColorSet::add(COLORREF color)
{
    if (!contains(color))
        colors_.push_back(color);
    return color;
}

Ramp ColorSet::add(Ramp colors)
{
    for (COLORREF c : colors)
        add(c);
    return colors;
}

bool ColorSet::contains(COLORREF color) const
{
    return std::find(colors_.begin(), colors_.end(), color) != colors_.end();
}

HPALETTE ColorSet::createPalette() const
{
    if (colors_.empty() || colors_.size() > 256)
        return 0;
    // LOGPALETTE declares one entry; the record is laid out with all of them behind it.
    std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + (colors_.size() - 1) * sizeof(PALETTEENTRY));
    LOGPALETTE header{};
    header.palVersion = 0x300;
    header.palNumEntries = WORD(colors_.size());
    std::memcpy(block.data(), &header, offsetof(LOGPALETTE, palPalEntry));
    auto* entries = block.data() + offsetof(LOGPALETTE, palPalEntry);
    for (std::size_t i = 0; i < colors_.size(); ++i) {
        const PALETTEENTRY e{GetRValue(colors_[i]), GetGValue(colors_[i]), GetBValue(colors_[i]), 0};
        std::memcpy(entries + i * sizeof e, &e, sizeof e);
    }
    return CreatePalette(reinterpret_cast<const LOGPALETTE*>(block.data()));
}

} // namespace samples
