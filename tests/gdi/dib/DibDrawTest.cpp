// Drawing DIBs: known pixels from hand-made DIBs, DIB_PAL_COLORS, StretchDIBits against
// StretchBlt of the same picture, SetDIBitsToDevice in bands, CreateDIBitmap.
#include "DibFixture.h"

using namespace dibtest;

namespace {

// The source picture of the drawing tests: 8 bits, 29 x 17, every pixel its own mix.
constexpr int kW = 29;
// At 8 bits a 29-pixel scan fills 32 bytes, so three padding bytes end each scan, and code that
// steps by the width instead of the stride shears the picture.
constexpr int kH = 17;

// The rows are given to setDibPixel counted from the top, so both values of topDown yield the same
// picture and only the order of the scans in memory differs. An index is stored in one byte, so
// entryCount must lie between 1 and 256.
Dib picture(bool topDown, int entryCount)
{
    // makeDib takes colours as 0x00RRGGBB, whereas a COLORREF keeps red in the low byte, so the
    // entries are packed by hand here.
    std::vector<std::uint32_t> table;
    for (const PALETTEENTRY& e : testColors())
        table.push_back((std::uint32_t(e.peRed) << 16) | (std::uint32_t(e.peGreen) << 8) | e.peBlue);
    // testColors gives 165 entries, and 150 keeps the first 150 of them. A larger count would pad
    // the table with black. makeDib writes the resulting length into the header as the colour
    // count.
    table.resize(std::size_t(entryCount));
    Dib d = makeDib(kW, topDown ? -kH : kH, 8, table);
    // The modulo keeps indexes inside the table: pixel (28, 16) gives 140 + 176 + 448 = 764, which
    // is entry 14 of 150.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            setDibPixel(d, x, y, std::uint32_t((x * 5 + y * 11 + x * y) % entryCount));
    return d;
}

// Paints a pattern of the 16 standard colours, so that pixels written outside the target and
// raster operations that read the target show up in a comparison. Pixel (7, 5) gets entry 2 + 2 =
// 4. The DC needs the test palette selected, and a mapping mode may be set only afterwards,
// because SetPixel takes logical coordinates.
void fillBackground(const Canvas& c)
{
    const plt::gdi::Surface& s = c.surface();
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            SetPixel(c.dc, x, y, PALETTEINDEX(WORD((x / 3 + y / 2) % 16)));
}

} // namespace

class DibDraw : public DibTest {};

// Apart from the 1-bit case, each DIB spells out the same picture in its own encoding: blue,
// green, red on top and red, green, blue below. These three are entries of the test palette, so
// one set of expected colours serves both displays.
TEST_P(DibDraw, HandMadeDibsLandWhereTheFormatSays)
{
    // Bottom-up: the first scan is the bottom row. 1 bit: bit 7 is the left pixel; 4 bits:
    // the high nibble; 16 bits: little-endian 5-5-5.
    const std::uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF;
    // The name is more than a label: the checking loop compares it with "1-bit" to choose other
    // expected colours, so the two strings must stay alike.
    struct Case {
        const char* name;
        Dib dib;
    };
    std::vector<Case> cases;
    {
        Dib d = makeDib(3, 2, 8, {red, green, blue});
        d.bits = {0, 1, 2, 0, /* top */ 2, 1, 0, 0};
        cases.push_back({"8-bit", d});
    }
    {
        Dib d = makeDib(3, 2, 4, {red, green, blue});
        // Three pixels take a byte and a half, and the scan is padded to four bytes. The low
        // nibble of the second byte belongs to no pixel.
        d.bits = {0x01, 0x20, 0, 0, /* top */ 0x21, 0x00, 0, 0};
        cases.push_back({"4-bit", d});
    }
    {
        Dib d = makeDib(3, 2, 1, {red, blue});
        d.bits = {0x20, 0, 0, 0, /* top */ 0x80, 0, 0, 0}; // top: blue, red, red
        cases.push_back({"1-bit", d});
    }
    {
        Dib d = makeDib(3, 2, 16);
        // The words are 0x7C00 for red, 0x03E0 for green and 0x001F for blue, low byte first. Six
        // bytes of pixels are padded to eight.
        d.bits = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0, /* top */ 0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C, 0, 0};
        cases.push_back({"16-bit", d});
    }
    {
        Dib d = makeDib(3, -2, 24); // top-down: the first scan is the top row
        // Each pixel is stored blue, green, red, and nine bytes of pixels are padded to twelve.
        d.bits = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, /* bottom */ 0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0};
        cases.push_back({"24-bit top-down", d});
    }
    {
        Dib d = makeDib(3, 2, 8, {red, green, blue}, BI_RLE8);
        // The bottom scan is three runs of one pixel, then 00 00 ends the line. The top scan is an
        // absolute run, 00 03 followed by the indexes 2, 1, 0 and one byte that pads the run to a
        // word. 00 01 ends the bitmap.
        d.bits = {0x01, 0x00, 0x01, 0x01, 0x01, 0x02, 0x00, 0x00, /* top */ 0x00, 0x03, 0x02, 0x01, 0x00, 0x00, 0x00, 0x01};
        // Offset 20 is the image size. A compressed stream's length does not follow from width and
        // height, so the header has to carry it, here 16 bytes.
        putU32(d.info, 20, std::uint32_t(d.bits.size()));
        cases.push_back({"RLE8", d});
    }
    {
        Dib d = makeDib(3, 2, 8, {red, green, blue});
        d.bits = {0, 1, 2, 0, 2, 1, 0, 0};
        // A core header has no colour count: its table always holds 256 entries.
        std::vector<std::uint32_t> table(256);
        table[0] = red, table[1] = green, table[2] = blue;
        // With a 12-byte header makeDib writes 16-bit dimensions and three-byte table entries, so
        // the colours sit at other offsets than in the 8-bit case above.
        Dib core = makeDib(3, 2, 8, table, BI_RGB, 12);
        core.bits = d.bits;
        cases.push_back({"core header", core});
    }
    const COLORREF top[3] = {RGB(0, 0, 255), RGB(0, 255, 0), RGB(255, 0, 0)};
    const COLORREF bottom[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(screen, 3, 2, palette);
        ASSERT_EQ(SetDIBits(canvas.dc, canvas.bitmap, 0, 2, c.dib.bits.data(), c.dib.bmi(), DIB_RGB_COLORS), 2);
        for (int x = 0; x < 3; ++x) {
            // Two table entries cannot hold three colours, so this case expects blue, red, red on
            // top and red, red, blue below.
            if (std::string(c.name) == "1-bit") {
                EXPECT_EQ(canvas.colorAt(x, 0), x == 0 ? RGB(0, 0, 255) : RGB(255, 0, 0)) << x;
                EXPECT_EQ(canvas.colorAt(x, 1), x == 2 ? RGB(0, 0, 255) : RGB(255, 0, 0)) << x;
                continue;
            }
            EXPECT_EQ(canvas.colorAt(x, 0), top[x]) << x;
            EXPECT_EQ(canvas.colorAt(x, 1), bottom[x]) << x;
        }
    }
}

TEST_P(DibDraw, TwentyFourBitScansKeepEveryPixelAtAnyWidthAndStart)
{
    // 24-bit scans are converted sixteen pixels at a time where the processor can, then four,
    // then one: widths and first pixels around those multiples reach every path and seam.
    if (GetParam() != DisplayKind::TrueColor)
        GTEST_SKIP() << "on a palette display colours are matched to the palette";
    // Neighbouring pixels and the two rows get different values, and pixel (0, 0) is 0x010305 with
    // three unequal bytes, so a shifted pixel or swapped channels change the result. The mask
    // leaves the top byte zero, as the surface's pixel value is compared directly.
    const auto colorOf = [](int x, int row) { return std::uint32_t(x * 0x2F1B07 + row * 0x0B3D59 + 0x10305) & 0xFFFFFF; };
    for (int width : {1, 3, 4, 5, 15, 16, 17, 20, 31, 32, 33, 47, 48, 49, 67}) {
        Dib d = makeDib(width, 2, 24);
        for (int row = 0; row < 2; ++row)
            for (int x = 0; x < width; ++x)
                setDibPixel(d, x, row, colorOf(x, row));
        // A first pixel above 0 starts reading at byte 3 * start of the scan and shortens the run:
        // width 17 from pixel 1 leaves exactly sixteen pixels.
        for (int start : {0, 1, 2, 3, 5}) {
            // Without this, width 1 from pixel 5 would ask for -4 pixels, which becomes a huge
            // count as a DWORD.
            if (start >= width)
                continue;
            SCOPED_TRACE(testing::Message() << "width " << width << ", from pixel " << start);
            Canvas canvas(screen, width, 2, palette);
            ASSERT_EQ(SetDIBitsToDevice(canvas.dc, 0, 0, DWORD(width - start), 2, start, 0, 0, 2, d.bits.data(), d.bmi(),
                          DIB_RGB_COLORS),
                2);
            for (int row = 0; row < 2; ++row)
                for (int x = 0; x < width - start; ++x)
                    ASSERT_EQ(canvas.surface().pixel(x, row), colorOf(x + start, row)) << "pixel " << x << ", row " << row;
        }
    }
}

TEST_P(DibDraw, ColoursMapToTheTargetFormat)
{
    // A colour that is no palette entry: exact on true colour, the nearest entry of the
    // DC's palette on the palette display, the nearer of black and white in monochrome;
    // a 1-bit DIB's two entries follow the same rule.
    const std::uint32_t odd = 0x30A050; // (48, 160, 80)
    // The channel sums are 48 + 160 + 80 = 288 and 3 * 224 = 672, on either side of the middle of
    // 765, so the monochrome bitmap must show black and then white.
    Dib d = makeDib(2, 1, 8, {odd, 0xE0E0E0});
    d.bits = {0, 1, 0, 0};
    Canvas colour(screen, 2, 1, palette);
    Canvas mono(screen, 2, 1, 0, true);
    ASSERT_EQ(SetDIBits(colour.dc, colour.bitmap, 0, 1, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 1);
    // The DC belongs to the colour canvas, but the bitmap argument is monochrome, and that
    // bitmap's format decides the conversion.
    ASSERT_EQ(SetDIBits(colour.dc, mono.bitmap, 0, 1, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 1);
    if (paletteDisplay()) {
        const UINT nearest = GetNearestPaletteIndex(palette, RGB(48, 160, 80));
        EXPECT_EQ(colour.colorAt(0, 0), entryColor(int(nearest)));
    } else {
        EXPECT_EQ(colour.colorAt(0, 0), RGB(48, 160, 80));
    }
    EXPECT_EQ(mono.surface().pixel(0, 0), 0u);
    EXPECT_EQ(mono.surface().pixel(1, 0), 1u);

    // The previous call left the pixels as 0 and 1, which are also this DIB's raw bits. Only a
    // conversion that goes through the table turns them into 1 and 0.
    Dib inverted = makeDib(2, 1, 1, {0xFFFFFF, 0x000000}); // 0 = white, 1 = black
    inverted.bits = {0x40, 0, 0, 0};                       // pixel 0 -> 0, pixel 1 -> 1
    ASSERT_EQ(SetDIBits(colour.dc, mono.bitmap, 0, 1, inverted.bits.data(), inverted.bmi(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(mono.surface().pixel(0, 0), 1u);
    EXPECT_EQ(mono.surface().pixel(1, 0), 0u);
}

TEST_P(DibDraw, PaletteIndexTablesNameEntriesOfTheSelectedPalette)
{
    // WORD table [20, 3, 999, 15]: 999 is past the palette's end and names entry 0.
    Dib d = makePalDib(4, 1, 8, {20, 3, 999, 15});
    d.bits = {0, 1, 2, 3};
    // Entries 20, 3 and 0 have channel sums of 263, 256 and 0, and entry 15 is white, so the
    // monochrome row below must read 0, 0, 0, 1.
    const COLORREF want[4] = {entryColor(20), entryColor(3), entryColor(0), entryColor(15)};

    Canvas set(screen, 4, 1, palette);
    ASSERT_EQ(SetDIBits(set.dc, set.bitmap, 0, 1, d.bits.data(), d.bmi(), DIB_PAL_COLORS), 1);
    Canvas drawn(screen, 4, 1, palette);
    ASSERT_NE(StretchDIBits(drawn.dc, 0, 0, 4, 1, 0, 0, 4, 1, d.bits.data(), d.bmi(), DIB_PAL_COLORS, SRCCOPY), 0);
    Canvas mono(screen, 4, 1, 0, true);
    // The mono canvas has no palette selected, so the table's indexes are looked up through
    // set.dc, which has the test palette.
    ASSERT_EQ(SetDIBits(set.dc, mono.bitmap, 0, 1, d.bits.data(), d.bmi(), DIB_PAL_COLORS), 1);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(set.colorAt(x, 0), want[x]) << x;
        EXPECT_EQ(drawn.colorAt(x, 0), want[x]) << x;
        const bool white = GetRValue(want[x]) + GetGValue(want[x]) + GetBValue(want[x]) > 382;
        EXPECT_EQ(mono.surface().pixel(x, 0), white ? 1u : 0u) << x;
    }
    if (paletteDisplay()) {
        // On the palette display the pixel is the entry's realized index itself.
        HPALETTE old = SelectPalette(set.dc, palette, FALSE);
        // The raw pixel is compared because colorAt could not tell apart two display entries of
        // the same colour.
        EXPECT_EQ(set.surface().pixel(0, 0), plt::gdi::gdiState().palettes.get(palette)->translate(20));
        SelectPalette(set.dc, old, FALSE);
    }
}

// StretchBlt from a bitmap holding the same picture serves as the reference. Both calls draw onto
// equal backgrounds with equal stretch modes, and the whole surfaces are compared, so stray pixels
// outside the target count as errors too.
TEST_P(DibDraw, StretchDIBitsMatchesStretchBltOfTheSamePicture)
{
    const Dib d = picture(false, 150);
    Canvas source(screen, kW, kH, palette);
    ASSERT_EQ(SetDIBits(source.dc, source.bitmap, 0, kH, d.bits.data(), d.bmi(), DIB_RGB_COLORS), kH);

    struct Case {
        const char* name;
        int x, y, cx, cy;
        int xs, top, cxs, cys; // top: the source's top row, as StretchBlt counts it
        DWORD rop;
        int mode;
    };
    const Case cases[] = {
        {"1:1 copy", 3, 2, kW, kH, 0, 0, kW, kH, SRCCOPY, COLORONCOLOR},
        {"1:1 part", 5, 4, 11, 7, 6, 3, 11, 7, SRCCOPY, COLORONCOLOR},
        {"enlarge", 0, 0, 40, 30, 2, 1, 13, 9, SRCCOPY, COLORONCOLOR},
        {"shrink, deleting scans", 1, 1, 10, 6, 0, 0, kW, kH, SRCCOPY, COLORONCOLOR},
        {"shrink, and-ing scans", 1, 1, 10, 6, 0, 0, kW, kH, SRCCOPY, BLACKONWHITE},
        {"shrink, or-ing scans", 1, 1, 10, 6, 0, 0, kW, kH, SRCCOPY, WHITEONBLACK},
        {"mirrored left-right", 30, 2, -20, 12, 4, 2, 20, 12, SRCCOPY, COLORONCOLOR},
        {"mirrored both ways", 30, 25, -25, -15, 0, 0, kW, kH, SRCCOPY, COLORONCOLOR},
        {"unscaled, both extents negative", 30, 20, -10, -8, 20, 12, -10, -8, SRCCOPY, COLORONCOLOR},
        {"source partly outside the picture", 0, 0, 20, 20, -5, -4, 20, 20, SRCCOPY, COLORONCOLOR},
        {"source partly outside, stretched", 0, 0, 33, 27, 20, 10, 22, 18, SRCCOPY, COLORONCOLOR},
        {"target partly off the surface", -7, 20, 29, 17, 0, 0, kW, kH, SRCCOPY, COLORONCOLOR},
        {"xor", 2, 2, 20, 12, 3, 3, 20, 12, SRCINVERT, COLORONCOLOR},
        {"and, stretched", 0, 0, 40, 30, 0, 0, kW, kH, SRCAND, COLORONCOLOR},
        {"merge with the brush", 0, 0, 25, 15, 1, 1, 25, 15, MERGECOPY, COLORONCOLOR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas expected(screen, 40, 30, palette);
        Canvas actual(screen, 40, 30, palette);
        fillBackground(expected);
        fillBackground(actual);
        SetStretchBltMode(expected.dc, c.mode);
        SetStretchBltMode(actual.dc, c.mode);
        ASSERT_TRUE(StretchBlt(expected.dc, c.x, c.y, c.cx, c.cy, source.dc, c.xs, c.top, c.cxs, c.cys, c.rop));
        // A bottom-up DIB counts the source corner from its bottom row. With a negative
        // extent StretchBlt's rectangle is rows top + cys + 1 .. top, and the DIB's runs
        // from its corner downwards in DIB rows: the corner is the rectangle's top row.
        const int ys = c.cys > 0 ? kH - c.top - c.cys : kH - c.top - c.cys - 2;
        // In "1:1 part" top 3 and height 7 give 17 - 3 - 7 = 7. In the unscaled case with negative
        // extents, top 12 and height -8 cover rows 5 to 12, and 17 - 12 + 8 - 2 = 11 is row 5
        // counted from the bottom.
        const int drawn = StretchDIBits(actual.dc, c.x, c.y, c.cx, c.cy, c.xs, ys, c.cxs, c.cys, d.bits.data(), d.bmi(),
            DIB_RGB_COLORS, c.rop);
        EXPECT_NE(drawn, 0);
        EXPECT_EQ(firstDifference(actual.surface(), expected.surface()), "");
    }

    // Under a scaling mapping the target's extents are logical too, as StretchBlt's are.
    Canvas expected(screen, 40, 30, palette);
    Canvas actual(screen, 40, 30, palette);
    for (const Canvas* c : {&expected, &actual}) {
        // The background comes first, while logical and device units still agree. MM_ANISOTROPIC
        // must then precede the extents, which the fixed mapping modes ignore.
        fillBackground(*c);
        SetMapMode(c->dc, MM_ANISOTROPIC);
        SetWindowExt(c->dc, 2, 3);
        SetViewportExt(c->dc, 3, 2);
    }
    // The mapping scales x by 3/2 and y by 2/3, so logical (2, 3) with extents 20 x 30 lands on
    // device (3, 2) with 30 x 20.
    ASSERT_TRUE(StretchBlt(expected.dc, 2, 3, 20, 30, source.dc, 0, 0, kW, kH, SRCCOPY));
    EXPECT_NE(StretchDIBits(actual.dc, 2, 3, 20, 30, 0, 0, kW, kH, d.bits.data(), d.bmi(), DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(firstDifference(actual.surface(), expected.surface()), "");
}

// In a top-down DIB the source corner already counts from the top row, so the same coordinates go
// to both calls without the conversion that bottom-up DIBs need.
TEST_P(DibDraw, TopDownDibsCountTheSourceLikeStretchBlt)
{
    const Dib d = picture(true, 150);
    Canvas source(screen, kW, kH, palette);
    ASSERT_EQ(SetDIBits(source.dc, source.bitmap, 0, kH, d.bits.data(), d.bmi(), DIB_RGB_COLORS), kH);
    struct Case {
        int x, y, cx, cy, xs, ys, cxs, cys;
    };
    // The third case reads columns 19 to 0 and rows 11 to 0, mirroring both ways. The last one
    // reads columns 10 down to -4 and rows 12 to 20, so it leaves the picture at the left and at
    // the bottom.
    const Case cases[] = {
        {0, 0, 29, 17, 0, 0, 29, 17},
        {2, 3, 20, 20, 4, 2, 10, 10},
        {0, 0, 20, 12, 19, 11, -20, -12},
        {5, 5, 15, 9, 10, 12, -15, 9},
    };
    for (const Case& c : cases) {
        Canvas expected(screen, 40, 30, palette);
        Canvas actual(screen, 40, 30, palette);
        ASSERT_TRUE(StretchBlt(expected.dc, c.x, c.y, c.cx, c.cy, source.dc, c.xs, c.ys, c.cxs, c.cys, SRCCOPY));
        EXPECT_NE(StretchDIBits(actual.dc, c.x, c.y, c.cx, c.cy, c.xs, c.ys, c.cxs, c.cys, d.bits.data(), d.bmi(),
                      DIB_RGB_COLORS, SRCCOPY),
            0);
        EXPECT_EQ(firstDifference(actual.surface(), expected.surface()), "") << c.xs << "," << c.ys;
    }
}

TEST_P(DibDraw, SetDIBitsToDeviceInBandsEqualsOneCallAndBitBlt)
{
    for (bool rle : {false, true}) {
        SCOPED_TRACE(rle ? "RLE8" : "8-bit");
        Dib d = picture(false, 150);
        if (rle) {
            // The same picture as an RLE8 stream, made by GetDIBits.
            Canvas c(screen, kW, kH, palette);
            ASSERT_EQ(SetDIBits(c.dc, c.bitmap, 0, kH, d.bits.data(), d.bmi(), DIB_RGB_COLORS), kH);
            Bytes info = d.info;
            putU32(info, 16, BI_RLE8);
            // GetDIBits may fill a full 256-entry table for 8 bits, while the copied block has
            // room for only 150 entries.
            info.resize(40 + 256 * 4);
            // With no bits buffer the call only fills in the header, including the image size at
            // offset 20 that sizes the stream for the second call.
            ASSERT_NE(GetDIBits(c.dc, c.bitmap, 0, kH, nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS), 0);
            Bytes stream(getU32(info, 20));
            ASSERT_EQ(GetDIBits(c.dc, c.bitmap, 0, kH, stream.data(), reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS), kH);
            // The stream's indexes refer to the table that GetDIBits wrote, so info and bits have
            // to be replaced together.
            d.info = info;
            d.bits = stream;
        }
        Canvas source(screen, kW, kH, palette);
        ASSERT_EQ(SetDIBits(source.dc, source.bitmap, 0, kH, d.bits.data(), d.bmi(), DIB_RGB_COLORS), kH);

        // Destination (4, 3), 20 x 10, from the source rectangle whose lower-left corner is
        // (5, 2) in DIB coordinates: its top row is kH - 2 - 10.
        Canvas expected(screen, 40, 30, palette);
        Canvas whole(screen, 40, 30, palette);
        Canvas banded(screen, 40, 30, palette);
        for (const Canvas* c : {&expected, &whole, &banded})
            fillBackground(*c);
        ASSERT_TRUE(BitBlt(expected.dc, 4, 3, 20, 10, source.dc, 5, kH - 2 - 10, SRCCOPY));
        // The result counts the scans handed over, 17, and not the ten rows that are drawn.
        EXPECT_EQ(SetDIBitsToDevice(whole.dc, 4, 3, 20, 10, 5, 2, 0, kH, d.bits.data(), d.bmi(), DIB_RGB_COLORS), kH);
        const std::size_t stride = std::size_t(strideOf(kW, 8));
        for (int start = 0; start < kH; start += 5) {
            // An uncompressed band starts at a multiple of the 32-byte stride, so scan 10 is at
            // byte 320. RLE8 scans have no fixed length, so each band call gets the stream from
            // its beginning.
            const std::uint8_t* band = rle ? d.bits.data() : d.bits.data() + std::size_t(start) * stride;
            // The rectangles stay the same and only the start scan moves. The source covers DIB
            // rows 2 to 11, so the bands at 0, 5 and 10 contribute rows 2-4, 5-9 and 10-11. The
            // band at 15 draws nothing but still reports the two scans left.
            EXPECT_EQ(SetDIBitsToDevice(banded.dc, 4, 3, 20, 10, 5, 2, UINT(start), 5, band, d.bmi(), DIB_RGB_COLORS),
                std::min(5, kH - start));
        }
        EXPECT_EQ(firstDifference(whole.surface(), expected.surface()), "");
        EXPECT_EQ(firstDifference(banded.surface(), expected.surface()), "");
    }
}

TEST_P(DibDraw, CreateDIBitmapMakesBitmapsOfTheDcsFormat)
{
    const Dib d = picture(false, 150);
    Canvas reference(screen, kW, kH, palette);
    ASSERT_EQ(SetDIBits(reference.dc, reference.bitmap, 0, kH, d.bits.data(), d.bmi(), DIB_RGB_COLORS), kH);

    HBITMAP initialized = CreateDIBitmap(reference.dc, &d.bmi()->bmiHeader, CBM_INIT, d.bits.data(), d.bmi(), DIB_RGB_COLORS);
    ASSERT_NE(initialized, 0);
    const plt::gdi::Surface& s = plt::gdi::gdiState().bitmaps.get(initialized)->surface();
    EXPECT_EQ(firstDifference(s, reference.surface()), "");

    // Without CBM_INIT only the header's dimensions matter, so bits and colour info may be null.
    HBITMAP blank = CreateDIBitmap(reference.dc, &d.bmi()->bmiHeader, 0, nullptr, nullptr, 0);
    ASSERT_NE(blank, 0);
    const plt::gdi::Surface& b = plt::gdi::gdiState().bitmaps.get(blank)->surface();
    EXPECT_EQ(b.format(), paletteDisplay() ? plt::gdi::PixelFormat::Index8 : plt::gdi::PixelFormat::Rgb32);
    EXPECT_EQ(b.width(), kW);
    EXPECT_EQ(b.height(), kH);

    // A DC of 0 asks for a monochrome bitmap, whichever display is in use.
    HBITMAP mono = CreateDIBitmap(0, &d.bmi()->bmiHeader, CBM_INIT, d.bits.data(), d.bmi(), DIB_RGB_COLORS);
    ASSERT_NE(mono, 0);
    const plt::gdi::Surface& m = plt::gdi::gdiState().bitmaps.get(mono)->surface();
    EXPECT_EQ(m.format(), plt::gdi::PixelFormat::Mono1);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // The expected colour is read from the DIB's bytes by dibColorAt, independently of the
            // conversion under test. A channel sum above 382, half of 765, counts as white.
            const COLORREF c = dibColorAt(d.info, d.bits, x, y, DIB_RGB_COLORS, colors);
            ASSERT_EQ(m.pixel(x, y), GetRValue(c) + GetGValue(c) + GetBValue(c) > 382 ? 1u : 0u) << x << "," << y;
        }
    }

    // The size field is what tells a core header from the longer one. Read as a 32-bit width, the
    // adjacent 16-bit 7 and 5 would give 327687 instead of 7.
    const Dib core = makeDib(7, 5, 24, {}, BI_RGB, 12);
    HBITMAP fromCore = CreateDIBitmap(screen, reinterpret_cast<const BITMAPINFOHEADER*>(core.info.data()), CBM_INIT,
        core.bits.data(), core.bmi(), DIB_RGB_COLORS);
    ASSERT_NE(fromCore, 0);
    EXPECT_EQ(plt::gdi::gdiState().bitmaps.get(fromCore)->surface().width(), 7);

    // No Canvas owns these four bitmaps, and TearDown expects the count of live bitmaps to be
    // zero.
    for (HBITMAP h : {initialized, blank, mono, fromCore})
        EXPECT_TRUE(DeleteObject(h));
}

// Runs the suite once per display kind, and displayName ends the test names in TrueColor or
// Palette.
INSTANTIATE_TEST_SUITE_P(Displays, DibDraw, ::testing::Values(DisplayKind::TrueColor, DisplayKind::Palette256),
    displayName);
