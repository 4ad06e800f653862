/*
 * Realizes a face at one device size and renders its characters on demand. create() makes an
 * FT_Size, derives scale, style and metrics from the request, and picks how bytes map to glyphs;
 * glyph() later rasterizes each byte once and keeps the result. The FT_Face is shared with other
 * realized fonts, so its active size and charmap must be set again before a glyph is loaded.
 */
#include "platform/gdi/text/RealizedFont.h"

#include "platform/gdi/text/Cp1252.h"
#include "platform/gdi/text/SymbolSet.h"

#include FT_SIZES_H

#include <algorithm>
#include <cmath>

namespace plt::gdi::text {

namespace {

long roundToLong(double v) { return std::lround(v); }

// The direction of an escapement of 0..3599 tenths of a degree: exact on the axes.
void directionOf(int escapement, double& c, double& s)
{
    switch (escapement) {
    case 0: c = 1; s = 0; return;
    case 900: c = 0; s = 1; return;
    case 1800: c = -1; s = 0; return;
    case 2700: c = 0; s = -1; return;
    default: {
        const double radians = escapement * (3.14159265358979323846 / 1800.0);
        c = std::cos(radians);
        s = std::sin(radians);
    }
    }
}

// Selects the face's map for text of the kind and says how bytes are read through it.
CharCodes chooseCharCodes(FT_Face ft, bool symbolText)
{
    constexpr FT_ULong kGreekSmallAlpha = 0x03B1;
    if (!symbolText) {
        // A failed selection leaves the current map in place, so the tries run in order of
        // preference. A face with only a Microsoft symbol map is still readable as ordinary text,
        // through its private-use codes.
        if (FT_Select_Charmap(ft, FT_ENCODING_UNICODE) == 0)
            return CharCodes::Windows1252;
        return FT_Select_Charmap(ft, FT_ENCODING_MS_SYMBOL) == 0 ? CharCodes::PrivateUse : CharCodes::Windows1252;
    }
    if (FT_Select_Charmap(ft, FT_ENCODING_MS_SYMBOL) == 0)
        return CharCodes::PrivateUse;
    // A Greek alpha in the Unicode map shows that symbols sit at their Unicode places; without it,
    // bytes are looked up directly as codes.
    if (FT_Select_Charmap(ft, FT_ENCODING_UNICODE) == 0)
        return FT_Get_Char_Index(ft, kGreekSmallAlpha) != 0 ? CharCodes::SymbolUnicode : CharCodes::FontBytes;
    if (ft->num_charmaps > 0)
        FT_Set_Charmap(ft, ft->charmaps[0]);
    return CharCodes::FontBytes;
}

} // namespace

// The body runs before face_ is released, so the size is freed while its face is still open.
RealizedFont::~RealizedFont()
{
    if (size_)
        FT_Done_Size(size_);
}

std::unique_ptr<RealizedFont> RealizedFont::create(
    std::shared_ptr<FontFace> face, const MatchedFace& matched, const FontRequest& request)
{
    if (!face)
        return nullptr;
    std::unique_ptr<RealizedFont> f(new RealizedFont);
    f->face_ = face;
    FT_Face ft = face->face();
    if (FT_New_Size(ft, &f->size_) != 0) {
        f->size_ = nullptr;
        return nullptr;
    }
    // FT_New_Size does not activate the size, and FT_Set_Char_Size below changes whichever one is
    // active.
    FT_Activate_Size(f->size_);

    const double upem = face->unitsPerEm;
    const double cellUnits = face->winAscent + face->winDescent;
    int cell = 0;
    int ascent = 0;
    int ppemY = 0;
    // A negative height fixes the em and the cell follows; a positive one fixes the cell. With
    // 2048 units per em, winAscent 1854 and winDescent 434, height -16 gives em 16, ascent 14 and
    // cell 17, while height 16 gives em 14, ascent 13 and cell 16.
    if (request.height < 0) {
        ppemY = -request.height;
        ascent = int(roundToLong(face->winAscent * ppemY / upem));
        cell = std::max(1, ascent + int(roundToLong(face->winDescent * ppemY / upem)));
    } else {
        cell = request.height > 0 ? request.height : FontRequest::kDefaultCellHeight;
        ppemY = std::max(1, int(roundToLong(cell * upem / cellUnits)));
        ascent = int(roundToLong(face->winAscent * cell / cellUnits));
    }
    // Keeps the descent, computed as cell minus ascent, from going negative.
    ascent = std::clamp(ascent, 0, cell);

    const double naturalAverage = face->avgCharWidth * ppemY / upem;
    double ppemX = ppemY;
    // Only the horizontal scale follows the requested width: at em 14 with a natural average of 7,
    // width 10 gives ppemX 20.
    if (request.width > 0 && naturalAverage > 0)
        ppemX = ppemY * request.width / naturalAverage;
    const FT_F26Dot6 x26 = std::clamp<FT_F26Dot6>(roundToLong(ppemX * 64), 1, FT_F26Dot6(FontRequest::kMaxPixels) * 4 * 64);
    // At 72 dpi a point is a pixel, so these 26.6 values are pixel sizes.
    if (FT_Set_Char_Size(ft, x26, FT_F26Dot6(ppemY) * 64, 72, 72) != 0)
        return nullptr;

    // Synthesized only when the file is not bold itself: em 16 adds 1 pixel, em 48 adds 2.
    const int boldPixels = request.bold && !matched.bold ? std::max(1, int(roundToLong(ppemY / 24.0))) : 0;
    f->style_.embolden = FT_Pos(boldPixels) * 64;
    f->style_.oblique = request.italic && !matched.italic;
    directionOf(request.escapement, f->cos_, f->sin_);
    if (request.escapement != 0) {
        // FreeType's y axis points up, so a counter-clockwise turn on the screen is the
        // ordinary rotation matrix there.
        f->style_.rotate = true;
        f->style_.rotation = FT_Matrix{FT_Fixed(roundToLong(f->cos_ * 65536)), FT_Fixed(roundToLong(-f->sin_ * 65536)),
            FT_Fixed(roundToLong(f->sin_ * 65536)), FT_Fixed(roundToLong(f->cos_ * 65536))};
    }

    FontMetrics& m = f->metrics_;
    m.height = cell;
    m.ascent = ascent;
    m.descent = cell - ascent;
    m.internalLeading = std::max(0, cell - ppemY);
    m.externalLeading = int(roundToLong(face->lineGap * ppemY / upem));
    // A requested width is reported as asked, not as measured, plus the pixels that synthesized
    // bold adds.
    m.aveCharWidth = (request.width > 0 ? request.width : std::max(1, int(roundToLong(naturalAverage)))) + boldPixels;
    m.maxCharWidth = std::max(1, int(roundToLong(face->maxAdvance * (double(x26) / 64) / upem))) + boldPixels;
    m.weight = request.bold ? 700 : 400;
    m.italic = request.italic;
    m.underline = request.underline;
    m.strikeOut = request.strikeOut;
    m.fixedPitch = matched.fixedPitch;
    m.familyBits = matched.familyBits;
    m.escapement = request.escapement;
    m.faceName = matched.family;

    const double scaleY = ppemY / upem;
    m.underlineThickness = std::max(1, int(roundToLong(face->underlineThickness * scaleY)));
    // Offsets grow downwards from the baseline. The stroke is centred on its position, then kept
    // inside the descent if it fits, and at least one pixel below the baseline.
    m.underlineTop = int(roundToLong(-face->underlinePosition * scaleY - m.underlineThickness / 2.0));
    if (m.descent > m.underlineThickness)
        m.underlineTop = std::min(m.underlineTop, m.descent - m.underlineThickness);
    m.underlineTop = std::max(m.underlineTop, 1);
    m.strikeoutThickness = std::max(1, int(roundToLong(face->strikeoutSize * scaleY)));
    // Negative means above the baseline; the limit keeps the stroke within the cell's top.
    m.strikeoutTop = std::max(-m.ascent, -int(roundToLong(face->strikeoutPosition * scaleY)));

    m.symbol = matched.symbolText;
    f->codes_ = chooseCharCodes(ft, matched.symbolText);
    // Remembered because another realized font of this face may select a different map.
    f->charmap_ = ft->charmap;
    return f;
}

const RealizedFont::Glyph& RealizedFont::glyph(std::uint8_t ch)
{
    Glyph& g = glyphs_[ch];
    if (g.ready)
        return g;
    FT_Face ft = face_->face();
    FT_Activate_Size(size_);
    if (charmap_ && ft->charmap != charmap_)
        FT_Set_Charmap(ft, charmap_);
    FT_UInt index = 0; // the face's missing-glyph shape
    switch (codes_) {
    case CharCodes::Windows1252: index = FT_Get_Char_Index(ft, unicodeOf1252(ch)); break;
    case CharCodes::PrivateUse:
        // Symbol maps usually hold byte 0x41 at 0xF041; the plain code is tried when that gives no
        // glyph.
        index = FT_Get_Char_Index(ft, 0xF000u + ch);
        if (index == 0)
            index = FT_Get_Char_Index(ft, ch);
        break;
    case CharCodes::SymbolUnicode: index = FT_Get_Char_Index(ft, unicodeOfSymbol(ch)); break;
    case CharCodes::FontBytes: index = FT_Get_Char_Index(ft, ch); break;
    }
    g.advance = rasterizeGlyph(ft, index, style_, g.bitmap);
    // Set even when the bitmap is empty, so a glyph that fails is not tried again.
    g.ready = true;
    return g;
}

} // namespace plt::gdi::text
