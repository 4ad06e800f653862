// Every ternary raster operation against its truth table, pixel by pixel, on every pairing
// of monochrome and colour DCs, with solid, hatched and pattern brushes, on both display
// kinds. The expected picture is computed here from the platform's rules alone.
#include "GdiTestSupport.h"

#include <array>
#include <vector>

using namespace gditest;
using plt::gdi::PixelFormat;
using plt::gdi::Surface;

namespace {

enum class BrushKind { Solid, Hatch, MonoPattern, ColorPattern };

struct Case {
    DisplayKind display;
    bool srcMono;
    bool dstMono;
    BrushKind brush;
};

std::uint32_t formatMask(PixelFormat f) { return plt::gdi::pixelMask(f); }

// The truth table applied bit by bit.
std::uint32_t rop3Reference(std::uint8_t rop, std::uint32_t p, std::uint32_t s, std::uint32_t d, std::uint32_t mask)
{
    std::uint32_t r = 0;
    for (int bit = 0; bit < 32; ++bit) {
        unsigned index = (((p >> bit) & 1) << 2) | (((s >> bit) & 1) << 1) | ((d >> bit) & 1);
        r |= ((rop >> index) & 1u) << bit;
    }
    return r & mask;
}

// The colours the tests use (their physical values: gditest::physical).
struct Colors {
    COLORREF text = RGB(255, 0, 0);
    COLORREF bk = RGB(0, 0, 255);
    COLORREF brush = RGB(0, 255, 0);
    COLORREF gap = RGB(255, 255, 0);
};


class RopTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { plt::gdi::resetGdi(displayOf(GetParam().display)); }
    void TearDown() override { expectNoLiveObjects(); }
};

TEST_P(RopTest, EveryRopMatchesItsTruthTable)
{
    const Case c = GetParam();
    const Colors colors;
    std::mt19937 rng(1234u + unsigned(c.brush) * 7u + unsigned(c.srcMono) * 3u + unsigned(c.dstMono));

    MemoryDc src(37, 23, c.srcMono);
    MemoryDc dst(41, 29, c.dstMono);
    SetTextColor(dst.dc, colors.text);
    SetBkColor(dst.dc, colors.bk);
    SetBkColor(src.dc, colors.gap); // the source background decides colour -> mono

    MemoryDc patternBitmap(8, 8, c.brush == BrushKind::MonoPattern);
    fillRandom(patternBitmap.surface(), rng);
    HBRUSH brush = 0;
    switch (c.brush) {
    case BrushKind::Solid: brush = CreateSolidBrush(colors.brush); break;
    case BrushKind::Hatch: brush = CreateHatchBrush(HS_DIAGCROSS, colors.brush); break;
    case BrushKind::MonoPattern:
    case BrushKind::ColorPattern: brush = CreatePatternBrush(patternBitmap.bitmap); break;
    }
    HGDIOBJ oldBrush = SelectObject(dst.dc, brush);
    SetBrushOrg(dst.dc, 3, 5);

    const PixelFormat df = dst.surface().format();
    const PixelFormat sf = src.surface().format();
    const std::uint32_t mask = formatMask(df);
    // Pattern pixels in the destination's format.
    std::array<std::uint32_t, 64> pattern{};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            std::uint32_t v = 0;
            switch (c.brush) {
            case BrushKind::Solid: v = physical(colors.brush, df); break;
            case BrushKind::Hatch: {
                bool line = x == y || x + y == 7;
                v = physical(line ? colors.brush : colors.bk, df);
                break;
            }
            case BrushKind::MonoPattern:
                v = physical(patternBitmap.surface().pixel(x, y) ? colors.bk : colors.text, df);
                break;
            case BrushKind::ColorPattern:
                v = patternBitmap.surface().pixel(x, y);
                if (df == PixelFormat::Mono1) // a colour pattern on monochrome: black or white, the nearer
                    v = physical(colorOf(v, patternBitmap.surface().format()), df);
                break;
            }
            pattern[std::size_t(y * 8 + x)] = v;
        }
    }

    for (int rop = 0; rop < 256; ++rop) {
        const unsigned seed = rng();
        SCOPED_TRACE(testing::Message() << "rop " << rop << " seed " << seed);
        std::mt19937 local(seed);
        fillRandom(src.surface(), local);
        fillRandom(dst.surface(), local);
        std::vector<std::uint32_t> before;
        for (int y = 0; y < dst.surface().height(); ++y)
            for (int x = 0; x < dst.surface().width(); ++x)
                before.push_back(dst.surface().pixel(x, y));

        std::uniform_int_distribution<int> pos(-10, 40);
        std::uniform_int_distribution<int> ext(1, 30);
        const int x = pos(local), y = pos(local), cx = ext(local), cy = ext(local);
        const int xs = pos(local), ys = pos(local);
        const DWORD code = DWORD(rop) << 16;
        ASSERT_TRUE(BitBlt(dst.dc, x, y, cx, cy, src.dc, xs, ys, code));

        const bool usesS = (((rop >> 2) ^ rop) & 0x33) != 0;
        const std::uint32_t srcKey = physical(colors.gap, sf);
        for (int py = 0; py < dst.surface().height(); ++py) {
            for (int px = 0; px < dst.surface().width(); ++px) {
                std::uint32_t d = before[std::size_t(py * dst.surface().width() + px)];
                std::uint32_t expected = d;
                const int sx = px - x + xs, sy = py - y + ys;
                const bool inDest = px >= x && px < x + cx && py >= y && py < y + cy;
                const bool inSource = sx >= 0 && sy >= 0 && sx < src.surface().width() && sy < src.surface().height();
                if (inDest && (!usesS || inSource)) {
                    std::uint32_t s = 0;
                    if (usesS) {
                        s = src.surface().pixel(sx, sy);
                        if (sf == PixelFormat::Mono1 && df != PixelFormat::Mono1)
                            s = physical(s ? colors.bk : colors.text, df);
                        else if (sf != PixelFormat::Mono1 && df == PixelFormat::Mono1)
                            s = s == srcKey ? 1 : 0;
                    }
                    std::uint32_t p = pattern[std::size_t(((py - 5) & 7) * 8 + ((px - 3) & 7))];
                    expected = rop3Reference(std::uint8_t(rop), p, s, d, mask);
                }
                ASSERT_EQ(dst.surface().pixel(px, py), expected) << "at " << px << "," << py;
            }
        }
    }
    SelectObject(dst.dc, oldBrush);
    DeleteObject(brush);
}

std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (DisplayKind d : {DisplayKind::TrueColor, DisplayKind::Palette256})
        for (bool srcMono : {false, true})
            for (bool dstMono : {false, true})
                for (BrushKind b : {BrushKind::Solid, BrushKind::Hatch, BrushKind::MonoPattern, BrushKind::ColorPattern})
                    cases.push_back({d, srcMono, dstMono, b});
    return cases;
}

std::string caseName(const testing::TestParamInfo<Case>& info)
{
    const Case& c = info.param;
    static const char* brushes[] = {"Solid", "Hatch", "MonoPattern", "ColorPattern"};
    return std::string(c.display == DisplayKind::TrueColor ? "TrueColor" : "Palette") + (c.srcMono ? "_MonoSrc" : "_ColorSrc")
        + (c.dstMono ? "_MonoDst_" : "_ColorDst_") + brushes[int(c.brush)];
}

INSTANTIATE_TEST_SUITE_P(AllPairings, RopTest, ::testing::ValuesIn(allCases()), caseName);

} // namespace
