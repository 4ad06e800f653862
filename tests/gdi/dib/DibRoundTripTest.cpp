// GetDIBits then SetDIBits through every depth, compression, row order and header form,
// on both display kinds: the picture comes back pixel for pixel, and the DIB in between
// holds the colours the bitmap shows (read by the tests' own reader, so that a fault
// shared by both directions, such as flipped rows, cannot hide).
#include "DibFixture.h"

#include <functional>

using namespace dibtest;

namespace {

constexpr int kWidth = 37; // odd: partial bytes at 1 and 4 bits, padding at every depth
constexpr int kHeight = 13;

enum class Colors { BlackWhite, Standard16, Exact16Bit, All };

struct RoundTrip {
    const char* name;
    int bitCount;
    DWORD compression;
    std::uint32_t headerSize;
    bool topDown;
    UINT usage;
    Colors colors;
};

const RoundTrip kRoundTrips[] = {
    {"1-bit", 1, BI_RGB, 40, false, DIB_RGB_COLORS, Colors::BlackWhite},
    {"4-bit", 4, BI_RGB, 40, false, DIB_RGB_COLORS, Colors::Standard16},
    {"8-bit", 8, BI_RGB, 40, false, DIB_RGB_COLORS, Colors::All},
    {"16-bit 5-5-5", 16, BI_RGB, 40, false, DIB_RGB_COLORS, Colors::Exact16Bit},
    {"16-bit 5-6-5 bitfields", 16, BI_BITFIELDS, 40, false, DIB_RGB_COLORS, Colors::Exact16Bit},
    {"24-bit", 24, BI_RGB, 40, false, DIB_RGB_COLORS, Colors::All},
    {"32-bit", 32, BI_RGB, 40, false, DIB_RGB_COLORS, Colors::All},
    {"32-bit bitfields", 32, BI_BITFIELDS, 40, false, DIB_RGB_COLORS, Colors::All},
    {"RLE4", 4, BI_RLE4, 40, false, DIB_RGB_COLORS, Colors::Standard16},
    {"RLE8", 8, BI_RLE8, 40, false, DIB_RGB_COLORS, Colors::All},
    {"1-bit top-down", 1, BI_RGB, 40, true, DIB_RGB_COLORS, Colors::BlackWhite},
    {"8-bit top-down", 8, BI_RGB, 40, true, DIB_RGB_COLORS, Colors::All},
    {"24-bit top-down", 24, BI_RGB, 40, true, DIB_RGB_COLORS, Colors::All},
    {"8-bit core header", 8, BI_RGB, 12, false, DIB_RGB_COLORS, Colors::All},
    {"24-bit core header", 24, BI_RGB, 12, false, DIB_RGB_COLORS, Colors::All},
    {"4-bit 124-byte header", 4, BI_RGB, 124, false, DIB_RGB_COLORS, Colors::Standard16},
    {"16-bit bitfields 108-byte header", 16, BI_BITFIELDS, 108, false, DIB_RGB_COLORS, Colors::Exact16Bit},
    {"8-bit palette indexes", 8, BI_RGB, 40, false, DIB_PAL_COLORS, Colors::All},
    {"RLE8 palette indexes", 8, BI_RLE8, 40, false, DIB_PAL_COLORS, Colors::All},
    {"4-bit palette indexes", 4, BI_RGB, 40, false, DIB_PAL_COLORS, Colors::Standard16},
};

// Palette entries a picture for a depth may use.
std::vector<int> entriesFor(Colors c)
{
    std::vector<int> e;
    switch (c) {
    case Colors::BlackWhite: return {0, 15};
    case Colors::Standard16:
        for (int i = 0; i < 16; ++i)
            e.push_back(i);
        return e;
    case Colors::Exact16Bit:
        e = {0, 15, 9, 10, 12};
        for (int i = kExactColorsFirst; i < kExactColorsEnd; ++i)
            e.push_back(i);
        return e;
    case Colors::All:
        for (int i = 0; i < int(testColors().size()); ++i)
            e.push_back(i);
        return e;
    }
    return e;
}

// A picture with single pixels, long runs and alternating pairs, through palette indexes.
void paint(const Canvas& c, const std::vector<int>& entries)
{
    const int n = int(entries.size());
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            int k;
            if (y % 3 == 0)
                k = (x / 6 + y) % n;
            else if (y % 3 == 1)
                k = (x % 2 ? y : y * 5) % n;
            else
                k = (x * 7 + y * 13 + (x * y) % 5) % n;
            SetPixel(c.dc, x, y, PALETTEINDEX(WORD(entries[std::size_t(k)])));
        }
    }
}

// An info block of the largest size any request needs, asking for a depth.
Bytes request(const RoundTrip& t)
{
    Bytes info(t.headerSize + 12 + 256 * 4, 0);
    putU32(info, 0, t.headerSize);
    if (t.headerSize == 12) {
        putU16(info, 10, std::uint16_t(t.bitCount));
    } else {
        putU32(info, 8, t.topDown ? std::uint32_t(-1) : 1u);
        putU16(info, 14, std::uint16_t(t.bitCount));
        putU32(info, 16, t.compression);
    }
    return info;
}

BITMAPINFO* asBmi(Bytes& b) { return reinterpret_cast<BITMAPINFO*>(b.data()); }

} // namespace

class DibRoundTrip : public DibTest {};

TEST_P(DibRoundTrip, EveryDepthAndCompressionComesBackPixelForPixel)
{
    for (const RoundTrip& t : kRoundTrips) {
        SCOPED_TRACE(t.name);
        Canvas source(screen, kWidth, kHeight, palette);
        paint(source, entriesFor(t.colors));

        Bytes info = request(t);
        ASSERT_EQ(GetDIBits(source.dc, source.bitmap, 0, kHeight, nullptr, asBmi(info), t.usage), kHeight);
        const bool core = t.headerSize == 12;
        EXPECT_EQ(core ? getU16(info, 4) : int(getU32(info, 4)), kWidth);
        EXPECT_EQ(core ? getU16(info, 6) : int(std::int32_t(getU32(info, 8))), t.topDown ? -kHeight : kHeight);
        const std::size_t stride = std::size_t(strideOf(kWidth, t.bitCount));
        std::size_t imageBytes = stride * kHeight;
        if (!core) {
            EXPECT_EQ(getU16(info, 14), t.bitCount);
            EXPECT_EQ(getU32(info, 16), t.compression);
            if (t.compression == BI_RLE4 || t.compression == BI_RLE8) {
                imageBytes = getU32(info, 20);
                EXPECT_GT(imageBytes, 0u);
            } else {
                EXPECT_EQ(getU32(info, 20), imageBytes);
            }
        }

        Bytes bits(imageBytes, 0xCD); // exactly what the header asks for
        ASSERT_EQ(GetDIBits(source.dc, source.bitmap, 0, kHeight, bits.data(), asBmi(info), t.usage), kHeight);
        if (!core && (t.compression == BI_RLE4 || t.compression == BI_RLE8)) {
            EXPECT_EQ(getU32(info, 20), imageBytes); // the same stream as measured
        }

        if (t.compression != BI_RLE4 && t.compression != BI_RLE8) {
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    ASSERT_EQ(dibColorAt(info, bits, x, y, t.usage, colors), source.colorAt(x, y))
                        << "pixel " << x << "," << y;
        }

        Canvas copy(screen, kWidth, kHeight, palette);
        ASSERT_EQ(SetDIBits(copy.dc, copy.bitmap, 0, kHeight, bits.data(), asBmi(info), t.usage), kHeight);
        EXPECT_EQ(firstDifference(copy.surface(), source.surface()), "");

        Canvas drawn(screen, kWidth, kHeight, palette);
        EXPECT_NE(StretchDIBits(drawn.dc, 0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, bits.data(), asBmi(info),
                      t.usage, SRCCOPY),
            0);
        EXPECT_EQ(firstDifference(drawn.surface(), source.surface()), "");
    }
}

TEST_P(DibRoundTrip, MonochromeBitmapsRoundTripAtEveryDepth)
{
    for (const RoundTrip& t : kRoundTrips) {
        if (t.usage == DIB_PAL_COLORS)
            continue; // a palette index of a monochrome bitmap names no colour of its own
        SCOPED_TRACE(t.name);
        Canvas source(screen, kWidth, kHeight, 0, true);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                SetPixel(source.dc, x, y, (x * 3 + y * y) % 7 < 3 ? RGB(255, 255, 255) : RGB(0, 0, 0));

        Bytes info = request(t);
        ASSERT_NE(GetDIBits(source.dc, source.bitmap, 0, kHeight, nullptr, asBmi(info), t.usage), 0);
        const std::size_t size = (t.compression == BI_RLE4 || t.compression == BI_RLE8)
            ? getU32(info, 20)
            : std::size_t(strideOf(kWidth, t.bitCount)) * kHeight;
        Bytes bits(size);
        ASSERT_EQ(GetDIBits(source.dc, source.bitmap, 0, kHeight, bits.data(), asBmi(info), t.usage), kHeight);
        if (t.bitCount == 1 && !t.topDown && t.headerSize == 40) {
            // Black and white, and the bits are the pixels: bit 7 of the first byte of the
            // last scan is the top-left pixel.
            EXPECT_EQ(getU32(info, 40), 0x000000u);
            EXPECT_EQ(getU32(info, 44), 0xFFFFFFu);
            const std::uint8_t topLeft = bits[std::size_t(strideOf(kWidth, 1)) * (kHeight - 1)] >> 7;
            EXPECT_EQ(topLeft, source.surface().pixel(0, 0));
        }
        Canvas copy(screen, kWidth, kHeight, 0, true);
        ASSERT_EQ(SetDIBits(copy.dc, copy.bitmap, 0, kHeight, bits.data(), asBmi(info), t.usage), kHeight);
        EXPECT_EQ(firstDifference(copy.surface(), source.surface()), "");
    }
}

TEST_P(DibRoundTrip, BandsOfScansReadAndWriteTheRightRows)
{
    // GetDIBits and SetDIBits of scans 4..8 only: the rest of the target stays as it was.
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        Canvas source(screen, kWidth, kHeight, palette);
        paint(source, entriesFor(Colors::All));
        RoundTrip t{"", 8, BI_RGB, 40, topDown, DIB_RGB_COLORS, Colors::All};
        Bytes info = request(t);
        const std::size_t stride = std::size_t(strideOf(kWidth, 8));
        Bytes band(stride * 5);
        ASSERT_EQ(GetDIBits(source.dc, source.bitmap, 4, 5, band.data(), asBmi(info), DIB_RGB_COLORS), 5);

        Canvas copy(screen, kWidth, kHeight, palette);
        ASSERT_EQ(SetDIBits(copy.dc, copy.bitmap, 4, 5, band.data(), asBmi(info), DIB_RGB_COLORS), 5);
        for (int y = 0; y < kHeight; ++y) {
            const int scan = topDown ? y : kHeight - 1 - y;
            const bool inBand = scan >= 4 && scan < 9;
            for (int x = 0; x < kWidth; ++x) {
                const std::uint32_t want = inBand ? source.surface().pixel(x, y) : 0u;
                ASSERT_EQ(copy.surface().pixel(x, y), want) << x << "," << y;
            }
        }
    }
}

TEST_P(DibRoundTrip, HeaderOnlyQueriesDescribeTheBitmap)
{
    Canvas colour(screen, kWidth, kHeight, palette);
    Canvas mono(screen, kWidth, kHeight, 0, true);
    struct Case {
        const char* name;
        HBITMAP bitmap;
        int ownBits;
    };
    const Case cases[] = {
        {"display bitmap", colour.bitmap, paletteDisplay() ? 8 : 32},
        {"monochrome bitmap", mono.bitmap, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes info(40 + 256 * 4, 0xEE);
        std::fill(info.begin(), info.begin() + 40, 0);
        putU32(info, 0, 40);
        putU16(info, 14, 0); // bit count 0: the bitmap's own format, header only
        EXPECT_NE(GetDIBits(colour.dc, c.bitmap, 0, kHeight, nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS), 0);
        EXPECT_EQ(int(getU32(info, 4)), kWidth);
        EXPECT_EQ(int(getU32(info, 8)), kHeight);
        EXPECT_EQ(getU16(info, 12), 1);
        EXPECT_EQ(getU16(info, 14), c.ownBits);
        EXPECT_EQ(getU32(info, 16), BI_RGB);
        EXPECT_EQ(getU32(info, 20), std::uint32_t(strideOf(kWidth, c.ownBits) * kHeight));
        EXPECT_EQ(info[40], 0xEE); // no colour table
    }
}

TEST_P(DibRoundTrip, ColourTablesFollowTheRequest)
{
    Canvas c(screen, 4, 4, palette);
    auto table = [&](int bitCount, UINT usage) {
        Bytes info(40 + 256 * 4, 0xEE);
        std::fill(info.begin(), info.begin() + 40, 0);
        putU32(info, 0, 40);
        putU32(info, 8, 4);
        putU16(info, 14, std::uint16_t(bitCount));
        EXPECT_NE(GetDIBits(c.dc, c.bitmap, 0, 4, nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), usage), 0);
        return info;
    };
    const Bytes one = table(1, DIB_RGB_COLORS);
    EXPECT_EQ(getU32(one, 40), 0x000000u);
    EXPECT_EQ(getU32(one, 44), 0xFFFFFFu);
    EXPECT_EQ(one[48], 0xEE);

    const Bytes four = table(4, DIB_RGB_COLORS);
    const std::uint32_t vga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(getU32(four, 40 + 4 * std::size_t(i)), vga[i]) << i;

    const Bytes eight = table(8, DIB_RGB_COLORS);
    for (std::size_t i = 0; i < 256; ++i) {
        const std::uint32_t want = i < colors.size()
            ? (std::uint32_t(colors[i].peRed) << 16) | (std::uint32_t(colors[i].peGreen) << 8) | colors[i].peBlue
            : 0u;
        EXPECT_EQ(getU32(eight, 40 + 4 * i), want) << i;
    }

    const Bytes indexes = table(8, DIB_PAL_COLORS);
    for (std::size_t i = 0; i < 256; ++i)
        EXPECT_EQ(getU16(indexes, 40 + 2 * i), i);
    EXPECT_EQ(indexes[40 + 512], 0xEE);
}

INSTANTIATE_TEST_SUITE_P(Displays, DibRoundTrip, ::testing::Values(DisplayKind::TrueColor, DisplayKind::Palette256),
    displayName);
