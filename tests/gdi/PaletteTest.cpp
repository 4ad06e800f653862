// Realization of logical palettes into the palette display's hardware palette, colour
// resolution against the selected palette, and the true-colour answers.
#include "GdiTestSupport.h"

#include <vector>

using namespace gditest;

namespace {

// n distinct colours that are none of the static colours.
std::vector<PALETTEENTRY> ramp(int n, BYTE flags = 0, int offset = 0)
{
    std::vector<PALETTEENTRY> e;
    for (int i = 0; i < n; ++i)
        e.push_back({BYTE(1 + (i + offset) % 250), BYTE(3 + (i + offset) / 250), 77, flags});
    return e;
}

PALETTEENTRY systemEntry(HDC dc, int i)
{
    PALETTEENTRY e{};
    GetSystemPaletteEntries(dc, UINT(i), 1, &e);
    return e;
}

bool sameColor(const PALETTEENTRY& a, const PALETTEENTRY& b)
{
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

class PaletteDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plt::gdi::resetGdi(displayOf(DisplayKind::Palette256));
        screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        DeleteDC(screen);
        expectNoLiveObjects();
    }

    // Selects, realizes and returns the count of changed hardware entries.
    UINT realize(HPALETTE pal, bool background = false)
    {
        HPALETTE old = SelectPalette(screen, pal, background);
        UINT changed = RealizePalette(screen);
        SelectPalette(screen, old, FALSE);
        return changed;
    }

    // The hardware index that PALETTEINDEX(i) of `pal` draws with.
    int indexOf(HPALETTE pal, int i)
    {
        HPALETTE old = SelectPalette(screen, pal, FALSE);
        SetPixel(screen, 0, 0, PALETTEINDEX(WORD(i)));
        SelectPalette(screen, old, FALSE);
        return int(plt::gdi::gdiState().display.screen()->pixel(0, 0));
    }

    HDC screen = 0;
};

TEST_F(PaletteDisplayTest, ForegroundTakesFreeEntriesInOrderAndKeepsStaticColours)
{
    std::vector<PALETTEENTRY> statics(20);
    GetSystemPaletteEntries(screen, 0, 10, statics.data());
    GetSystemPaletteEntries(screen, 246, 10, statics.data() + 10);

    HPALETTE pal = makePalette(ramp(5));
    EXPECT_EQ(realize(pal), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(indexOf(pal, i), 10 + i);
        EXPECT_TRUE(sameColor(systemEntry(screen, 10 + i), ramp(5)[std::size_t(i)]));
    }
    EXPECT_EQ(realize(pal), 0u) << "realizing the foreground palette again changes nothing";

    HPALETTE big = makePalette(ramp(300, 0, 7));
    EXPECT_EQ(realize(big), 236u) << "only the 236 non-static entries can change";
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(sameColor(systemEntry(screen, i), statics[std::size_t(i)]));
        EXPECT_TRUE(sameColor(systemEntry(screen, 246 + i), statics[std::size_t(10 + i)]));
    }
    DeleteObject(pal);
    DeleteObject(big);
}

TEST_F(PaletteDisplayTest, ExactStaticColoursAreSharedNotCopied)
{
    HPALETTE pal = makePalette({{255, 0, 0, 0}, {0, 0, 0, 0}, {10, 20, 30, 0}, {10, 20, 30, 0}});
    EXPECT_EQ(realize(pal), 1u);
    EXPECT_EQ(indexOf(pal, 0), 249);
    EXPECT_EQ(indexOf(pal, 1), 0);
    EXPECT_EQ(indexOf(pal, 2), 10);
    EXPECT_EQ(indexOf(pal, 3), 10) << "equal colours collapse onto one entry";
    DeleteObject(pal);
}

TEST_F(PaletteDisplayTest, BackgroundUsesFreeEntriesThenMapsToNearest)
{
    HPALETTE fg = makePalette(ramp(200));
    EXPECT_EQ(realize(fg), 200u);
    HPALETTE bg = makePalette({{200, 100, 50, 0}, {ramp(1)[0]}});
    EXPECT_EQ(realize(bg, true), 1u) << "a free entry for the new colour, an exact match for the other";
    EXPECT_EQ(indexOf(fg, 0), 10) << "the foreground palette keeps its entries";

    HPALETTE full = makePalette(ramp(236, 0, 1000));
    realize(full);
    HPALETTE late = makePalette({{201, 99, 51, 0}});
    EXPECT_EQ(realize(late, true), 0u) << "no free entry left: nearest colour, nothing changed";
    const int i = indexOf(late, 0);
    PALETTEENTRY e = systemEntry(screen, i);
    int best = 1 << 30;
    for (int k = 0; k < 256; ++k) {
        PALETTEENTRY s = systemEntry(screen, k);
        int d = (s.peRed - 201) * (s.peRed - 201) + (s.peGreen - 99) * (s.peGreen - 99) + (s.peBlue - 51) * (s.peBlue - 51);
        best = std::min(best, d);
    }
    EXPECT_EQ((e.peRed - 201) * (e.peRed - 201) + (e.peGreen - 99) * (e.peGreen - 99) + (e.peBlue - 51) * (e.peBlue - 51), best);
    for (HPALETTE p : {fg, bg, full, late})
        DeleteObject(p);
}

TEST_F(PaletteDisplayTest, ReservedEntriesAnimateWhatTheScreenShowsAtOnce)
{
    std::vector<PALETTEENTRY> e = {{10, 10, 10, PC_RESERVED}, {10, 10, 10, PC_RESERVED}, {50, 60, 70, 0}};
    HPALETTE pal = makePalette(e);
    HPALETTE old = SelectPalette(screen, pal, FALSE);
    EXPECT_EQ(RealizePalette(screen), 3u) << "reserved entries are never shared, not even with each other";
    SetPixel(screen, 5, 5, PALETTEINDEX(1));
    SetPixel(screen, 6, 5, PALETTEINDEX(2));

    PALETTEENTRY next[3] = {{1, 2, 3, PC_RESERVED}, {200, 150, 100, PC_RESERVED}, {9, 9, 9, PC_RESERVED}};
    AnimatePalette(pal, 0, 3, next);
    EXPECT_EQ(GetPixel(screen, 5, 5), RGB(200, 150, 100));
    EXPECT_EQ(GetPixel(screen, 6, 5), RGB(50, 60, 70)) << "an entry not marked reserved does not animate";
    PALETTEENTRY now[3];
    GetPaletteEntries(pal, 0, 3, now);
    EXPECT_TRUE(sameColor(now[0], next[0]));
    EXPECT_TRUE(sameColor(now[2], e[2]));

    // Another palette never maps onto an animated entry.
    HPALETTE other = makePalette({{200, 150, 100, 0}});
    HPALETTE prev = SelectPalette(screen, other, TRUE);
    RealizePalette(screen);
    SetPixel(screen, 7, 5, PALETTEINDEX(0));
    EXPECT_NE(plt::gdi::gdiState().display.screen()->pixel(7, 5), plt::gdi::gdiState().display.screen()->pixel(5, 5));
    SelectPalette(screen, prev, TRUE);
    SelectPalette(screen, old, FALSE);
    DeleteObject(pal);
    DeleteObject(other);
}

TEST_F(PaletteDisplayTest, MemoryDcsRealizeInTheBackgroundWithoutTakingTheForeground)
{
    HPALETTE shown = makePalette({{10, 10, 10, PC_RESERVED}, {20, 30, 40, 0}});
    HPALETTE old = SelectPalette(screen, shown, FALSE);
    RealizePalette(screen);
    HDC mem = CreateCompatibleDC(screen);
    std::vector<PALETTEENTRY> system(256);
    GetSystemPaletteEntries(screen, 0, 256, system.data());
    HPALETTE copy = makePalette(system);
    HPALETTE memOld = SelectPalette(mem, copy, FALSE);
    EXPECT_EQ(RealizePalette(mem), 1u) << "the copy shares every entry but the reserved one, which it copies";
    SelectPalette(mem, memOld, FALSE);

    PALETTEENTRY next = {200, 0, 0, PC_RESERVED};
    AnimatePalette(shown, 0, 1, &next);
    EXPECT_TRUE(sameColor(systemEntry(screen, 10), next)) << "the shown palette still owns its reserved entry";
    SelectPalette(screen, old, FALSE);
    DeleteDC(mem);
    DeleteObject(copy);
    DeleteObject(shown);
}

TEST_F(PaletteDisplayTest, ColourRefsResolveAgainstTheSelectedPalette)
{
    HPALETTE pal = makePalette({{12, 34, 56, 0}, {200, 10, 10, 0}});
    HPALETTE old = SelectPalette(screen, pal, FALSE);
    RealizePalette(screen);
    const auto& fb = *plt::gdi::gdiState().display.screen();
    SetPixel(screen, 0, 0, PALETTERGB(14, 30, 50));
    EXPECT_EQ(fb.pixel(0, 0), 10u) << "PALETTERGB: nearest entry of the palette";
    SetPixel(screen, 1, 0, RGB(14, 30, 50));
    EXPECT_EQ(fb.pixel(1, 0), 0u) << "RGB: nearest static colour (black)";
    SetPixel(screen, 2, 0, PALETTEINDEX(1));
    EXPECT_EQ(fb.pixel(2, 0), 11u);
    SetPixel(screen, 3, 0, PALETTEINDEX(99));
    EXPECT_EQ(fb.pixel(3, 0), 10u) << "an index past the end takes entry 0";
    EXPECT_EQ(GetNearestColor(screen, RGB(250, 5, 5)), RGB(255, 0, 0));
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(190, 0, 0)), 1u);
    SelectPalette(screen, old, FALSE);
    DeleteObject(pal);
}

TEST_F(PaletteDisplayTest, CapabilitiesOfThePaletteDisplay)
{
    EXPECT_TRUE(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 8);
    EXPECT_EQ(GetDeviceCaps(screen, PLANES), 1);
    EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), 256);
    EXPECT_EQ(GetDeviceCaps(screen, NUMRESERVED), 20);
    EXPECT_EQ(GetDeviceCaps(screen, CAPS1) & C1_TRANSPARENT, 0);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 320);
}

TEST(TrueColorPalette, SystemPaletteReadsBlackAndIndexesGiveEntryColours)
{
    plt::gdi::resetGdi(displayOf(DisplayKind::TrueColor));
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_FALSE(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    PALETTEENTRY e[4];
    std::fill(std::begin(e), std::end(e), PALETTEENTRY{1, 2, 3, 4});
    EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 4, e), 0u);
    EXPECT_TRUE(sameColor(e[3], PALETTEENTRY{0, 0, 0, 0}));

    HPALETTE pal = makePalette({{12, 34, 56, 0}});
    HPALETTE old = SelectPalette(screen, pal, FALSE);
    EXPECT_EQ(RealizePalette(screen), 0u);
    EXPECT_EQ(SetPixel(screen, 0, 0, PALETTEINDEX(0)), RGB(12, 34, 56));
    EXPECT_EQ(SetPixel(screen, 1, 0, RGB(1, 2, 3)), RGB(1, 2, 3)) << "true colour is exact";
    SelectPalette(screen, old, FALSE);
    DeleteObject(pal);
    DeleteDC(screen);
    expectNoLiveObjects();
}

TEST(PaletteObjects, EntriesResizeAndRefusals)
{
    plt::gdi::resetGdi(displayOf(DisplayKind::Palette256));
    HPALETTE pal = makePalette(ramp(4));
    EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 4u);
    PALETTEENTRY set[2] = {{1, 1, 1, 0}, {2, 2, 2, 0}};
    EXPECT_EQ(SetPaletteEntries(pal, 3, 2, set), 1u) << "cut at the end of the palette";
    EXPECT_TRUE(ResizePalette(pal, 6));
    PALETTEENTRY got[6];
    EXPECT_EQ(GetPaletteEntries(pal, 0, 10, got), 6u);
    EXPECT_TRUE(sameColor(got[3], set[0]));
    EXPECT_TRUE(sameColor(got[5], PALETTEENTRY{0, 0, 0, 0}));
    WORD count = 0;
    EXPECT_EQ(GetObject(pal, sizeof count, &count), 2);
    EXPECT_EQ(count, 6);
    EXPECT_FALSE(ResizePalette(pal, 0));
    EXPECT_EQ(makePalette({}), 0);
    EXPECT_EQ(SetPaletteEntries(HPALETTE(GetStockObject(DEFAULT_PALETTE)), 0, 1, set), 0u);
    DeleteObject(pal);
    expectNoLiveObjects();
}

} // namespace
