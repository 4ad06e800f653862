// The sizes a DIB header implies: colour count, table bytes and image bytes, for honest
// headers and for the largest values each field can hold.
#include "images/DibHeader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr DWORD kNoSize = 0xFFFFFFFF;
constexpr std::int32_t kMaxLong = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMinLong = std::numeric_limits<std::int32_t>::min();

BITMAPINFOHEADER headerOf(std::int32_t width, std::int32_t height, WORD bitCount, DWORD clrUsed = 0)
{
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bitCount;
    h.biClrUsed = clrUsed;
    return h;
}

// Every size is either exact or the one no allocation satisfies, in every build: the
// sanitizer build aborts on any arithmetic that overflows.
TEST(DibHeader, ImageBytesAreExactOrRefused)
{
    struct Case {
        const char* name;
        std::int32_t width, height;
        WORD bitCount;
        DWORD bytes;
    };
    const Case cases[] = {
        {"33x10 at 1 bit: rows of 8 bytes", 33, 10, 1, 80},
        {"top-down counts |height| rows", 5, -7, 24, 16 * 7},
        {"16000x16000 at 24 bits", 16000, 16000, 24, 768'000'000},
        {"height 0", 100, 0, 24, 0},
        {"just 4 GB - 4", 1, 1073741823, 32, 0xFFFFFFFC},
        {"one row more than 4 GB", 1, 1073741824, 32, kNoSize},
        {"negative width", -5, 1, 24, kNoSize},
        {"widest width, bit count and height", kMaxLong, kMaxLong, 0xFFFF, kNoSize},
        {"widest width and bit count, lowest height", kMaxLong, kMinLong, 0xFFFF, kNoSize},
        {"lowest width and height", kMinLong, kMinLong, 0xFFFF, kNoSize},
        {"16000x16000 at bit count 65535", 16000, 16000, 0xFFFF, kNoSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(images::DibImageBytes(headerOf(c.width, c.height, c.bitCount)), c.bytes);
    }
}

// biClrUsed is a 16-bit count: its high half never adds entries.
TEST(DibHeader, ColourCountIsTheLowSixteenBitsOfBiClrUsed)
{
    struct Case {
        const char* name;
        WORD bitCount;
        DWORD clrUsed;
        WORD colors;
    };
    const Case cases[] = {
        {"8 bits, 0: the full table", 8, 0, 256},
        {"8 bits, 20", 8, 20, 20},
        {"8 bits, 1000: as the header says", 8, 1000, 1000},
        {"8 bits, 0x00010001: one entry", 8, 0x00010001, 1},
        {"8 bits, 0x00010000: as 0", 8, 0x00010000, 256},
        {"4 bits, 0xFFFF0000: as 0", 4, 0xFFFF0000, 16},
        {"24 bits, 0: no table", 24, 0, 0},
        {"24 bits, 0x00010000: no table", 24, 0x00010000, 0},
        {"24 bits, 5: a table of 5", 24, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BITMAPINFOHEADER h = headerOf(1, 1, c.bitCount, c.clrUsed);
        EXPECT_EQ(images::DibColorCount(&h), c.colors);
        EXPECT_EQ(images::ColorTableSize(&h), 4u * c.colors);
    }
}

} // namespace
