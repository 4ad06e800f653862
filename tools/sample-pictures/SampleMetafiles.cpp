#include "tools/sample-pictures/SampleMetafiles.h"

#include "images/DibHeader.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "tools/metafile-writer/MetafileWriter.h"
#include "tools/sample-pictures/Canvas.h"
#include "tools/sample-pictures/ColorSet.h"
#include "tools/sample-pictures/Pictures.h"

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string_view>

namespace samples {

namespace {

using Bytes = std::vector<std::uint8_t>;
using plt::metafile::MetafileWriter;

// A painted canvas as the bytes of a 24-bit packed DIB; empty on failure.
Bytes packedDib(const Canvas& canvas)
{
    Bytes bytes;
    const HGLOBAL dib = canvas.pack(24, BI_RGB, 0);
    if (!dib)
        return bytes;
    if (const auto* info = static_cast<const BYTE*>(GlobalLock(dib))) {
        BITMAPINFOHEADER header;
        std::memcpy(&header, info, sizeof header);
        const std::size_t size = header.biSize + images::ColorTableSize(&header) + header.biSizeImage;
        if (size <= GlobalSize(dib))
            bytes.assign(info, info + size);
        GlobalUnlock(dib);
    }
    GlobalFree(dib);
    return bytes;
}

// A small picture of a painter, to embed.
Bytes paintedDib(Painter paint, int width, int height)
{
    Canvas canvas(width, height);
    if (!canvas.valid())
        return {};
    ColorSet unused;
    paint(canvas, unused);
    return packedDib(canvas);
}

// An 8x8 two-colour tile for a DIB pattern brush: a diamond of `ink` on `paper`.
Bytes diamondTile(COLORREF ink, COLORREF paper)
{
    Canvas canvas(8, 8);
    if (!canvas.valid())
        return {};
    canvas.fill(canvas.bounds(), paper);
    const std::array<POINT, 4> diamond{{{4, 0}, {8, 4}, {4, 8}, {0, 4}}};
    canvas.polygon(diamond, ink);
    return packedDib(canvas);
}

int solidBrush(MetafileWriter& w, COLORREF color)
{
    return w.createBrushIndirect({BS_SOLID, color, 0});
}

int pen(MetafileWriter& w, UINT style, int width, COLORREF color)
{
    return w.createPenIndirect({style, {width, 0}, color});
}

// Selects an object just made, draws with it and deletes it. Playback replaces an object
// the DC still holds with the DC's own before deleting it.
template <class Draw>
void withObject(MetafileWriter& w, int object, Draw draw)
{
    w.selectObject(object);
    draw();
    w.deleteObject(object);
}

// Text in a font made for it.
void label(MetafileWriter& w, int x, int y, std::string_view text, std::string_view face, int height, int weight,
    bool italic, COLORREF color, UINT align)
{
    w.setTextColor(color);
    w.setTextAlign(align);
    withObject(w, w.createFontIndirect(face, -height, weight, italic), [&] { w.textOut(x, y, text); });
}

// The same for a pen: the null pen goes back into the DC before the pen is deleted.
template <class Draw>
void withPen(MetafileWriter& w, int penIndex, int nullPen, Draw draw)
{
    w.selectObject(penIndex);
    draw();
    w.selectObject(nullPen);
    w.deleteObject(penIndex);
}

// The null pen, made and selected: shapes are filled without an outline unless they select
// a pen of their own, and the null pen is what the DC holds between them.
int selectNullPen(MetafileWriter& w)
{
    const int nullPen = pen(w, PS_NULL, 0, 0);
    w.selectObject(nullPen);
    return nullPen;
}

} // namespace

std::vector<std::uint8_t> ChartMetafile()
{
    const Bytes icon = paintedDib(PaintMosaic, 64, 48);
    const Bytes tile = diamondTile(RGB(40, 90, 170), RGB(200, 220, 250));
    if (icon.empty() || tile.empty())
        return {};

    // A standard metafile carries no size: it plays in pixels from the window's corner, so
    // the chart is drawn in pixels that fit the program's window.
    constexpr int kWidth = 620;
    constexpr int kHeight = 450;
    MetafileWriter w;
    w.setWindowOrg(0, 0);
    w.setWindowExt(kWidth, kHeight);
    w.setBkMode(TRANSPARENT);
    const int nullPen = selectNullPen(w);
    withObject(w, solidBrush(w, kChartPaper), [&] { w.rectangle(0, 0, kWidth + 1, kHeight + 1); });
    w.stretchDib(16, 12, 64, 48, 0, 0, 64, 48, icon, SRCCOPY);
    label(w, 350, 20, "Transitions by family", "Liberation Serif", 34, FW_BOLD, false, RGB(30, 30, 60), TA_CENTER | TA_TOP);

    struct Bar {
        const char* family;
        int count;
    };
    constexpr std::array<Bar, 7> kBars{{{"Wipes", 8}, {"Patterns", 11}, {"Mosaics", 8}, {"Stretches", 13},
        {"Fades", 7}, {"Rolls", 8}, {"Moves", 10}}};
    constexpr int kBase = 390;
    constexpr int kUnit = 20; // pixels per effect
    for (std::size_t i = 0; i < kBars.size(); ++i) {
        const int left = 100 + int(i) * 72;
        const int top = kBase - kBars[i].count * kUnit;
        // Two bars are hatched and one carries the pattern; the rest are solid.
        int brush = 0;
        if (i == 3)
            brush = w.dibCreatePatternBrush(tile, DIB_RGB_COLORS);
        else if (i % 3 == 1)
            brush = w.createBrushIndirect({BS_HATCHED, RGB(170, 60, 50), HS_DIAGCROSS});
        else
            brush = solidBrush(w, i % 2 == 0 ? RGB(60, 120, 190) : RGB(230, 150, 40));
        withPen(w, pen(w, PS_SOLID, 1, RGB(30, 30, 60)), nullPen, [&] {
            withObject(w, brush, [&] { w.rectangle(left, top, left + 50, kBase); });
        });
        char count[8];
        wsprintf(count, "%i", kBars[i].count);
        label(w, left + 25, top - 4, count, "DejaVu Sans", 15, FW_BOLD, false, RGB(30, 30, 60), TA_CENTER | TA_BOTTOM);
        label(w, left + 25, kBase + 8, kBars[i].family, "DejaVu Sans", 13, FW_NORMAL, false, RGB(60, 60, 80),
            TA_CENTER | TA_TOP);
    }
    withPen(w, pen(w, PS_SOLID, 3, RGB(30, 30, 60)), nullPen, [&] {
        w.moveTo(80, kBase);
        w.lineTo(600, kBase);
        w.moveTo(80, kBase);
        w.lineTo(80, 100);
    });
    w.deleteObject(nullPen);
    return w.standard();
}

std::vector<std::uint8_t> EmblemMetafile()
{
    const Bytes sunset = paintedDib(PaintSunset, 96, 72);
    const Bytes tile = diamondTile(RGB(24, 48, 120), RGB(36, 70, 150));
    if (sunset.empty() || tile.empty())
        return {};

    constexpr int kSide = 1200;
    MetafileWriter w;
    w.setWindowOrg(0, 0);
    w.setWindowExt(kSide, kSide);
    w.setBkMode(TRANSPARENT);
    const int nullPen = selectNullPen(w);

    withPen(w, pen(w, PS_SOLID, 24, RGB(230, 190, 70)), nullPen, [&] {
        withObject(w, solidBrush(w, RGB(16, 28, 80)), [&] { w.ellipse(40, 40, kSide - 40, kSide - 40); });
    });
    withObject(w, w.dibCreatePatternBrush(tile, DIB_RGB_COLORS), [&] { w.ellipse(130, 130, kSide - 130, kSide - 130); });
    withObject(w, solidBrush(w, RGB(44, 84, 170)), [&] { w.ellipse(240, 240, kSide - 240, kSide - 240); });

    // An eight-pointed star around the embedded picture.
    std::array<POINT, 16> star{};
    for (std::size_t i = 0; i < star.size(); ++i) {
        const double a = std::numbers::pi * double(i) / 8.0 - std::numbers::pi / 2;
        const int r = i % 2 == 0 ? 270 : 185;
        star[i] = {kSide / 2 + int(std::lround(r * std::cos(a))), 600 + int(std::lround(r * std::sin(a)))};
    }
    withObject(w, solidBrush(w, RGB(240, 200, 80)), [&] { w.polygon(star); });
    w.stretchDib(480, 510, 240, 180, 0, 0, 96, 72, sunset, SRCCOPY);

    // The ribbon across the bottom, with swallow-tail ends.
    const std::array<POINT, 10> ribbon{{{100, 840}, {220, 780}, {980, 780}, {1100, 840}, {1040, 900}, {1100, 960},
        {980, 960}, {220, 960}, {100, 960}, {160, 900}}};
    withObject(w, solidBrush(w, RGB(180, 30, 40)), [&] { w.polygon(ribbon); });
    label(w, kSide / 2, 900, "SLIDE SHOW", "DejaVu Sans", 96, FW_BOLD, false, RGB(255, 250, 235), TA_CENTER | TA_BASELINE);
    label(w, kSide / 2, 200, "Peltrano", "Liberation Serif", 110, FW_BOLD, true, RGB(250, 220, 110), TA_CENTER | TA_TOP);
    w.deleteObject(nullPen);
    return w.placeable(0, 0, kSide, kSide, 600);
}

std::vector<std::uint8_t> ShapesClipboard()
{
    const Bytes hills = paintedDib(PaintHills, 96, 72);
    const Bytes tile = diamondTile(RGB(220, 120, 40), RGB(255, 230, 190));
    if (hills.empty() || tile.empty())
        return {};

    constexpr int kWidth = 800;
    constexpr int kHeight = 600;
    MetafileWriter w;
    w.setWindowOrg(0, 0);
    w.setWindowExt(kWidth, kHeight);
    w.setBkMode(TRANSPARENT);
    const int nullPen = selectNullPen(w);

    // A gradient of twelve bands from sea green to white.
    const Ramp bands = MakeRamp({RGB(120, 200, 190), RGB(250, 252, 248)}, 12);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const int top = int(i) * kHeight / int(bands.size());
        const int bottom = int(i + 1) * kHeight / int(bands.size()) + 1;
        withObject(w, solidBrush(w, bands[i]), [&] { w.rectangle(0, top, kWidth + 1, bottom); });
    }

    withPen(w, pen(w, PS_SOLID, 3, RGB(40, 40, 60)), nullPen, [&] {
        withObject(w, w.createBrushIndirect({BS_HATCHED, RGB(40, 100, 160), HS_CROSS}),
            [&] { w.roundRect(40, 140, 300, 330, 60, 60); });
        withObject(w, solidBrush(w, RGB(240, 120, 150)), [&] { w.ellipse(330, 120, 520, 310); });
        const std::array<POINT, 3> triangle{{{660, 120}, {770, 320}, {550, 320}}};
        withObject(w, solidBrush(w, RGB(250, 210, 60)), [&] { w.polygon(triangle); });
        // A pie chart of three slices around (170, 470), each running counterclockwise.
        withObject(w, solidBrush(w, RGB(70, 150, 90)), [&] { w.pie(60, 360, 280, 580, 280, 470, 170, 360); });
        withObject(w, solidBrush(w, RGB(200, 70, 60)), [&] { w.pie(60, 360, 280, 580, 170, 360, 100, 560); });
        withObject(w, solidBrush(w, RGB(90, 110, 200)), [&] { w.pie(60, 360, 280, 580, 100, 560, 280, 470); });
        withObject(w, w.dibCreatePatternBrush(tile, DIB_RGB_COLORS), [&] { w.rectangle(320, 370, 520, 570); });
    });

    w.stretchDib(560, 380, 192, 144, 0, 0, 96, 72, hills, SRCCOPY);
    withPen(w, pen(w, PS_DASH, 1, RGB(40, 40, 60)), nullPen, [&] {
        const std::array<POINT, 7> zigzag{
            {{560, 560}, {592, 536}, {624, 560}, {656, 536}, {688, 560}, {720, 536}, {752, 560}}};
        w.polyline(zigzag);
    });

    label(w, kWidth / 2, 20, "Shapes", "Liberation Serif", 64, FW_BOLD, true, RGB(30, 50, 70), TA_CENTER | TA_TOP);
    label(w, kWidth / 2, 96, "round rects, ellipses, polygons and pies", "DejaVu Sans", 22, FW_NORMAL, false,
        RGB(40, 60, 80), TA_CENTER | TA_TOP);
    w.deleteObject(nullPen);
    // Five inches by three and three quarters, in hundredths of a millimetre.
    return w.clipboard(MM_ANISOTROPIC, 12700, 9525);
}

} // namespace samples
