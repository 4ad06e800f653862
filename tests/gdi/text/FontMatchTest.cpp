// Which installed face serves a LOGFONT: the old platform's face names, installed family
// names, the pitch-and-family fallback, and styles found or synthesized.
#include "tests/gdi/text/TextTestSupport.h"

#include "platform/gdi/text/FontCache.h"
#include "platform/gdi/text/FontMatcher.h"
#include "platform/gdi/text/RealizedFont.h"

#include <string>

namespace {

using namespace texttest;
using plt::gdi::text::FaceRequest;
using plt::gdi::text::FontCache;
using plt::gdi::text::FontRequest;
using plt::gdi::text::RealizedFont;

class FontMatch : public TextTest {};

// The name is read back from the DC after selection, so the result is the family that really
// serves the request, not the name asked for. The buffer starts zeroed, so if the call wrote
// nothing the result would be an empty string, which equals no expected family.
std::string faceServing(HDC dc, const LOGFONT& lf)
{
    SelectedFont font(dc, lf);
    char name[LF_FACESIZE] = {};
    GetTextFace(dc, sizeof name, name);
    return name;
}

TEST_F(FontMatch, FaceNamesMapToInstalledFamilies)
{
    struct Case {
        const char* face;
        BYTE pitchAndFamily;
        const char* family;
    };
    // The rows go from a known old name, through an installed family's own name, to the fallback
    // by bits. Among the fallback rows, FIXED_PITCH | FF_SWISS expects the mono family, so fixed
    // pitch outweighs the family bits, and decorative or no bits at all end at the sans family.
    const Case cases[] = {
        {"Arial", 0, "Liberation Sans"},
        {"Helv", 0, "Liberation Sans"},
        {"MS Sans Serif", 0, "Liberation Sans"},
        {"System", 0, "Liberation Sans"},
        {"Small Fonts", 0, "Liberation Sans"},
        {"arial", 0, "Liberation Sans"}, // names compare without case
        {"Times New Roman", 0, "Liberation Serif"},
        {"Tms Rmn", 0, "Liberation Serif"},
        {"Courier", 0, "Liberation Mono"},
        {"Courier New", 0, "Liberation Mono"},
        {"Terminal", 0, "Liberation Mono"},
        {"Fixedsys", 0, "Liberation Mono"},
        {"Courier New", FF_ROMAN, "Liberation Mono"}, // a known name wins over the bits
        {"DejaVu Serif", 0, "DejaVu Serif"},          // an installed family by its own name
        {"dejavu sans mono", 0, "DejaVu Sans Mono"},
        {"Liberation Serif", FF_SWISS, "Liberation Serif"},
        {"No Such Face", FF_ROMAN | VARIABLE_PITCH, "Liberation Serif"},
        {"No Such Face", FF_MODERN, "Liberation Mono"},
        {"No Such Face", FIXED_PITCH | FF_SWISS, "Liberation Mono"},
        {"No Such Face", FF_SWISS, "Liberation Sans"},
        {"No Such Face", FF_DECORATIVE, "Liberation Sans"},
        {"", 0, "Liberation Sans"},
    };
    Canvas canvas(8, 8);
    for (const Case& c : cases) {
        LOGFONT lf = logFont(c.face, 16);
        // The bits are set on their own because this call of logFont passes just a face and a
        // height.
        lf.lfPitchAndFamily = c.pitchAndFamily;
        // The comparison is by content because the left side is a std::string. The cast makes the
        // message show the bits as a number, since a BYTE would be streamed as a character.
        EXPECT_EQ(faceServing(canvas.dc, lf), c.family) << "face \"" << c.face << "\" bits " << int(c.pitchAndFamily);
    }
}

TEST_F(FontMatch, StockFontsAreServed)
{
    Canvas canvas(8, 8);
    struct Case {
        int stock;
        const char* family;
        bool fixed;
    };
    for (Case c : {Case{SYSTEM_FONT, "Liberation Sans", false}, Case{ANSI_VAR_FONT, "Liberation Sans", false},
             Case{ANSI_FIXED_FONT, "Liberation Mono", true}, Case{OEM_FIXED_FONT, "Liberation Mono", true},
             Case{SYSTEM_FIXED_FONT, "Liberation Mono", true}}) {
        // The previous font is kept so that it can go back into the DC at the end of the round,
        // before the next stock font is selected.
        HGDIOBJ old = SelectObject(canvas.dc, GetStockObject(c.stock));
        char name[LF_FACESIZE] = {};
        EXPECT_GT(GetTextFace(canvas.dc, sizeof name, name), 0);
        EXPECT_STREQ(name, c.family) << "stock font " << c.stock;
        TEXTMETRIC tm{};
        ASSERT_TRUE(GetTextMetrics(canvas.dc, &tm));
        // TMPF_FIXED_PITCH is set for variable-pitch fonts.
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, c.fixed) << "stock font " << c.stock;
        EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
        SelectObject(canvas.dc, old);
    }
}

TEST_F(FontMatch, StylesComeFromTheFamilysOwnFiles)
{
    // The matcher is asked directly, without a DC or a realized font, so synthesis can't hide a
    // missing style file. Passing needs all four bold and italic combinations to be matched for
    // each of the three names.
    auto& matcher = FontCache::instance().matcher();
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        for (bool bold : {false, true}) {
            for (bool italic : {false, true}) {
                auto m = matcher.match(FaceRequest{face, bold, italic, 0});
                ASSERT_TRUE(m.has_value()) << face;
                // These flags describe the matched file. A regular file returned for a bold
                // request would show bold as 0 here, and the message names that file.
                EXPECT_EQ(m->bold, bold) << face << " bold " << bold << " italic " << italic << ": " << m->file;
                EXPECT_EQ(m->italic, italic) << face << " bold " << bold << " italic " << italic << ": " << m->file;
            }
        }
    }
}

// The face as one request realizes it, with the style bits the matched file claims replaced.
std::unique_ptr<RealizedFont> realizeAs(const FontRequest& request, bool fileBold, bool fileItalic)
{
    auto& cache = FontCache::instance();
    // The lookup asks for the upright regular style whatever the request says. If it passed on
    // request.bold, the family's real bold file could be found and synthesis would not be
    // exercised.
    auto matched = cache.matcher().match(FaceRequest{request.face, false, false, 0});
    EXPECT_TRUE(matched.has_value());
    // The bits are changed in a local copy of the match. With fileBold false and request.bold
    // true, create sees a file lacking the wanted style.
    matched->bold = fileBold;
    matched->italic = fileItalic;
    auto face = plt::gdi::text::FontFace::open(std::make_shared<plt::gdi::text::FtLibrary>(), matched->file, matched->index);
    return RealizedFont::create(face, *matched, request);
}

// Adds up the set pixels, so two renderings of one character can be compared by weight. A bitmap
// without rows gives 0.
int inkOf(const plt::gdi::text::GlyphBitmap& b)
{
    int n = 0;
    for (int y = 0; y < b.rows; ++y)
        for (int x = 0; x < b.width; ++x)
            n += b.bit(x, y);
    return n;
}

TEST_F(FontMatch, MissingBoldIsSynthesizedByWideningStemsAndAdvances)
{
    FontRequest regular;
    regular.face = "Arial";
    // A negative height gives the em size rather than the cell height, so em is 24 here and 24 /
    // 24 gives the extra pixel expected below. At -48 the same formula would give 2.
    regular.height = -24;
    // Copying the request leaves the bold flag as the sole difference, so any change in the glyphs
    // comes from it.
    FontRequest bold = regular;
    bold.bold = true;
    auto plain = realizeAs(regular, false, false);
    auto thick = realizeAs(bold, false, false); // the regular file asked to be bold
    ASSERT_TRUE(plain && thick);
    const int extra = 1; // max(1, em / 24) at em 24
    for (std::uint8_t ch : {'l', 'H', 'o', 'W'}) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(thick->advance(ch), plain->advance(ch) + extra);
        // An unchanged row count shows that the strokes are thickened sideways only, and the line
        // height is not disturbed.
        EXPECT_EQ(thick->glyph(ch).bitmap.rows, plain->glyph(ch).bitmap.rows);
        EXPECT_GT(inkOf(thick->glyph(ch).bitmap), inkOf(plain->glyph(ch).bitmap));
    }
    // The metrics report the weight that was asked for, although the file was declared not bold.
    EXPECT_EQ(thick->metrics().weight, 700);
}

TEST_F(FontMatch, MissingItalicIsSynthesizedByShearingRightwards)
{
    FontRequest regular;
    regular.face = "Arial";
    regular.height = -30;
    FontRequest slanted = regular;
    slanted.italic = true;
    auto plain = realizeAs(regular, false, false);
    auto sheared = realizeAs(slanted, false, false);
    ASSERT_TRUE(plain && sheared);
    // The stem of 'l' is upright in the regular face; sheared, its top row lies right of
    // its bottom row, by about a fifth of its height.
    auto firstInk = [](const plt::gdi::text::GlyphBitmap& b, int row) {
        for (int x = 0; x < b.width; ++x)
            if (b.bit(x, row))
                return x;
        // A row without ink gives -1, which can't be mistaken for a column.
        return -1;
    };
    const auto& p = plain->glyph('l').bitmap;
    const auto& s = sheared->glyph('l').bitmap;
    EXPECT_EQ(firstInk(p, 0), firstInk(p, p.rows - 1));
    // Both columns are counted inside the same bitmap, so the glyph's placement relative to its
    // origin doesn't matter. A positive shift means the top leans right.
    const int shift = firstInk(s, 0) - firstInk(s, s.rows - 1);
    // The bounds enclose a fifth of the height with room for rounding to whole pixels. For a stem
    // of 22 rows, a fifth is 4.4, and the accepted shifts run from 22 / 6 = 3 to 22 / 4 + 1 = 6.
    EXPECT_GE(shift, s.rows / 6);
    EXPECT_LE(shift, s.rows / 4 + 1);
    // Unlike synthesized bold, the slant leaves the advance alone, so slanted text takes the same
    // width.
    EXPECT_EQ(sheared->advance('l'), plain->advance('l'));
}

} // namespace
