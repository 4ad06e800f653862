// Brushes: solid colours, 8x8 hatches and 8x8 patterns. A pattern brush keeps its own copy
// of the bitmap's top-left 8x8 pixels (a smaller bitmap is repeated to fill them), so the
// bitmap may be deleted once the brush is made.
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/GdiRecords.h"
#include "platform/gdi/Surface.h"

#include <array>
#include <cstdint>
#include <memory>

namespace plt::gdi {

class Brush : public GdiObject {
public:
    enum class Style : std::uint8_t { Solid, Null, Hatched, Pattern };

    static std::unique_ptr<Brush> solid(COLORREF color);
    static std::unique_ptr<Brush> null();
    static std::unique_ptr<Brush> hatched(int hatch, COLORREF color); // nullptr for a bad style
    static std::unique_ptr<Brush> pattern(const Surface& bitmap);      // nullptr when out of memory

    Style style() const { return style_; }
    COLORREF color() const { return color_; }
    int hatch() const { return hatch_; }
    const Surface* patternSurface() const { return pattern_.get(); }

    // Row y (0..7) of the hatch as 8 bits, bit 7 = leftmost pixel; a set bit is the line.
    static std::uint8_t hatchRow(int hatch, int y);

    LOGBRUSH logBrush() const;

private:
    Style style_ = Style::Solid;
    COLORREF color_ = 0;
    int hatch_ = 0;
    std::unique_ptr<Surface> pattern_;
};

} // namespace plt::gdi
