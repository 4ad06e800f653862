// Palettes made from DIB headers and blocks.
#include "ImagesTestSupport.h"

#include "images/DibFile.h"
#include "images/DibPalette.h"

#include <cstring>

namespace imagestest {
namespace {

using images::MakeDibBlockPalette;
using images::MakeDibPalette;

std::vector<PALETTEENTRY> entriesOf(HPALETTE palette)
{
    std::vector<PALETTEENTRY> entries(GetPaletteEntries(palette, 0, 0, nullptr));
    GetPaletteEntries(palette, 0, UINT(entries.size()), entries.data());
    return entries;
}

// A header followed by its colour table, as MakeDibPalette reads it.
struct HeaderAndTable {
    BITMAPINFOHEADER header{40, 4, 4, 1, 8, 0, 0, 0, 0, 0, 0};
    std::uint8_t table[4 * 256] = {};
};

TEST_F(ImagesTest, TrueColourPicturesGetTheColourCube)
{
    for (WORD bits : {16, 24, 32}) {
        SCOPED_TRACE(bits);
        HeaderAndTable dib;
        dib.header.biBitCount = bits;
        const HPALETTE palette = MakeDibPalette(&dib.header);
        ASSERT_NE(palette, 0);
        const auto e = entriesOf(palette);
        ASSERT_EQ(e.size(), 256u);
        auto rgb = [&](int i) { return std::tuple{e[i].peRed, e[i].peGreen, e[i].peBlue, e[i].peFlags}; };
        using T = std::tuple<BYTE, BYTE, BYTE, BYTE>;
        EXPECT_EQ(rgb(0), (T{0, 0, 0, 0}));
        EXPECT_EQ(rgb(1), (T{32, 0, 0, 0}));
        EXPECT_EQ(rgb(8), (T{0, 32, 0, 0}));
        EXPECT_EQ(rgb(64), (T{0, 0, 64, 0}));
        EXPECT_EQ(rgb(255), (T{224, 224, 192, 0}));
        DeleteObject(palette);
    }
    // The masks of a bit-field picture stand in the table's place but are no colours.
    HeaderAndTable fields;
    fields.header.biBitCount = 16;
    fields.header.biCompression = BI_BITFIELDS;
    fields.header.biClrUsed = 3;
    const HPALETTE cube = MakeDibPalette(&fields.header);
    EXPECT_EQ(entriesOf(cube).size(), 256u);
    DeleteObject(cube);
}

TEST_F(ImagesTest, IndexedPicturesGetTheirTable)
{
    HeaderAndTable dib;
    dib.header.biBitCount = 4;
    const Bytes table = colorTable(16);
    std::memcpy(dib.table, table.data(), table.size());
    const HPALETTE palette = MakeDibPalette(&dib.header);
    ASSERT_NE(palette, 0);
    EXPECT_EQ(dib.header.biClrUsed, 16u) << "a biClrUsed of 0 is filled in";
    const auto e = entriesOf(palette);
    ASSERT_EQ(e.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(e[i].peBlue, table[4 * i]);
        EXPECT_EQ(e[i].peGreen, table[4 * i + 1]);
        EXPECT_EQ(e[i].peRed, table[4 * i + 2]);
        EXPECT_EQ(e[i].peFlags, 0);
    }
    DeleteObject(palette);

    // From a loaded block: an 8-bit file with biClrUsed 20 gives 20 entries.
    Bmp b;
    b.clrUsed = 20;
    b.table = colorTable(20);
    b.bits = counting(4);
    const std::string path = dir.write("twenty.bmp", b.bytes());
    const HGLOBAL hDib = images::LoadDibFile(path.c_str(), TRUE);
    const HPALETTE fromBlock = MakeDibBlockPalette(hDib);
    ASSERT_NE(fromBlock, 0);
    const auto twenty = entriesOf(fromBlock);
    ASSERT_EQ(twenty.size(), 20u);
    EXPECT_EQ(twenty[19].peRed, 255 - 19);
    EXPECT_EQ(twenty[19].peGreen, 2 * 19 + 1);
    DeleteObject(fromBlock);
    GlobalFree(hDib);
}

TEST_F(ImagesTest, NoPaletteWithoutColours)
{
    HeaderAndTable dib;
    EXPECT_EQ(MakeDibPalette(nullptr), 0);
    dib.header.biSize = 12;
    EXPECT_EQ(MakeDibPalette(&dib.header), 0);
    dib.header.biSize = 40;
    for (WORD bits : {0, 3, 64}) {
        dib.header.biBitCount = bits;
        dib.header.biClrUsed = 0;
        EXPECT_EQ(MakeDibPalette(&dib.header), 0) << bits;
    }
    EXPECT_EQ(MakeDibBlockPalette(0), 0);

    // More colours than a palette may hold.
    const HGLOBAL manyColours = GlobalAlloc(GHND, 40 + 4 * 2000);
    *static_cast<BITMAPINFOHEADER*>(GlobalLock(manyColours)) = BITMAPINFOHEADER{40, 4, 4, 1, 8, 0, 0, 0, 0, 2000, 0};
    GlobalUnlock(manyColours);
    EXPECT_EQ(MakeDibBlockPalette(manyColours), 0);
    GlobalFree(manyColours);

    // A block whose header claims 256 colours but holds 2 is not read past its end.
    const HGLOBAL shortBlock = GlobalAlloc(GHND, 48);
    *static_cast<BITMAPINFOHEADER*>(GlobalLock(shortBlock)) = BITMAPINFOHEADER{40, 4, 4, 1, 8, 0, 0, 0, 0, 0, 0};
    GlobalUnlock(shortBlock);
    EXPECT_EQ(MakeDibBlockPalette(shortBlock), 0);
    GlobalFree(shortBlock);
}

} // namespace
} // namespace imagestest
