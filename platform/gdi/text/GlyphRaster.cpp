#include "platform/gdi/text/GlyphRaster.h"

#include FT_OUTLINE_H

#include <cstdlib>
#include <cstring>

namespace plt::gdi::text {

namespace {

// The shear of a synthesized italic: about 12 degrees, the slant of the faces' own italics.
constexpr FT_Fixed kObliqueShear = 0x0366A;

void copyBitmap(const FT_Bitmap& src, GlyphBitmap& out)
{
    out.width = int(src.width);
    out.rows = int(src.rows);
    out.pitch = (out.width + 7) / 8;
    out.bits.assign(std::size_t(out.pitch) * std::size_t(out.rows), 0);
    if (out.empty() || !src.buffer)
        return;
    const int srcPitch = std::abs(src.pitch);
    for (int y = 0; y < out.rows; ++y) {
        // A negative pitch means the rows are stored bottom-up.
        const int srcRow = src.pitch >= 0 ? y : out.rows - 1 - y;
        const std::uint8_t* s = src.buffer + std::size_t(srcRow) * std::size_t(srcPitch);
        std::uint8_t* d = out.bits.data() + std::size_t(y) * std::size_t(out.pitch);
        if (src.pixel_mode == FT_PIXEL_MODE_MONO) {
            std::memcpy(d, s, std::size_t(out.pitch));
        } else if (src.pixel_mode == FT_PIXEL_MODE_GRAY) {
            // Only a face's embedded grey bitmaps arrive here; half coverage is the cut.
            for (int x = 0; x < out.width; ++x)
                if (s[x] >= 128)
                    d[x >> 3] |= std::uint8_t(0x80 >> (x & 7));
        }
    }
    // Bits past the width in the last byte of a row are never drawn, but keep them clear
    // so that equal glyphs compare equal.
    if (out.width % 8 != 0)
        for (int y = 0; y < out.rows; ++y)
            out.bits[std::size_t(y) * std::size_t(out.pitch) + std::size_t(out.pitch - 1)] &=
                std::uint8_t(0xFF << (8 - out.width % 8));
}

} // namespace

int rasterizeGlyph(FT_Face face, FT_UInt index, const GlyphStyle& style, GlyphBitmap& out)
{
    out = GlyphBitmap{};
    FT_Error error = FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP);
    if (error)
        error = FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO);
    if (error)
        return 0;
    FT_GlyphSlot slot = face->glyph;
    int advance = int((slot->advance.x + 32) >> 6);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline& outline = slot->outline;
        if (style.embolden > 0) {
            FT_Outline_EmboldenXY(&outline, style.embolden, 0);
            advance += int((style.embolden + 32) >> 6);
        }
        if (style.oblique) {
            FT_Matrix shear{0x10000, kObliqueShear, 0, 0x10000};
            FT_Outline_Transform(&outline, &shear);
        }
        if (style.rotate)
            FT_Outline_Transform(&outline, &style.rotation);
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
        return advance;
    copyBitmap(slot->bitmap, out);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    return advance;
}

} // namespace plt::gdi::text
