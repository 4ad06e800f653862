// A picture being painted: a memory DC holding a bitmap of the display's format, and the
// shape, band and text helpers the sample pictures are made of.
//
// Every helper makes the pen, brush or font it needs and deletes it before it returns, so
// the DC holds its own objects between calls and nothing outlives the canvas. Filled shapes
// are drawn without an outline (the null pen); outlines are separate calls.
#pragma once

#include "platform/gdi/Gdi.h"

#include <array>
#include <span>
#include <string_view>

namespace samples {

// How a shape is filled: one colour, a hatch in `color` over `back`, or an 8x8 pattern whose
// set bits are `back` and clear bits `color` (each row's high bit is its left pixel).
struct Fill {
    enum class Kind { Solid, Hatch, Pattern };

    Fill(COLORREF solid) : color(solid) {} // implicit: most shapes take one colour
    static Fill hatch(int style, COLORREF lines, COLORREF back) { return {Kind::Hatch, lines, back, style, {}}; }
    static Fill pattern(std::array<BYTE, 8> rows, COLORREF clear, COLORREF set)
    {
        return {Kind::Pattern, clear, set, 0, rows};
    }

    Kind kind = Kind::Solid;
    COLORREF color = 0;
    COLORREF back = 0;
    int hatchStyle = 0;
    std::array<BYTE, 8> rows{};

private:
    Fill(Kind k, COLORREF c, COLORREF b, int h, std::array<BYTE, 8> r)
        : kind(k), color(c), back(b), hatchStyle(h), rows(r)
    {
    }
};

// A font asked for by face name; height is the character height in pixels.
struct Typeface {
    const char* face = "DejaVu Sans";
    int height = 16;
    int weight = FW_NORMAL;
    bool italic = false;
};

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // False when the DC or the bitmap could not be made; nothing is drawn then.
    bool valid() const { return dc_ != 0 && bitmap_ != 0; }
    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    RECT bounds() const { return {0, 0, width_, height_}; }

    void fill(const RECT& rect, const Fill& fill);
    // One band per colour, the first at the top (bandsDown) or at the left (bandsAcross):
    // a gradient of exactly the colours given.
    void bandsDown(const RECT& rect, std::span<const COLORREF> colors);
    void bandsAcross(const RECT& rect, std::span<const COLORREF> colors);
    // Ellipses shrinking from `rect` towards its centre, one per colour: a radial gradient
    // whose first colour is the rim.
    void rings(const RECT& rect, std::span<const COLORREF> colors);

    void ellipse(const RECT& rect, const Fill& fill);
    void roundRect(const RECT& rect, int corner, const Fill& fill);
    void polygon(std::span<const POINT> points, const Fill& fill);
    void pie(const RECT& rect, POINT start, POINT end, const Fill& fill);

    void line(std::span<const POINT> points, int width, COLORREF color);
    void frameEllipse(const RECT& rect, int width, COLORREF color);

    // Text in one colour with a transparent background; `align` as SetTextAlign takes it.
    void text(int x, int y, std::string_view str, const Typeface& font, COLORREF color, UINT align = TA_LEFT | TA_TOP);
    // The same text twice: first in `shadow` moved by (dx, dy), then in `color` on top.
    void shadowedText(int x, int y, std::string_view str, const Typeface& font, COLORREF color, COLORREF shadow,
        int dx, int dy, UINT align = TA_LEFT | TA_TOP);

    // The picture as a packed DIB of `bitCount` bits (caller frees): the colour table of an
    // 8-bit picture is `palette`'s entries, of a 4-bit one the 16 standard colours, of a
    // 1-bit one black and white. 0 when the conversion fails.
    HGLOBAL pack(WORD bitCount, DWORD compression, HPALETTE palette) const;

private:
    HDC dc_ = 0;
    HBITMAP bitmap_ = 0;
    HGDIOBJ oldBitmap_ = 0;
    int width_;
    int height_;
};

} // namespace samples
