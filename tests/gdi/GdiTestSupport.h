// Shared fixture pieces of the drawing tests: a fresh display per test, memory DCs with
// bitmaps, random fills, and a leak check at the end of every test.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace gditest {

using plt::ObjectKind;
using plt::gdi::DisplayConfig;
using plt::gdi::DisplayKind;

// A logical palette of these entries (at least one).
inline HPALETTE makePalette(const std::vector<PALETTEENTRY>& entries)
{
    std::vector<BYTE> block(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = WORD(entries.size());
    std::copy(entries.begin(), entries.end(), lp->palPalEntry);
    return CreatePalette(lp);
}

inline DisplayConfig displayOf(DisplayKind kind, bool transparency = false)
{
    DisplayConfig c;
    c.kind = kind;
    c.width = 320;
    c.height = 200;
    c.driverTransparency = transparency;
    return c;
}

// A memory DC holding its own bitmap; releases both.
class MemoryDc {
public:
    // depth 1: monochrome; otherwise the display's format.
    MemoryDc(int width, int height, bool mono)
    {
        dc = CreateCompatibleDC(0);
        bitmap = mono ? CreateBitmap(width, height, 1, 1, nullptr) : makeCompatible(width, height);
        old = SelectObject(dc, bitmap);
    }
    ~MemoryDc()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;

    plt::gdi::Surface& surface() { return plt::gdi::gdiState().bitmaps.get(bitmap)->surface(); }

    HDC dc = 0;
    HBITMAP bitmap = 0;

private:
    static HBITMAP makeCompatible(int width, int height)
    {
        HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        HBITMAP b = CreateCompatibleBitmap(screen, width, height);
        DeleteDC(screen);
        return b;
    }
    HGDIOBJ old = 0;
};

inline void fillRandom(plt::gdi::Surface& s, std::mt19937& rng)
{
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            s.setPixel(x, y, rng());
}

// The physical value of a colour the raster tests use, known from the display's rules: the
// RGB value itself on true colour, white = 1 on monochrome, and on the palette display the
// fixed index of one of the static colours red, green, yellow and blue.
inline std::uint32_t physical(COLORREF c, plt::gdi::PixelFormat f)
{
    using plt::gdi::PixelFormat;
    if (f == PixelFormat::Mono1)
        return (GetRValue(c) + GetGValue(c) + GetBValue(c)) > 382 ? 1 : 0;
    if (f == PixelFormat::Rgb32)
        return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
    switch (c) {
    case RGB(255, 0, 0): return 249;
    case RGB(0, 255, 0): return 250;
    case RGB(255, 255, 0): return 251;
    case RGB(0, 0, 255): return 252;
    default: ADD_FAILURE() << "colour without a known index"; return 0;
    }
}

// The colour a pixel of a colour format shows.
inline COLORREF colorOf(std::uint32_t pixel, plt::gdi::PixelFormat f)
{
    if (f == plt::gdi::PixelFormat::Rgb32)
        return RGB(BYTE(pixel >> 16), BYTE(pixel >> 8), BYTE(pixel));
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    PALETTEENTRY e{};
    GetSystemPaletteEntries(screen, pixel, 1, &e);
    DeleteDC(screen);
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

// Fails the test when a drawing object or DC is still alive.
inline void expectNoLiveObjects()
{
    for (ObjectKind k : {ObjectKind::DC, ObjectKind::Bitmap, ObjectKind::Palette, ObjectKind::Brush, ObjectKind::Pen, ObjectKind::Font, ObjectKind::Region})
        EXPECT_EQ(plt::gdi::liveObjects(k), 0u) << "objects of kind " << int(k) << " leaked";
}

} // namespace gditest
