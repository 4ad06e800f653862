// The colours of a picture that is written with a palette of its own: the ramps its
// gradients are made of and every other colour it paints with. The set becomes the
// picture's palette, so a picture that paints only with colours of its set is written
// without loss: every pixel finds its own colour in the table.
#pragma once

#include "platform/gdi/Gdi.h"

#include <initializer_list>
#include <vector>

namespace samples {

using Ramp = std::vector<COLORREF>;

// `count` colours (count >= 2) from the first stop to the last, passing evenly through the
// stops between; a single stop gives `count` copies of it.
Ramp MakeRamp(std::initializer_list<COLORREF> stops, int count);

class ColorSet {
public:
    // Adds the colours the set lacks and returns the colour or ramp, to paint with.
    COLORREF add(COLORREF color);
    Ramp add(Ramp colors);

    bool contains(COLORREF color) const;
    const std::vector<COLORREF>& colors() const { return colors_; }

    // A palette of the set's colours in the order they were added (caller deletes); 0 when
    // the set is empty or holds more than 256 colours.
    HPALETTE createPalette() const;

private:
    std::vector<COLORREF> colors_;
};

} // namespace samples
