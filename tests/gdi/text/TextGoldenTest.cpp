// Small pictures of text that must not change: each case draws one string into a small
// true-colour bitmap and compares its text-art ('#' text, 'o' background, '.' untouched)
// with TextGoldens.inc.
//
// To regenerate after a deliberate change, run
//     PELTRANO_UPDATE_GOLDENS=1 ./text_tests --gtest_filter='TextGolden*'
// in the build directory, review `TextGoldens.inc.new` there, and copy it over
// tests/gdi/text/TextGoldens.inc. On a mismatch the test writes <case>.actual.pgm and
// <case>.expected.pgm into the build directory.
#include "tests/gdi/text/TextTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace {

using namespace texttest;

struct GoldenArt {
    const char* name;
    const char* art;
};

constexpr GoldenArt kGoldens[] = {
#include "tests/gdi/text/TextGoldens.inc"
};

struct GoldenCase {
    const char* name;
    const char* face;
    int height;
    int weight;
    bool italic;
    bool underline;
    bool strikeOut;
    int escapement;
    int bkMode;
    UINT align;
    int x;
    int y;
    const char* text;
    int width;
    int heightPx;
};

constexpr GoldenCase kCases[] = {
    {"sans_em12", "Arial", -12, 400, false, false, false, 0, OPAQUE, TA_TOP, 1, 1, "Ag", 20, 16},
    {"mono_cell13", "Courier New", 13, 400, false, false, false, 0, TRANSPARENT, TA_TOP, 1, 1, "x1", 20, 15},
    {"serif_cell16", "Times New Roman", 16, 400, false, false, false, 0, OPAQUE, TA_TOP, 1, 1, "Rk", 22, 18},
    {"sans_bold_italic_underline", "Arial", 16, 700, true, true, false, 0, TRANSPARENT, TA_TOP, 1, 1, "Hi", 22, 18},
    {"sans_strikeout", "Arial", 14, 400, false, false, true, 0, OPAQUE, TA_TOP, 1, 1, "te", 18, 16},
    {"sans_rotated_90", "Arial", 12, 400, false, false, false, 900, OPAQUE, TA_BASELINE, 10, 22, "Fe", 16, 24},
    {"sans_rotated_30", "Arial", 12, 400, false, false, false, 300, OPAQUE, TA_BASELINE, 3, 20, "Ty", 24, 24},
};

std::string render(const GoldenCase& c)
{
    Canvas canvas(c.width, c.heightPx);
    LOGFONT lf = logFont(c.face, c.height, c.weight);
    lf.lfItalic = c.italic;
    lf.lfUnderline = c.underline;
    lf.lfStrikeOut = c.strikeOut;
    lf.lfEscapement = c.escapement;
    SelectedFont font(canvas.dc, lf);
    SetBkMode(canvas.dc, c.bkMode);
    SetTextAlign(canvas.dc, c.align);
    EXPECT_TRUE(TextOut(canvas.dc, c.x, c.y, c.text, int(std::strlen(c.text))));
    return art(canvas.surface());
}

class TextGolden : public TextTest {};

TEST_F(TextGolden, PicturesMatchTheReviewedArt)
{
    std::map<std::string, std::string> expected;
    for (const GoldenArt& g : kGoldens)
        expected[g.name] = g.art;

    const bool update = std::getenv("PELTRANO_UPDATE_GOLDENS") != nullptr;
    std::ofstream regenerated;
    if (update) {
        regenerated.open("TextGoldens.inc.new");
        regenerated << "// Reviewed pictures of TextGoldenTest.cpp; regenerate as its header says, never by hand.\n";
    }
    for (const GoldenCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string actual = render(c);
        // The same call on a fresh display draws the same pixels.
        plt::gdi::resetGdi(gditest::displayOf(DisplayKind::TrueColor));
        EXPECT_EQ(render(c), actual) << "text drawing is not deterministic";
        if (update) {
            regenerated << "{\"" << c.name << "\",\n";
            std::size_t start = 0;
            for (std::size_t nl; (nl = actual.find('\n', start)) != std::string::npos; start = nl + 1)
                regenerated << "    \"" << actual.substr(start, nl - start) << "\\n\"\n";
            regenerated << "},\n";
            continue;
        }
        auto it = expected.find(c.name);
        ASSERT_NE(it, expected.end()) << "no golden; regenerate TextGoldens.inc";
        if (actual != it->second) {
            writePgm(std::string(c.name) + ".actual.pgm", actual);
            writePgm(std::string(c.name) + ".expected.pgm", it->second);
        }
        EXPECT_EQ(actual, it->second) << "actual:\n" << actual << "expected:\n" << it->second;
    }
}

} // namespace
