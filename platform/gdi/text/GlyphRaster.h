// One glyph of a sized face turned into pixels that are on or off: hinted for monochrome
// output (FT_LOAD_TARGET_MONO), styled (synthesized bold and italic, rotation) on the
// outline, and rendered with FT_RENDER_MODE_MONO. No pixel is ever partly covered.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <vector>

namespace plt::gdi::text {

// A glyph's pixels: 1 bit per pixel, most significant bit first, rows top-down, `pitch`
// bytes a row. (left, -top) is the offset of the first pixel from the glyph's origin on
// the baseline, y growing downwards.
struct GlyphBitmap {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    int pitch = 0;
    std::vector<std::uint8_t> bits;

    bool empty() const { return width <= 0 || rows <= 0; }
    bool bit(int x, int y) const
    {
        return (bits[std::size_t(y) * std::size_t(pitch) + std::size_t(x >> 3)] >> (7 - (x & 7))) & 1;
    }
};

// What the face lacks and the text asks for, applied to every outline in this order.
struct GlyphStyle {
    FT_Pos embolden = 0;  // 26.6 pixels added to the horizontal stroke width; 0 = none
    bool oblique = false; // shear the outline rightwards with its height
    bool rotate = false;
    FT_Matrix rotation{0x10000, 0, 0, 0x10000};
};

// Renders glyph `index` at the face's active size into `out` and returns its advance in
// whole pixels along the baseline (synthesized bold included). A glyph the face cannot
// load or render yields an empty bitmap and advance 0.
int rasterizeGlyph(FT_Face face, FT_UInt index, const GlyphStyle& style, GlyphBitmap& out);

} // namespace plt::gdi::text
