// A logical font realized for the device: one installed face at one pixel size, with its
// metrics in device pixels and a cache of its glyphs.
//
// Sizes: a request's cell height (> 0) becomes ascent + descent exactly, the em size being
// the cell scaled by the face's em / cell ratio; a character height (< 0) is the em size
// itself, the cell derived from it; 0 takes a 16-pixel cell. A width stretches the face
// horizontally until its average character width is the width asked for.
//
// Synthesis: bold (weight >= 600) on a face without a bold style thickens every stem by
// max(1, em / 24) whole pixels and widens every advance by the same; italic on a face
// without an italic style shears the outlines. Escapement rotates every outline and the
// baseline; multiples of 90 degrees rotate exactly, other angles to the nearest pixel.
// lfOrientation is not used: each glyph turns with the baseline.
//
// Characters: text is Windows-1252 and read through the face's Unicode map (a face with
// only a symbol map takes 0xF000 + byte). Symbol text (the matched face's symbolText) is
// read through the face's symbol map when it has one (0xF000 + byte); else through its
// Unicode map, at the symbols' Unicode places when the face has the Greek letters there,
// else at the bytes themselves (a symbol or dingbat face that stores its own set where
// Latin-1 would be); a face with neither map is read at the bytes in its first map.
//
// Glyphs are made on first use of a character and kept: drawing a character a second time
// allocates nothing.
#pragma once

#include "platform/gdi/text/FontFace.h"
#include "platform/gdi/text/FontMatcher.h"
#include "platform/gdi/text/FontRequest.h"
#include "platform/gdi/text/GlyphRaster.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace plt::gdi::text {

// Device pixels; "down" distances grow away from the baseline towards the descent.
struct FontMetrics {
    int height = 0; // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool fixedPitch = false;
    std::uint8_t familyBits = 0;
    int underlineTop = 0; // first row of the underline, below the baseline
    int underlineThickness = 1;
    int strikeoutTop = 0; // first row of the strike-out, negative: above the baseline
    int strikeoutThickness = 1;
    int escapement = 0;   // tenths of a degree
    bool symbol = false;  // the text is in the symbol set (TEXTMETRIC's SYMBOL_CHARSET)
    std::string faceName;
};

// How a byte of text becomes the code a face's character map is asked for.
enum class CharCodes : std::uint8_t {
    Windows1252,   // the byte's Windows-1252 character, as Unicode
    PrivateUse,    // 0xF000 + byte, in a symbol character map (the byte alone where that has none)
    SymbolUnicode, // the byte's symbol-set character, as Unicode
    FontBytes,     // the byte itself: the map holds the face's own 8-bit set
};

class RealizedFont {
public:
    struct Glyph {
        bool ready = false;
        int advance = 0; // whole pixels along the baseline
        GlyphBitmap bitmap;
    };

    // nullptr when the face cannot be set to the size.
    static std::unique_ptr<RealizedFont> create(
        std::shared_ptr<FontFace> face, const MatchedFace& matched, const FontRequest& request);
    ~RealizedFont();
    RealizedFont(const RealizedFont&) = delete;
    RealizedFont& operator=(const RealizedFont&) = delete;

    const FontMetrics& metrics() const { return metrics_; }

    // The glyph of a byte of text, made on first use.
    const Glyph& glyph(std::uint8_t ch);
    int advance(std::uint8_t ch) { return glyph(ch).advance; }

    // The baseline's direction on the screen: (cos, -sin) of the escapement, y down. Exact
    // for multiples of 90 degrees.
    double cosine() const { return cos_; }
    double sine() const { return sin_; }
    bool rotated() const { return style_.rotate; }

private:
    RealizedFont() = default;

    std::shared_ptr<FontFace> face_;
    FT_Size size_ = nullptr;
    // Realized fonts of one face may read it through different maps: each selects its own
    // before it looks a glyph up.
    FT_CharMap charmap_ = nullptr;
    CharCodes codes_ = CharCodes::Windows1252;
    GlyphStyle style_;
    FontMetrics metrics_;
    double cos_ = 1.0;
    double sin_ = 0.0;
    std::array<Glyph, 256> glyphs_;
};

} // namespace plt::gdi::text
