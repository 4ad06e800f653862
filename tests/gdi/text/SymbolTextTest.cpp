// Text in the symbol character set: which face serves it, and that its bytes come out as
// the symbols (Greek letters, signs, bracket pieces, dingbats), never as the Latin letters
// of the same bytes. Each glyph is told from the Latin one by a trait of its shape.
#include "tests/gdi/text/TextTestSupport.h"

#include "platform/gdi/text/SymbolSet.h"

#include <functional>
#include <string>

namespace {

using namespace texttest;
using plt::gdi::Rect;

class SymbolText : public TextTest {};

constexpr int kEm = 48;
constexpr int kBaseline = 60;

LOGFONT symbolFont(const char* face, BYTE charSet)
{
    LOGFONT lf = logFont(face, -kEm);
    lf.lfCharSet = charSet;
    return lf;
}

// The ink of one byte drawn with its origin on the baseline.
struct Ink {
    Rect box;
    int topLeft = 0; // the ink of the box's top row
    int topRight = 0;
    int pixels = 0;
};

Ink inkOf(const LOGFONT& lf, std::uint8_t byte)
{
    Canvas canvas(140, 110);
    SelectedFont font(canvas.dc, lf);
    SetBkMode(canvas.dc, TRANSPARENT);
    SetTextAlign(canvas.dc, TA_BASELINE);
    const char ch = char(byte);
    EXPECT_TRUE(TextOut(canvas.dc, 40, kBaseline, &ch, 1));
    Ink ink;
    ink.box = boundsOf(canvas.surface(), kInk);
    ink.pixels = countOf(canvas.surface(), kInk);
    ink.topLeft = ink.box.right;
    for (int x = ink.box.left; x < ink.box.right; ++x)
        if (canvas.surface().pixel(x, ink.box.top) == kInk) {
            ink.topLeft = std::min(ink.topLeft, x);
            ink.topRight = x;
        }
    return ink;
}

std::string describe(const Ink& ink)
{
    return "box " + std::to_string(ink.box.left) + "," + std::to_string(ink.box.top) + "-" +
        std::to_string(ink.box.right) + "," + std::to_string(ink.box.bottom) + " top row " +
        std::to_string(ink.topLeft) + ".." + std::to_string(ink.topRight);
}

bool descends(const Ink& ink) { return ink.box.bottom > kBaseline + kEm / 8; }

struct Trait {
    std::uint8_t byte;
    const char* glyph;
    std::function<bool(const Ink&)> holds;
};

// Each trait fails for the byte's Latin letter (D, r, p, the acute accent, i-diaeresis).
const Trait kSymbolTraits[] = {
    {'D', "Delta: an apex centred on the top", [](const Ink& i) {
         const int top = i.topRight - i.topLeft + 1;
         const int offCentre = std::abs((i.topLeft + i.topRight + 1) - (i.box.left + i.box.right));
         return 3 * top < i.box.width() && offCentre <= i.box.width() / 3 && !descends(i);
     }},
    {'r', "rho: a tail below the baseline", [](const Ink& i) { return descends(i); }},
    {'p', "pi: nothing below the baseline", [](const Ink& i) { return !i.box.empty() && !descends(i); }},
    {0xB4, "multiply: a cross a third of the em tall", [](const Ink& i) {
         return i.box.height() >= kEm / 3 && !descends(i) && i.box.top > kBaseline - kEm;
     }},
    {0xEF, "brace extender: a bar through the baseline", [](const Ink& i) {
         return i.box.bottom > kBaseline + 2 && i.box.top < kBaseline - kEm / 2 && i.box.width() < kEm / 4;
     }},
};

TEST_F(SymbolText, SymbolFacesAndTheSymbolCharacterSetChooseASymbolFont)
{
    struct Case {
        const char* face;
        BYTE charSet;
        const char* family;
        BYTE reported;
    };
    const Case cases[] = {
        {"Symbol", SYMBOL_CHARSET, "Standard Symbols PS", SYMBOL_CHARSET},
        {"symbol", ANSI_CHARSET, "Standard Symbols PS", SYMBOL_CHARSET}, // the face alone is enough
        {"No Such Face", SYMBOL_CHARSET, "Standard Symbols PS", SYMBOL_CHARSET},
        {"", SYMBOL_CHARSET, "Standard Symbols PS", SYMBOL_CHARSET},
        {"DejaVu Sans", SYMBOL_CHARSET, "DejaVu Sans", SYMBOL_CHARSET}, // an installed face is kept
        {"Zapf Dingbats", ANSI_CHARSET, "D050000L", SYMBOL_CHARSET},
        {"ZapfDingbats", SYMBOL_CHARSET, "D050000L", SYMBOL_CHARSET},
        {"Arial", ANSI_CHARSET, "Liberation Sans", ANSI_CHARSET},
        {"No Such Face", ANSI_CHARSET, "Liberation Sans", ANSI_CHARSET},
    };
    Canvas canvas(8, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.face + "\" charset " + std::to_string(c.charSet));
        SelectedFont font(canvas.dc, symbolFont(c.face, c.charSet));
        char name[LF_FACESIZE] = {};
        GetTextFace(canvas.dc, sizeof name, name);
        EXPECT_STREQ(name, c.family);
        TEXTMETRIC tm{};
        ASSERT_TRUE(GetTextMetrics(canvas.dc, &tm));
        EXPECT_EQ(tm.tmCharSet, c.reported);
    }
}

// Through the symbol face (which keeps its symbols at the bytes) and through a Unicode face
// (the bytes read at the symbols' Unicode places), the bytes are symbols.
TEST_F(SymbolText, BytesDrawTheSymbolsNotTheLatinLetters)
{
    const std::pair<const char*, BYTE> fonts[] = {
        {"Symbol", SYMBOL_CHARSET}, {"Symbol", ANSI_CHARSET}, {"DejaVu Sans", SYMBOL_CHARSET}};
    for (const auto& [face, charSet] : fonts) {
        for (const Trait& t : kSymbolTraits) {
            SCOPED_TRACE(std::string(face) + " charset " + std::to_string(charSet) + ", " + t.glyph);
            const Ink ink = inkOf(symbolFont(face, charSet), t.byte);
            EXPECT_TRUE(t.holds(ink)) << describe(ink);
        }
    }
    // The traits do tell: the same bytes in a Latin face fail every one of them.
    for (const Trait& t : kSymbolTraits) {
        SCOPED_TRACE(std::string("Latin, ") + t.glyph);
        const Ink ink = inkOf(symbolFont("DejaVu Sans", ANSI_CHARSET), t.byte);
        EXPECT_FALSE(t.holds(ink)) << describe(ink);
    }
}

TEST_F(SymbolText, DingbatFacesDrawDingbats)
{
    // 'l' is a filled circle among the dingbats: as wide as tall and mostly ink, where the
    // Latin letter is a thin stem.
    const Ink dot = inkOf(symbolFont("Zapf Dingbats", ANSI_CHARSET), 'l');
    EXPECT_GE(dot.box.width() * 5, dot.box.height() * 4) << describe(dot);
    EXPECT_GE(dot.pixels * 10, dot.box.width() * dot.box.height() * 7) << describe(dot);
}

TEST_F(SymbolText, TheSymbolSetMapsEveryDefinedByteToItsUnicodePlace)
{
    using plt::gdi::text::unicodeOfSymbol;
    const std::pair<std::uint8_t, char32_t> spots[] = {{0x20, 0x0020}, {0x44, 0x0394}, {0x57, 0x03A9},
        {0x61, 0x03B1}, {0x72, 0x03C1}, {0x7E, 0x223C}, {0xA0, 0x20AC}, {0xB4, 0x00D7}, {0xC6, 0x2205},
        {0xED, 0x23A8}, {0xF1, 0x232A}, {0xFE, 0x23AD}};
    for (const auto& [byte, code] : spots)
        EXPECT_EQ(unicodeOfSymbol(byte), code) << int(byte);
    for (std::uint8_t undefined : {0x00, 0x1F, 0x7F, 0x80, 0x9F, 0xF0, 0xFF})
        EXPECT_EQ(unicodeOfSymbol(undefined), char32_t(0xFFFF)) << int(undefined);
}

} // namespace
