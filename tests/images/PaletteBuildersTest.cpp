// The universal palette and the combination of two palettes.
#include "ImagesTestSupport.h"

#include "images/PaletteBuilders.h"

#include <tuple>

namespace imagestest {
namespace {

using images::CombinePalettes;
using images::UniversalPalette;
using Entry = std::tuple<int, int, int, int>;

std::vector<PALETTEENTRY> entriesOf(HPALETTE palette)
{
    std::vector<PALETTEENTRY> entries(GetPaletteEntries(palette, 0, 0, nullptr));
    GetPaletteEntries(palette, 0, UINT(entries.size()), entries.data());
    return entries;
}

Entry entry(const PALETTEENTRY& e)
{
    return {e.peRed, e.peGreen, e.peBlue, e.peFlags};
}

// A palette of `count` entries whose entry i is (first + i, 1, 2).
HPALETTE numberedPalette(int count, int first)
{
    std::vector<std::uint8_t> block(4 + 4 * count);
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = WORD(count);
    for (int i = 0; i < count; ++i)
        lp->palPalEntry[i] = PALETTEENTRY{BYTE(first + i), 1, 2, 0};
    return CreatePalette(lp);
}

TEST_F(ImagesTest, UniversalPaletteEntries)
{
    const HPALETTE palette = UniversalPalette();
    ASSERT_NE(palette, 0);
    const auto e = entriesOf(palette);
    ASSERT_EQ(e.size(), 256u);
    const std::pair<int, Entry> expected[] = {
        {0, {0, 0, 0, 0}},
        {1, {191, 0, 0, 0}},
        {9, {164, 200, 240, 0}},
        {10, {0, 127, 0, PC_NOCOLLAPSE}},
        {37, {0, 0, 0, PC_NOCOLLAPSE}},
        {75, {85, 63, 65, PC_NOCOLLAPSE}},
        {145, {170, 31, 255, PC_NOCOLLAPSE}},
        {146, {170, 63, 85, PC_NOCOLLAPSE}},
        {222, {255, 95, 85, PC_NOCOLLAPSE}},
        {223, {255, 95, 255, PC_NOCOLLAPSE}},
        {237, {208, 152, 144, PC_NOCOLLAPSE}},
        {238, {104, 98, 67, PC_NOCOLLAPSE}},
        {239, {204, 108, 77, PC_NOCOLLAPSE}},
        {241, {225, 138, 107, PC_NOCOLLAPSE}},
        {243, {255, 255, 255, PC_NOCOLLAPSE}},
        {244, {55, 95, 190, PC_NOCOLLAPSE}},
        {245, {168, 20, 104, PC_NOCOLLAPSE}},
        {246, {255, 251, 240, 0}},
        {255, {255, 255, 255, 0}},
    };
    for (const auto& [index, want] : expected)
        EXPECT_EQ(entry(e[index]), want) << "entry " << index;
    DeleteObject(palette);
}

TEST_F(ImagesTest, UniversalPaletteTakesTheFreeEntriesOfAPaletteDisplay)
{
    start(plt::gdi::DisplayKind::Palette256);
    const HPALETTE palette = UniversalPalette();
    const HDC screen = GetDC(0);
    const HPALETTE old = SelectPalette(screen, palette, FALSE);
    RealizePalette(screen);
    PALETTEENTRY hardware[256];
    GetSystemPaletteEntries(screen, 0, 256, hardware);
    const auto e = entriesOf(palette);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(std::tuple(hardware[i].peRed, hardware[i].peGreen, hardware[i].peBlue),
            std::tuple(e[i].peRed, e[i].peGreen, e[i].peBlue)) << "entry " << i;
    SelectPalette(screen, old, FALSE);
    ReleaseDC(0, screen);
    DeleteObject(palette);
}

TEST_F(ImagesTest, CombinePalettes)
{
    struct Case {
        int nAdd, nBase;
        int size;         // entries of the result
        int fromBase;     // the first entries copied from the base
        int fromAdd;      // then the first entries of the addition
    };
    const Case cases[] = {
        {16, 16, 32, 16, 0},    // equal sizes: the addition is not used, the rest is black
        {200, 200, 256, 200, 0},
        {100, 20, 120, 20, 100},
        {256, 16, 256, 16, 240},
        {16, 256, 256, 256, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nAdd << " + " << c.nBase);
        const HPALETTE add = numberedPalette(c.nAdd, 0);
        const HPALETTE base = numberedPalette(c.nBase, 100);
        const HPALETTE combined = CombinePalettes(add, base);
        const auto e = entriesOf(combined);
        ASSERT_EQ(int(e.size()), c.size);
        for (int i = 0; i < c.size; ++i) {
            Entry want{0, 0, 0, 0};
            if (i < c.fromBase)
                want = {BYTE(100 + i), 1, 2, 0};
            else if (i < c.fromBase + c.fromAdd)
                want = {i - c.fromBase, 1, 2, 0};
            ASSERT_EQ(entry(e[i]), want) << "entry " << i;
        }
        DeleteObject(combined);
        DeleteObject(add);
        DeleteObject(base);
    }
}

TEST_F(ImagesTest, CombiningWithoutAPaletteCopiesTheSystemPalette)
{
    for (const plt::gdi::DisplayKind kind : {plt::gdi::DisplayKind::TrueColor, plt::gdi::DisplayKind::Palette256}) {
        start(kind);
        const HPALETTE p = numberedPalette(8, 0);
        for (const auto& [add, base] : {std::pair<HPALETTE, HPALETTE>{p, 0}, {0, p}}) {
            const HPALETTE copy = CombinePalettes(add, base);
            const auto e = entriesOf(copy);
            ASSERT_EQ(e.size(), 256u);
            // A true-colour display has no hardware palette to read: all black.
            const Entry last = kind == plt::gdi::DisplayKind::Palette256 ? Entry{255, 255, 255, 0} : Entry{0, 0, 0, 0};
            EXPECT_EQ(entry(e[255]), last);
            DeleteObject(copy);
        }
        DeleteObject(p);
    }
}

} // namespace
} // namespace imagestest
