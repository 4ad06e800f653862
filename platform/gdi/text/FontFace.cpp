/*
 * Loads a scalable face through FreeType and gathers its size-independent measures in font units,
 * filling in a substitute where a table or value is absent. The library and face handles are freed
 * by the destructors of their wrappers, and open() is where the measures are set.
 */
#include "platform/gdi/text/FontFace.h"

#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>

namespace plt::gdi::text {

FtLibrary::FtLibrary()
{
    if (FT_Init_FreeType(&library_) != 0)
        library_ = nullptr;
}

FtLibrary::~FtLibrary()
{
    if (library_)
        FT_Done_FreeType(library_);
}

FontFace::FontFace(std::shared_ptr<FtLibrary> library, FT_Face face) : library_(std::move(library)), face_(face) {}

// The body runs before library_ is released, so the face closes while its library still exists.
FontFace::~FontFace()
{
    if (face_)
        FT_Done_Face(face_);
}

std::shared_ptr<FontFace> FontFace::open(std::shared_ptr<FtLibrary> library, const std::string& file, int index)
{
    if (!library || !library->get())
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library->get(), file.c_str(), index, &face) != 0)
        return nullptr;
    // The wrapper owns the face from here, so the early return below also closes it.
    std::shared_ptr<FontFace> f(new FontFace(std::move(library), face));
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
        return nullptr;

    f->unitsPerEm = face->units_per_EM;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const int hheaAscent = face->ascender;
    const int hheaDescent = -face->descender;
    // FreeType marks an absent OS/2 table with version 0xFFFF. The horizontal header's descender
    // is negative below the baseline, hence its sign change above.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        f->winAscent = os2->usWinAscent;
        f->winDescent = os2->usWinDescent;
    } else {
        f->winAscent = hheaAscent;
        f->winDescent = hheaDescent;
    }
    if (f->winAscent + f->winDescent <= 0) {
        f->winAscent = f->unitsPerEm * 4 / 5;
        f->winDescent = f->unitsPerEm / 5;
    }
    // With a gap of 67, a Windows cell of 2200 and a header height of 2150, the cell already
    // covers 50 units, leaving a lineGap of 17.
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    const int gap = hhea ? hhea->Line_Gap : std::max(0, face->height - hheaAscent - hheaDescent);
    // What the face's own line spacing adds beyond the Windows cell.
    f->lineGap = std::max(0, gap - ((f->winAscent + f->winDescent) - (hheaAscent + hheaDescent)));

    f->avgCharWidth = os2 && os2->version != 0xFFFF ? os2->xAvgCharWidth : 0;
    if (f->avgCharWidth <= 0) {
        // FT_LOAD_NO_SCALE gives the advance in font units, so no size need be set.
        FT_Fixed advance = 0;
        const FT_UInt x = FT_Get_Char_Index(face, 'x');
        if (x && FT_Get_Advance(face, x, FT_LOAD_NO_SCALE, &advance) == 0)
            f->avgCharWidth = int(advance);
        if (f->avgCharWidth <= 0)
            f->avgCharWidth = f->unitsPerEm / 2;
    }
    f->maxAdvance = std::max<int>(face->max_advance_width, f->avgCharWidth);

    // Zero counts as no position given; 2048 units per em then give -204.
    f->underlinePosition = face->underline_position != 0 ? face->underline_position : -f->unitsPerEm / 10;
    f->underlineThickness = std::max<int>(face->underline_thickness, f->unitsPerEm / 20);
    if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
        f->strikeoutPosition = os2->yStrikeoutPosition;
        f->strikeoutSize = os2->yStrikeoutSize;
    } else {
        f->strikeoutPosition = f->unitsPerEm * 3 / 10;
        f->strikeoutSize = f->underlineThickness;
    }
    return f;
}

} // namespace plt::gdi::text
