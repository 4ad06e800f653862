#include "tools/sample-pictures/Canvas.h"

#include "engine/CanvasHelpers.h"
#include "platform/gdi/Scoped.h"

#include <array>
#include <cstddef>

namespace samples {

namespace {

// The brush of a fill (caller deletes); monochrome patterns take the DC's text colour for
// clear bits and its background colour for set bits, hatches the background colour between
// their lines, so both colours are set here.
HBRUSH makeBrush(HDC dc, const Fill& fill)
{
    switch (fill.kind) {
    case Fill::Kind::Solid: return CreateSolidBrush(fill.color);
    case Fill::Kind::Hatch:
        SetBkColor(dc, fill.back);
        return CreateHatchBrush(fill.hatchStyle, fill.color);
    case Fill::Kind::Pattern: {
        SetTextColor(dc, fill.color);
        SetBkColor(dc, fill.back);
        // Rows of a monochrome bitmap are padded to 16 bits.
        std::array<BYTE, 16> bits{};
        for (std::size_t row = 0; row < fill.rows.size(); ++row)
            bits[2 * row] = fill.rows[row];
        scoped::Object bitmap(CreateBitmap(8, 8, 1, 1, bits.data()));
        return bitmap ? CreatePatternBrush(bitmap.get()) : HBRUSH(0);
    }
    }
    return 0;
}

// Runs `draw` with the fill's brush and the null pen selected. A hatch paints the gaps
// between its lines only in opaque mode; text needs the canvas's transparent mode back.
template <class Draw>
void withFill(HDC dc, const Fill& fill, Draw draw)
{
    scoped::Object brush(makeBrush(dc, fill));
    if (!brush)
        return;
    scoped::Selection brushSelection(dc, brush.get());
    scoped::Selection penSelection(dc, GetStockObject(NULL_PEN));
    const int oldMode = SetBkMode(dc, OPAQUE);
    draw();
    SetBkMode(dc, oldMode);
}

// Runs `draw` with a solid pen and the null brush selected.
template <class Draw>
void withPen(HDC dc, int width, COLORREF color, Draw draw)
{
    scoped::Object pen(CreatePen(PS_SOLID, width, color));
    if (!pen)
        return;
    scoped::Selection penSelection(dc, pen.get());
    scoped::Selection brushSelection(dc, GetStockObject(NULL_BRUSH));
    draw();
}

HFONT makeFont(const Typeface& font)
{
    return CreateFont(-font.height, 0, 0, 0, font.weight, font.italic ? 1 : 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_DONTCARE, font.face);
}

} // namespace

Canvas::Canvas(int width, int height) : width_(width), height_(height)
{
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    if (!screen)
        return;
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, width, height);
    DeleteDC(screen);
    if (!valid())
        return;
    oldBitmap_ = SelectObject(dc_, bitmap_);
    SetBkMode(dc_, TRANSPARENT);
}

Canvas::~Canvas()
{
    if (oldBitmap_)
        SelectObject(dc_, oldBitmap_);
    if (bitmap_)
        DeleteObject(bitmap_);
    if (dc_)
        DeleteDC(dc_);
}

void Canvas::fill(const RECT& r, const Fill& fill)
{
    withFill(dc_, fill, [&] { PatBlt(dc_, r.left, r.top, r.right - r.left, r.bottom - r.top, PATCOPY); });
}

void Canvas::bandsDown(const RECT& rect, std::span<const COLORREF> colors)
{
    const int n = int(colors.size());
    const int h = rect.bottom - rect.top;
    for (int i = 0; i < n; ++i)
        fill({rect.left, rect.top + h * i / n, rect.right, rect.top + h * (i + 1) / n}, colors[std::size_t(i)]);
}

void Canvas::bandsAcross(const RECT& rect, std::span<const COLORREF> colors)
{
    const int n = int(colors.size());
    const int w = rect.right - rect.left;
    for (int i = 0; i < n; ++i)
        fill({rect.left + w * i / n, rect.top, rect.left + w * (i + 1) / n, rect.bottom}, colors[std::size_t(i)]);
}

void Canvas::rings(const RECT& rect, std::span<const COLORREF> colors)
{
    const int n = int(colors.size());
    const int halfW = (rect.right - rect.left) / 2;
    const int halfH = (rect.bottom - rect.top) / 2;
    for (int i = 0; i < n; ++i) {
        const int dx = halfW * i / n;
        const int dy = halfH * i / n;
        ellipse({rect.left + dx, rect.top + dy, rect.right - dx, rect.bottom - dy}, colors[std::size_t(i)]);
    }
}

void Canvas::ellipse(const RECT& r, const Fill& fill)
{
    withFill(dc_, fill, [&] { Ellipse(dc_, r.left, r.top, r.right, r.bottom); });
}

void Canvas::roundRect(const RECT& r, int corner, const Fill& fill)
{
    withFill(dc_, fill, [&] { RoundRect(dc_, r.left, r.top, r.right, r.bottom, corner, corner); });
}

void Canvas::polygon(std::span<const POINT> points, const Fill& fill)
{
    withFill(dc_, fill, [&] { Polygon(dc_, points.data(), int(points.size())); });
}

void Canvas::pie(const RECT& r, POINT start, POINT end, const Fill& fill)
{
    withFill(dc_, fill, [&] { Pie(dc_, r.left, r.top, r.right, r.bottom, start.x, start.y, end.x, end.y); });
}

void Canvas::line(std::span<const POINT> points, int width, COLORREF color)
{
    withPen(dc_, width, color, [&] { Polyline(dc_, points.data(), int(points.size())); });
}

void Canvas::frameEllipse(const RECT& r, int width, COLORREF color)
{
    withPen(dc_, width, color, [&] { Ellipse(dc_, r.left, r.top, r.right, r.bottom); });
}

void Canvas::text(int x, int y, std::string_view str, const Typeface& font, COLORREF color, UINT align)
{
    scoped::Object hfont(makeFont(font));
    if (!hfont)
        return;
    scoped::Selection fontSelection(dc_, hfont.get());
    SetTextColor(dc_, color);
    SetTextAlign(dc_, align);
    TextOut(dc_, x, y, str.data(), int(str.size()));
}

void Canvas::shadowedText(int x, int y, std::string_view str, const Typeface& font, COLORREF color, COLORREF shadow,
    int dx, int dy, UINT align)
{
    text(x + dx, y + dy, str, font, shadow, align);
    text(x, y, str, font, color, align);
}

HGLOBAL Canvas::pack(WORD bitCount, DWORD compression, HPALETTE palette) const
{
    if (!valid())
        return 0;
    return engine::BitmapToDib(bitmap_, compression, bitCount, dc_, palette, 0);
}

} // namespace samples
