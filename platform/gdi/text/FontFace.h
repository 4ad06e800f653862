// An opened font file: its FT_Face and the size-independent numbers (font units) that the
// metrics of every size are derived from. One per file and face index; every realized font
// of the file shares it, each with its own FT_Size.
//
// Invariant: unitsPerEm > 0 and winAscent + winDescent > 0, whatever the file claims.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

namespace plt::gdi::text {

// FT_Library, shared by the faces opened from it so that it outlives them.
class FtLibrary {
public:
    FtLibrary();
    ~FtLibrary();
    FtLibrary(const FtLibrary&) = delete;
    FtLibrary& operator=(const FtLibrary&) = delete;

    FT_Library get() const { return library_; }

private:
    FT_Library library_ = nullptr;
};

class FontFace {
public:
    // nullptr when FreeType cannot open the file as a scalable face.
    static std::shared_ptr<FontFace> open(std::shared_ptr<FtLibrary> library, const std::string& file, int index);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    FT_Face face() const { return face_; }

    // Font units. The cell is winAscent + winDescent (the OS/2 table's Windows metrics,
    // the horizontal header's where the table has none); descent values are positive
    // below the baseline.
    int unitsPerEm = 2048;
    int winAscent = 0;
    int winDescent = 0;
    int lineGap = 0;         // external leading the face asks for beyond the cell
    int avgCharWidth = 0;    // OS/2 xAvgCharWidth, else the width of 'x'
    int maxAdvance = 0;
    int underlinePosition = 0;  // centre of the stroke, negative below the baseline
    int underlineThickness = 0;
    int strikeoutPosition = 0;  // top of the stroke above the baseline
    int strikeoutSize = 0;

private:
    FontFace(std::shared_ptr<FtLibrary> library, FT_Face face);

    std::shared_ptr<FtLibrary> library_;
    FT_Face face_ = nullptr;
};

} // namespace plt::gdi::text
