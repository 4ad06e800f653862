// Helpers of the DIB tests: hand-built DIB blocks, a reference reader for uncompressed
// DIBs, memory DCs that clean up after themselves, and a fixture that starts a fresh
// display of either kind and checks at the end that every object a test made is gone.
#pragma once

#include "platform/gdi/ColorResolve.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace dibtest {

using Bytes = std::vector<std::uint8_t>;
using plt::gdi::DisplayKind;

inline void putU16(Bytes& b, std::size_t at, std::uint16_t v) { std::memcpy(b.data() + at, &v, 2); }
inline void putU32(Bytes& b, std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
inline std::uint16_t getU16(const Bytes& b, std::size_t at)
{
    std::uint16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}
inline std::uint32_t getU32(const Bytes& b, std::size_t at)
{
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

inline int strideOf(int width, int bitCount) { return (width * bitCount + 31) / 32 * 4; }

// A DIB as two blocks: the info (header, masks, colour table) and the bits.
struct Dib {
    Bytes info;
    Bytes bits;

    const BITMAPINFO* bmi() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
    BITMAPINFO* bmi() { return reinterpret_cast<BITMAPINFO*>(info.data()); }
    BITMAPINFOHEADER& header() { return bmi()->bmiHeader; }
};

// A BITMAPINFOHEADER DIB (or BITMAPCOREHEADER when headerSize is 12) with a colour table of
// 0x00RRGGBB colours, exactly as long as the header says, and zeroed bits.
inline Dib makeDib(int width, int height, int bitCount, std::vector<std::uint32_t> table = {},
    DWORD compression = BI_RGB, std::uint32_t headerSize = 40)
{
    Dib d;
    const std::size_t entry = headerSize == 12 ? 3 : 4;
    d.info.assign(headerSize + table.size() * entry, 0);
    putU32(d.info, 0, headerSize);
    if (headerSize == 12) {
        putU16(d.info, 4, std::uint16_t(width));
        putU16(d.info, 6, std::uint16_t(height));
        putU16(d.info, 8, 1);
        putU16(d.info, 10, std::uint16_t(bitCount));
    } else {
        putU32(d.info, 4, std::uint32_t(width));
        putU32(d.info, 8, std::uint32_t(height));
        putU16(d.info, 12, 1);
        putU16(d.info, 14, std::uint16_t(bitCount));
        putU32(d.info, 16, compression);
        putU32(d.info, 32, std::uint32_t(table.size()));
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::size_t at = headerSize + i * entry;
        d.info[at] = std::uint8_t(table[i]);
        d.info[at + 1] = std::uint8_t(table[i] >> 8);
        d.info[at + 2] = std::uint8_t(table[i] >> 16);
    }
    d.bits.assign(std::size_t(strideOf(width, bitCount)) * std::size_t(height < 0 ? -height : height), 0);
    return d;
}

// A DIB_PAL_COLORS DIB: the table holds WORD indexes into the DC's palette.
inline Dib makePalDib(int width, int height, int bitCount, const std::vector<std::uint16_t>& indexes)
{
    Dib d = makeDib(width, height, bitCount);
    d.info.resize(40 + indexes.size() * 2);
    putU32(d.info, 32, std::uint32_t(indexes.size()));
    for (std::size_t i = 0; i < indexes.size(); ++i)
        putU16(d.info, 40 + 2 * i, indexes[i]);
    return d;
}

// Sets pixel (x, row) of an uncompressed DIB, row counted from the top.
inline void setDibPixel(Dib& d, int x, int row, std::uint32_t value)
{
    const int bitCount = getU16(d.info, 14);
    const int height = int(std::int32_t(getU32(d.info, 8)));
    const int h = height < 0 ? -height : height;
    const int scan = height < 0 ? row : h - 1 - row;
    std::uint8_t* s = d.bits.data() + std::size_t(scan) * std::size_t(strideOf(int(getU32(d.info, 4)), bitCount));
    switch (bitCount) {
    case 1: s[x / 8] = std::uint8_t((s[x / 8] & ~(0x80 >> (x % 8))) | ((value & 1) << (7 - x % 8))); break;
    case 4: s[x / 2] = std::uint8_t(x % 2 ? (s[x / 2] & 0xF0) | (value & 15) : (s[x / 2] & 0x0F) | (value << 4)); break;
    case 8: s[x] = std::uint8_t(value); break;
    case 16: s[2 * x] = std::uint8_t(value), s[2 * x + 1] = std::uint8_t(value >> 8); break;
    case 24: s[3 * x] = std::uint8_t(value), s[3 * x + 1] = std::uint8_t(value >> 8), s[3 * x + 2] = std::uint8_t(value >> 16); break;
    default: std::memcpy(s + 4 * x, &value, 4); break;
    }
}

// The colour of pixel (x, row) of an uncompressed DIB as GetDIBits left it, read the long
// way: row counted from the top, table entries from the info block (WORD indexes into
// `palette` with DIB_PAL_COLORS).
inline COLORREF dibColorAt(const Bytes& info, const Bytes& bits, int x, int row, UINT usage,
    const std::vector<PALETTEENTRY>& palette)
{
    const std::uint32_t headerSize = getU32(info, 0);
    const bool core = headerSize == 12;
    const int width = core ? getU16(info, 4) : int(getU32(info, 4));
    const int height = core ? getU16(info, 6) : int(std::int32_t(getU32(info, 8)));
    const int bitCount = core ? getU16(info, 10) : getU16(info, 14);
    const std::uint32_t compression = core ? 0 : getU32(info, 16);
    const int h = height < 0 ? -height : height;
    const int scan = height < 0 ? row : h - 1 - row;
    const std::uint8_t* s = bits.data() + std::size_t(scan) * std::size_t(strideOf(width, bitCount));
    const std::size_t table = headerSize + (headerSize == 40 && compression == BI_BITFIELDS ? 12 : 0);
    auto fromTable = [&](unsigned index) -> COLORREF {
        if (usage == DIB_PAL_COLORS) {
            const PALETTEENTRY& e = palette.at(getU16(info, table + 2 * index));
            return RGB(e.peRed, e.peGreen, e.peBlue);
        }
        const std::size_t at = table + index * (core ? 3 : 4);
        return RGB(info.at(at + 2), info.at(at + 1), info.at(at));
    };
    auto widen = [](unsigned v, int channelBits) { return BYTE(channelBits == 5 ? (v << 3) | (v >> 2) : (v << 2) | (v >> 4)); };
    switch (bitCount) {
    case 1: return fromTable((s[x / 8] >> (7 - x % 8)) & 1);
    case 4: return fromTable(x % 2 ? s[x / 2] & 15 : s[x / 2] >> 4);
    case 8: return fromTable(s[x]);
    case 16: {
        const unsigned v = unsigned(s[2 * x] | (s[2 * x + 1] << 8));
        if (compression == BI_BITFIELDS)
            return RGB(widen(v >> 11, 5), widen((v >> 5) & 63, 6), widen(v & 31, 5));
        return RGB(widen(v >> 10 & 31, 5), widen((v >> 5) & 31, 5), widen(v & 31, 5));
    }
    case 24: return RGB(s[3 * x + 2], s[3 * x + 1], s[3 * x]);
    default: return RGB(s[4 * x + 2], s[4 * x + 1], s[4 * x]);
    }
}

// A memory DC holding its own bitmap (of the display's format, or monochrome) with a
// palette selected and realized; everything goes when it does.
class Canvas {
public:
    Canvas(HDC screen, int width, int height, HPALETTE palette, bool mono = false)
    {
        dc = CreateCompatibleDC(screen);
        bitmap = mono ? CreateBitmap(width, height, 1, 1, nullptr) : CreateCompatibleBitmap(screen, width, height);
        oldBitmap = SelectObject(dc, bitmap);
        if (palette) {
            oldPalette = SelectPalette(dc, palette, FALSE);
            RealizePalette(dc);
        }
    }
    ~Canvas()
    {
        if (oldPalette)
            SelectPalette(dc, oldPalette, FALSE);
        SelectObject(dc, oldBitmap);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    plt::gdi::Surface& surface() const { return plt::gdi::gdiState().bitmaps.get(bitmap)->surface(); }
    COLORREF colorAt(int x, int y) const
    {
        const plt::gdi::Surface& s = surface();
        return plt::gdi::colorOfPixel(plt::gdi::gdiState(), s.format(), s.pixel(x, y));
    }

    HDC dc = 0;
    HBITMAP bitmap = 0;
    HBITMAP oldBitmap = 0;
    HPALETTE oldPalette = 0;
};

// Where two surfaces first differ, or "" when they are equal.
inline std::string firstDifference(const plt::gdi::Surface& a, const plt::gdi::Surface& b)
{
    if (a.width() != b.width() || a.height() != b.height() || a.format() != b.format())
        return "different shapes";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "(" + std::to_string(x) + "," + std::to_string(y) + "): " + std::to_string(a.pixel(x, y))
                    + " vs " + std::to_string(b.pixel(x, y));
    return "";
}

// The palette of the tests: the 16 standard colours first (0 black, 15 white), then
// colours whose channels survive 5- and 6-bit storage, then a few others; all distinct.
inline std::vector<PALETTEENTRY> testColors()
{
    std::vector<PALETTEENTRY> e = {{0, 0, 0, 0}, {128, 0, 0, 0}, {0, 128, 0, 0}, {128, 128, 0, 0}, {0, 0, 128, 0},
        {128, 0, 128, 0}, {0, 128, 128, 0}, {192, 192, 192, 0}, {128, 128, 128, 0}, {255, 0, 0, 0}, {0, 255, 0, 0},
        {255, 255, 0, 0}, {0, 0, 255, 0}, {255, 0, 255, 0}, {0, 255, 255, 0}, {255, 255, 255, 0}};
    const BYTE exact[] = {8, 16, 24, 239, 247};
    for (BYTE r : exact)
        for (BYTE g : exact)
            for (BYTE b : exact)
                e.push_back({r, g, b, 0});
    for (int i = 0; i < 24; ++i)
        e.push_back({BYTE(37 + i * 7), BYTE(101 + i * 3), BYTE(200 - i * 5), 0});
    return e;
}
inline constexpr int kExactColorsFirst = 16;  // entries [16, 141) survive 16-bit storage
inline constexpr int kExactColorsEnd = 141;

// A fresh display of the parameter's kind, a screen DC and the test palette. TearDown
// checks that the test released every bitmap, DC and palette it made.
class DibTest : public ::testing::TestWithParam<DisplayKind> {
protected:
    void SetUp() override
    {
        plt::gdi::DisplayConfig config;
        config.kind = GetParam();
        config.width = 64;
        config.height = 48;
        plt::gdi::resetGdi(config);
        screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        colors = testColors();
        std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + colors.size() * sizeof(PALETTEENTRY));
        auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = WORD(colors.size());
        std::memcpy(lp->palPalEntry, colors.data(), colors.size() * sizeof(PALETTEENTRY));
        palette = CreatePalette(lp);
        ASSERT_NE(screen, 0);
        ASSERT_NE(palette, 0);
    }
    void TearDown() override
    {
        DeleteDC(screen);
        DeleteObject(palette);
        EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::Bitmap), 0u);
        EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::DC), 0u);
        EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::Palette), 0u);
    }

    bool paletteDisplay() const { return GetParam() == DisplayKind::Palette256; }
    COLORREF entryColor(int i) const { return RGB(colors[std::size_t(i)].peRed, colors[std::size_t(i)].peGreen, colors[std::size_t(i)].peBlue); }

    HDC screen = 0;
    HPALETTE palette = 0;
    std::vector<PALETTEENTRY> colors;
};

inline std::string displayName(const ::testing::TestParamInfo<DisplayKind>& info)
{
    return info.param == DisplayKind::Palette256 ? "Palette" : "TrueColor";
}

} // namespace dibtest
