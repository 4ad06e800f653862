// What played records draw: every case is recorded with the writer, played on one canvas,
// and drawn on another with the calls the records name; the two must match pixel for pixel.
#include "MetafileTestSupport.h"

#include <functional>

using namespace mftest;

namespace {

using Record = std::function<void(MetafileWriter&)>;
using Draw = std::function<void(HDC)>;

struct Case {
    const char* name;
    Record record;
    Draw draw;
};

constexpr int kWidth = 120;
constexpr int kHeight = 90;

class PlaybackDrawingTest : public MetafileTest {};

// Bitmap16 words of a monochrome bitmap, one word per row (width at most 16).
std::vector<std::uint16_t> bitmap16(int width, std::initializer_list<std::uint8_t> rows, bool withPointer)
{
    std::vector<std::uint16_t> words{0, std::uint16_t(width), std::uint16_t(rows.size()), 2, 0x0101};
    if (withPointer)
        words.insert(words.end(), 2 + 9, 0); // the unused bits pointer, then the reserved bytes
    for (std::uint8_t r : rows)
        words.push_back(r);
    return words;
}

HBITMAP monoBitmap(int width, std::initializer_list<std::uint8_t> rows)
{
    std::vector<std::uint8_t> bits;
    for (std::uint8_t r : rows) {
        bits.push_back(r);
        bits.push_back(0);
    }
    return CreateBitmap(width, int(rows.size()), 1, 1, bits.data());
}

LOGFONT fontOf(const char* face, int height, int weight, bool italic)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
    return lf;
}

// Selects `object` into `dc` for the rest of a direct drawing and deletes it at the end.
class Held {
public:
    explicit Held(HDC dc) : dc_(dc) {}
    ~Held()
    {
        for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
            SelectObject(dc_, it->second);
            DeleteObject(it->first);
        }
    }
    void select(HGDIOBJ object) { objects_.push_back({object, SelectObject(dc_, object)}); }

private:
    HDC dc_;
    std::vector<std::pair<HGDIOBJ, HGDIOBJ>> objects_;
};

// An 8x8 two-colour DIB: a cross and a left edge in the second colour.
dibtest::Dib crossTile()
{
    dibtest::Dib tile = dibtest::makeDib(8, 8, 1, {0xC00000, 0x0000C0});
    for (int i = 0; i < 8; ++i) {
        dibtest::setDibPixel(tile, i, i, 1);
        dibtest::setDibPixel(tile, 7 - i, i, 1);
        dibtest::setDibPixel(tile, 0, i, 1);
    }
    return tile;
}

const std::vector<POINT> kStar = {{60, 5}, {75, 80}, {10, 30}, {110, 30}, {45, 80}};

std::vector<Case> cases()
{
    return {
        {"lines and outlines under an anisotropic mapping",
            [](MetafileWriter& w) {
                w.setMapMode(MM_ANISOTROPIC);
                w.setWindowOrg(-20, 10);
                w.setWindowExt(240, 180);
                w.setViewportOrg(4, 6);
                w.setViewportExt(110, -80);
                const int thick = w.createPenIndirect({PS_SOLID, {3, 0}, RGB(200, 0, 0)});
                w.selectObject(thick);
                w.moveTo(-10, 20);
                w.lineTo(200, 150);
                const std::vector<POINT> zigzag = {{0, 0}, {40, 60}, {80, -40}, {120, 100}};
                w.polyline(zigzag);
                const int dashed = w.createPenIndirect({PS_DASH, {1, 0}, RGB(0, 0, 255)});
                w.selectObject(dashed);
                w.deleteObject(thick);
                w.arc(0, -60, 160, 90, 160, 0, 0, -60);
            },
            [](HDC dc) {
                SetMapMode(dc, MM_ANISOTROPIC);
                SetWindowOrg(dc, -20, 10);
                SetWindowExt(dc, 240, 180);
                SetViewportOrg(dc, 4, 6);
                SetViewportExt(dc, 110, -80);
                Held held(dc);
                held.select(CreatePen(PS_SOLID, 3, RGB(200, 0, 0)));
                MoveTo(dc, -10, 20);
                LineTo(dc, 200, 150);
                const POINT zigzag[] = {{0, 0}, {40, 60}, {80, -40}, {120, 100}};
                Polyline(dc, zigzag, 4);
                held.select(CreatePen(PS_DASH, 1, RGB(0, 0, 255)));
                Arc(dc, 0, -60, 160, 90, 160, 0, 0, -60);
            }},
        {"filled shapes with a hatched brush and the winding fill mode",
            [](MetafileWriter& w) {
                w.setBkColor(RGB(255, 255, 0));
                w.setPolyFillMode(WINDING);
                w.selectObject(w.createBrushIndirect({BS_HATCHED, RGB(0, 128, 0), HS_DIAGCROSS}));
                w.polygon(kStar);
                w.selectObject(w.createBrushIndirect({BS_SOLID, RGB(0, 0, 200), 0}));
                w.rectangle(2, 2, 30, 20);
                w.roundRect(85, 3, 118, 25, 12, 8);
                w.ellipse(3, 60, 40, 88);
                w.chord(80, 55, 118, 88, 118, 60, 80, 88);
                w.pie(40, 40, 80, 70, 80, 55, 40, 40);
                const std::vector<POINT> squares = {{50, 2}, {70, 2}, {70, 15}, {50, 15}, {55, 5}, {65, 5}, {60, 12}};
                const int counts[] = {4, 3};
                w.polyPolygon(squares, counts);
            },
            [](HDC dc) {
                SetBkColor(dc, RGB(255, 255, 0));
                SetPolyFillMode(dc, WINDING);
                Held held(dc);
                held.select(CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 0)));
                Polygon(dc, kStar.data(), int(kStar.size()));
                held.select(CreateSolidBrush(RGB(0, 0, 200)));
                Rectangle(dc, 2, 2, 30, 20);
                RoundRect(dc, 85, 3, 118, 25, 12, 8);
                Ellipse(dc, 3, 60, 40, 88);
                Chord(dc, 80, 55, 118, 88, 118, 60, 80, 88);
                Pie(dc, 40, 40, 80, 70, 80, 55, 40, 40);
                const POINT squares[] = {{50, 2}, {70, 2}, {70, 15}, {50, 15}, {55, 5}, {65, 5}, {60, 12}};
                const int counts[] = {4, 3};
                PolyPolygon(dc, squares, counts, 2);
            }},
        {"pixels, pattern blits and a raster mode",
            [](MetafileWriter& w) {
                for (int i = 0; i < 20; ++i)
                    w.setPixel(3 + i * 5, 4 + i * 3, RGB(i * 12, 255 - i * 12, 40));
                w.selectObject(w.createBrushIndirect({BS_SOLID, RGB(255, 0, 0), 0}));
                w.patBlt(10, 10, 60, 40, PATCOPY);
                w.patBlt(30, 20, 60, 40, PATINVERT);
                w.patBlt(100, 80, -30, -20, DSTINVERT);
                w.setRop2(R2_NOTXORPEN);
                w.rectangle(20, 30, 110, 85);
            },
            [](HDC dc) {
                for (int i = 0; i < 20; ++i)
                    SetPixel(dc, 3 + i * 5, 4 + i * 3, RGB(i * 12, 255 - i * 12, 40));
                Held held(dc);
                held.select(CreateSolidBrush(RGB(255, 0, 0)));
                PatBlt(dc, 10, 10, 60, 40, PATCOPY);
                PatBlt(dc, 30, 20, 60, 40, PATINVERT);
                PatBlt(dc, 100, 80, -30, -20, DSTINVERT);
                SetROP2(dc, R2_NOTXORPEN);
                Rectangle(dc, 20, 30, 110, 85);
            }},
        {"offset and scale forms of the mapping",
            [](MetafileWriter& w) {
                w.setMapMode(MM_ANISOTROPIC);
                w.setWindowExt(100, 100);
                w.setViewportExt(100, 100);
                w.offsetWindowOrg(-10, -5);
                w.offsetViewportOrg(3, 4);
                w.scaleWindowExt(2, 1, 3, 2);
                w.scaleViewportExt(3, 2, 1, 1);
                w.rectangle(0, 0, 40, 30);
                w.ellipse(50, 20, 70, 60);
            },
            [](HDC dc) {
                SetMapMode(dc, MM_ANISOTROPIC);
                SetWindowExt(dc, 100, 100);
                SetViewportExt(dc, 100, 100);
                OffsetWindowOrg(dc, -10, -5);
                OffsetViewportOrg(dc, 3, 4);
                ScaleWindowExt(dc, 2, 1, 3, 2);
                ScaleViewportExt(dc, 3, 2, 1, 1);
                Rectangle(dc, 0, 0, 40, 30);
                Ellipse(dc, 50, 20, 70, 60);
            }},
        {"text in two fonts, aligned, opaque, clipped and spaced",
            [](MetafileWriter& w) {
                w.selectObject(w.createFontIndirect("Liberation Sans", 18, FW_BOLD, false));
                w.setTextColor(RGB(0, 0, 160));
                w.setBkMode(TRANSPARENT);
                w.setTextAlign(TA_BASELINE | TA_CENTER);
                w.textOut(60, 20, "Metafile");
                const int serif = w.createFontIndirect("Liberation Serif", 14, FW_NORMAL, true);
                w.selectObject(serif);
                w.setBkMode(OPAQUE);
                w.setBkColor(RGB(255, 255, 0));
                w.setTextAlign(TA_LEFT | TA_TOP);
                w.setTextCharacterExtra(2);
                const RECT opaque{2, 28, 118, 48};
                const int dx[] = {9, 9, 11, 9, 13, 9, 9};
                w.extTextOut(5, 30, ETO_OPAQUE, &opaque, "Spaced!", dx);
                const RECT clip{10, 60, 50, 70};
                w.extTextOut(8, 55, ETO_CLIPPED, &clip, "Clipped text");
                // A rectangle that no option uses, stored all the same as some writers do.
                w.record(META_EXTTEXTOUT, {72, 60, 3, 0, 60, 70, 100, 80, 0x6970, 0x0078});
            },
            [](HDC dc) {
                Held held(dc);
                const LOGFONT sans = fontOf("Liberation Sans", 18, FW_BOLD, false);
                held.select(CreateFontIndirect(&sans));
                SetTextColor(dc, RGB(0, 0, 160));
                SetBkMode(dc, TRANSPARENT);
                SetTextAlign(dc, TA_BASELINE | TA_CENTER);
                TextOut(dc, 60, 20, "Metafile", 8);
                const LOGFONT serif = fontOf("Liberation Serif", 14, FW_NORMAL, true);
                held.select(CreateFontIndirect(&serif));
                SetBkMode(dc, OPAQUE);
                SetBkColor(dc, RGB(255, 255, 0));
                SetTextAlign(dc, TA_LEFT | TA_TOP);
                SetTextCharacterExtra(dc, 2);
                const RECT opaque{2, 28, 118, 48};
                const int dx[] = {9, 9, 11, 9, 13, 9, 9};
                ExtTextOut(dc, 5, 30, ETO_OPAQUE, &opaque, "Spaced!", 7, dx);
                const RECT clip{10, 60, 50, 70};
                ExtTextOut(dc, 8, 55, ETO_CLIPPED, &clip, "Clipped text", 12, nullptr);
                ExtTextOut(dc, 60, 72, 0, nullptr, "pix", 3, nullptr);
            }},
        {"DIBs stretched, blitted and set to the device",
            [](MetafileWriter& w) {
                const Bytes grid = packed(colourGrid(4, 3));
                w.stretchDib(2, 2, 40, 30, 0, 0, 4, 3, grid, SRCCOPY);
                w.stretchDib(80, 2, -30, 24, 1, 1, 2, 2, grid, SRCCOPY);
                w.dibBitBlt(50, 40, 3, 2, 1, 0, grid, SRCCOPY);
                w.dibStretchBlt(60, 50, 40, 30, 0, 1, 4, 2, grid, SRCCOPY);
                w.setDibToDevice(5, 50, 4, 3, 0, 0, 0, 3, grid);
            },
            [](HDC dc) {
                const dibtest::Dib grid = colourGrid(4, 3);
                StretchDIBits(dc, 2, 2, 40, 30, 0, 0, 4, 3, grid.bits.data(), grid.bmi(), DIB_RGB_COLORS, SRCCOPY);
                StretchDIBits(dc, 80, 2, -30, 24, 1, 1, 2, 2, grid.bits.data(), grid.bmi(), DIB_RGB_COLORS, SRCCOPY);
                // The blit records' source is placed as in a DC holding the bitmap: from the top.
                const HBITMAP bitmap = CreateDIBitmap(dc, &grid.bmi()->bmiHeader, CBM_INIT, grid.bits.data(), grid.bmi(),
                    DIB_RGB_COLORS);
                const HDC source = CreateCompatibleDC(dc);
                const HGDIOBJ old = SelectObject(source, bitmap);
                BitBlt(dc, 50, 40, 3, 2, source, 1, 0, SRCCOPY);
                StretchBlt(dc, 60, 50, 40, 30, source, 0, 1, 4, 2, SRCCOPY);
                SelectObject(source, old);
                DeleteDC(source);
                DeleteObject(bitmap);
                SetDIBitsToDevice(dc, 5, 50, 4, 3, 0, 0, 0, 3, grid.bits.data(), grid.bmi(), DIB_RGB_COLORS);
            }},
        {"pattern brushes of a DIB and of an old device bitmap",
            [](MetafileWriter& w) {
                const dibtest::Dib tile = crossTile();
                w.selectObject(w.dibCreatePatternBrush(packed(tile), DIB_RGB_COLORS));
                w.rectangle(3, 3, 60, 50);
                w.selectObject(w.createRecord(
                    META_CREATEPATTERNBRUSH, bitmap16(8, {0xF0, 0xE0, 0xC0, 0x80, 0x01, 0x03, 0x07, 0x0F}, true)));
                w.setTextColor(RGB(0, 100, 0));
                w.setBkColor(RGB(255, 200, 200));
                w.ellipse(50, 30, 118, 88);
            },
            [](HDC dc) {
                const dibtest::Dib tile = crossTile();
                const Bytes bytes = packed(tile);
                const HGLOBAL block = blockOf(bytes);
                Held held(dc);
                held.select(CreateDIBPatternBrush(block, DIB_RGB_COLORS));
                GlobalFree(block);
                Rectangle(dc, 3, 3, 60, 50);
                const HBITMAP bitmap = monoBitmap(8, {0xF0, 0xE0, 0xC0, 0x80, 0x01, 0x03, 0x07, 0x0F});
                held.select(CreatePatternBrush(bitmap));
                DeleteObject(bitmap);
                SetTextColor(dc, RGB(0, 100, 0));
                SetBkColor(dc, RGB(255, 200, 200));
                Ellipse(dc, 50, 30, 118, 88);
            }},
        {"old blits of a device bitmap and of the DC itself",
            [](MetafileWriter& w) {
                w.setTextColor(RGB(200, 0, 0));
                w.setBkColor(RGB(0, 0, 200));
                std::vector<std::uint16_t> blit{0x0020, 0x00CC, 1, 2, 5, 12, 7, 9}; // SRCCOPY, source (2,1) 12x5 at (9,7)
                const auto arrow = bitmap16(16, {0x18, 0x3C, 0x7E, 0xFF, 0x18, 0x18, 0x18}, false);
                blit.insert(blit.end(), arrow.begin(), arrow.end());
                w.record(META_BITBLT, blit);
                std::vector<std::uint16_t> stretch{0x0020, 0x00CC, 7, 16, 0, 0, 40, 80, 30, 20};
                stretch.insert(stretch.end(), arrow.begin(), arrow.end());
                w.record(META_STRETCHBLT, stretch);
                w.selectObject(w.createBrushIndirect({BS_SOLID, RGB(0, 150, 0), 0}));
                w.record(META_BITBLT, {0x0021, 0x00F0, 0, 0, 0, 20, 30, 60, 4}); // PATCOPY, no bitmap
            },
            [](HDC dc) {
                SetTextColor(dc, RGB(200, 0, 0));
                SetBkColor(dc, RGB(0, 0, 200));
                const HBITMAP arrow = monoBitmap(16, {0x18, 0x3C, 0x7E, 0xFF, 0x18, 0x18, 0x18});
                const HDC source = CreateCompatibleDC(dc);
                const HGDIOBJ old = SelectObject(source, arrow);
                BitBlt(dc, 9, 7, 12, 5, source, 2, 1, SRCCOPY);
                StretchBlt(dc, 20, 30, 80, 40, source, 0, 0, 16, 7, SRCCOPY);
                SelectObject(source, old);
                DeleteDC(source);
                DeleteObject(arrow);
                Held held(dc);
                held.select(CreateSolidBrush(RGB(0, 150, 0)));
                BitBlt(dc, 4, 60, 30, 20, dc, 0, 0, PATCOPY);
            }},
        {"clip records under a moved window origin",
            [](MetafileWriter& w) {
                w.setWindowOrg(-5, -2);
                w.selectClipRegion(w.createRectRegion(5, 5, 100, 70));
                w.intersectClipRect(10, 10, 110, 85);
                w.excludeClipRect(30, 30, 50, 50);
                w.offsetClipRgn(7, 3);
                w.patBlt(-5, -2, 120, 90, BLACKNESS);
            },
            [](HDC dc) {
                SetWindowOrg(dc, -5, -2);
                const HRGN region = CreateRectRgn(5, 5, 100, 70);
                SelectClipRgn(dc, region);
                DeleteObject(region);
                IntersectClipRect(dc, 10, 10, 110, 85);
                ExcludeClipRect(dc, 30, 30, 50, 50);
                OffsetClipRgn(dc, 7, 3);
                PatBlt(dc, -5, -2, 120, 90, BLACKNESS);
            }},
        {"justified text, its error term carried from line to line",
            [](MetafileWriter& w) {
                w.setMapMode(MM_ANISOTROPIC);
                w.setWindowExt(1, 1);
                w.setViewportExt(2, 1);
                w.selectObject(w.createFontIndirect("Arial", 14, 400, false));
                w.record(META_SETTEXTJUSTIFICATION, {3, 10}); // the break count, then the extra space
                w.textOut(2, 5, "a b c d");
                w.textOut(2, 25, "e f");
                w.record(META_SETTEXTJUSTIFICATION, {0, 0});
                w.textOut(2, 45, "g h");
            },
            [](HDC dc) {
                SetMapMode(dc, MM_ANISOTROPIC);
                SetWindowExt(dc, 1, 1);
                SetViewportExt(dc, 2, 1);
                Held held(dc);
                const LOGFONT lf = fontOf("Arial", 14, 400, false);
                held.select(CreateFontIndirect(&lf));
                SetTextJustification(dc, 10, 3);
                TextOut(dc, 2, 5, "a b c d", 7);
                TextOut(dc, 2, 25, "e f", 3);
                SetTextJustification(dc, 0, 0);
                TextOut(dc, 2, 45, "g h", 3);
            }},
        {"regions filled, framed, painted and inverted",
            [](MetafileWriter& w) {
                const int region = w.createRectRegion(10, 10, 60, 40);
                const int red = w.createBrushIndirect({BS_SOLID, RGB(255, 0, 0), 0});
                const int blue = w.createBrushIndirect({BS_SOLID, RGB(0, 0, 255), 0});
                w.fillRegion(region, red);
                w.record(META_FRAMEREGION, {std::uint16_t(region), std::uint16_t(blue), 2, 3});
                const int band = w.createRectRegion(30, 20, 110, 80);
                w.selectObject(blue);
                w.paintRegion(band);
                w.record(META_INVERTREGION, {std::uint16_t(region)});
            },
            [](HDC dc) {
                const HRGN region = CreateRectRgn(10, 10, 60, 40);
                const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
                const HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
                FillRgn(dc, region, red);
                FrameRgn(dc, region, blue, 3, 2);
                const HRGN band = CreateRectRgn(30, 20, 110, 80);
                const HGDIOBJ old = SelectObject(dc, blue);
                PaintRgn(dc, band);
                InvertRgn(dc, region);
                SelectObject(dc, old);
                for (HGDIOBJ o : {HGDIOBJ(region), HGDIOBJ(red), HGDIOBJ(blue), HGDIOBJ(band)})
                    DeleteObject(o);
            }},
        {"flood fills",
            [](MetafileWriter& w) {
                w.selectObject(w.createBrushIndirect({BS_NULL, 0, 0}));
                w.ellipse(10, 10, 100, 80);
                w.selectObject(w.createBrushIndirect({BS_SOLID, RGB(0, 160, 0), 0}));
                w.floodFill(55, 45, RGB(0, 0, 0));
                w.record(META_EXTFLOODFILL, {FLOODFILLSURFACE, 0xFFFF, 0x00FF, 2, 2}); // white around the ellipse
            },
            [](HDC dc) {
                Held held(dc);
                held.select(GetStockObject(NULL_BRUSH));
                Ellipse(dc, 10, 10, 100, 80);
                held.select(CreateSolidBrush(RGB(0, 160, 0)));
                FloodFill(dc, 55, 45, RGB(0, 0, 0));
                ExtFloodFill(dc, 2, 2, RGB(255, 255, 255), FLOODFILLSURFACE);
            }},
        {"saved states restored by relative levels",
            [](MetafileWriter& w) {
                w.saveDc();
                w.selectObject(w.createPenIndirect({PS_SOLID, {4, 0}, RGB(255, 0, 0)}));
                w.setWindowOrg(-30, -20);
                w.saveDc();
                w.setRop2(R2_NOT);
                w.rectangle(0, 0, 30, 20);
                w.restoreDc(-2);
                w.rectangle(5, 5, 40, 30);
                w.saveDc();
                w.setWindowOrg(-60, -50);
                w.restoreDc(1);
                w.ellipse(50, 10, 90, 40);
            },
            [](HDC dc) {
                SaveDC(dc);
                Held held(dc);
                held.select(CreatePen(PS_SOLID, 4, RGB(255, 0, 0)));
                SetWindowOrg(dc, -30, -20);
                SaveDC(dc);
                SetROP2(dc, R2_NOT);
                Rectangle(dc, 0, 0, 30, 20);
                RestoreDC(dc, -2);
                Rectangle(dc, 5, 5, 40, 30);
                SaveDC(dc);
                SetWindowOrg(dc, -60, -50);
                RestoreDC(dc, -1);
                Ellipse(dc, 50, 10, 90, 40);
            }},
        {"palette records",
            [](MetafileWriter& w) {
                const std::vector<PALETTEENTRY> entries = {{0, 0, 0, 0}, {200, 30, 30, 0}, {30, 200, 30, 0}, {30, 30, 200, 0}};
                w.selectPalette(w.createPalette(entries));
                w.realizePalette();
                w.selectObject(w.createBrushIndirect({BS_SOLID, PALETTEINDEX(2), 0}));
                w.rectangle(5, 5, 50, 40);
                const std::vector<PALETTEENTRY> changed = {{250, 180, 20, 0}};
                w.setPaletteEntries(1, changed);
                w.resizePalette(6);
                w.realizePalette();
                w.selectObject(w.createBrushIndirect({BS_SOLID, PALETTEINDEX(1), 0}));
                w.rectangle(40, 30, 110, 80);
            },
            [](HDC dc) {
                const PALETTEENTRY entries[] = {{0, 0, 0, 0}, {200, 30, 30, 0}, {30, 200, 30, 0}, {30, 30, 200, 0}};
                std::vector<std::uint8_t> storage(4 + sizeof entries);
                auto* lp = reinterpret_cast<LOGPALETTE*>(storage.data());
                lp->palVersion = 0x300;
                lp->palNumEntries = 4;
                std::memcpy(lp->palPalEntry, entries, sizeof entries);
                const HPALETTE palette = CreatePalette(lp);
                const HPALETTE oldPalette = SelectPalette(dc, palette, FALSE);
                RealizePalette(dc);
                Held held(dc);
                held.select(CreateSolidBrush(PALETTEINDEX(2)));
                Rectangle(dc, 5, 5, 50, 40);
                const PALETTEENTRY changed{250, 180, 20, 0};
                SetPaletteEntries(palette, 1, 1, &changed);
                ResizePalette(palette, 6);
                RealizePalette(dc);
                held.select(CreateSolidBrush(PALETTEINDEX(1)));
                Rectangle(dc, 40, 30, 110, 80);
                SelectPalette(dc, oldPalette, FALSE);
                DeleteObject(palette);
            }},
    };
}

TEST_P(PlaybackDrawingTest, RecordsDrawWhatTheirCallsDraw)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Canvas played(kWidth, kHeight);
        Canvas drawn(kWidth, kHeight);
        MetafileWriter w;
        c.record(w);
        EXPECT_TRUE(play(played.dc, w.standard()));
        SaveDC(drawn.dc);
        c.draw(drawn.dc);
        RestoreDC(drawn.dc, -1);
        EXPECT_FALSE(drawn.notWhite().empty()) << "the case draws nothing to compare";
        expectSamePixels(played, drawn);
    }
}

// The whole chain without a reference drawing: logical units of the picture land on the
// device pixels the mapping names.
TEST_P(PlaybackDrawingTest, APictureScaledIntoABoxCoversExactlyItsPixels)
{
    Canvas canvas(kWidth, kHeight);
    MetafileWriter w;
    w.setMapMode(MM_ANISOTROPIC);
    w.setWindowExt(1000, 500);
    w.setViewportExt(100, 50);
    w.selectObject(w.createBrushIndirect({BS_SOLID, RGB(0, 0, 0), 0}));
    w.rectangle(200, 100, 600, 400);
    ASSERT_TRUE(play(canvas.dc, w.standard()));
    drawtest::PixelSet expected;
    for (int y = 10; y < 40; ++y)
        for (int x = 20; x < 60; ++x)
            expected.insert({x, y});
    EXPECT_EQ(canvas.of(RGB(0, 0, 0)), expected);
}

// Region records under a mapping cover the device pixels of their logical rectangles, as
// every other shape does; a frame's width and height are logical lengths too.
TEST_P(PlaybackDrawingTest, RegionRecordsGoThroughTheMapping)
{
    drawtest::PixelSet box; // (200, 100)-(600, 400) at a tenth, moved by the viewport origin
    for (int y = 15; y < 45; ++y)
        for (int x = 30; x < 70; ++x)
            box.insert({x, y});
    drawtest::PixelSet frame; // one pixel wide, two high: 10 by 20 logical units
    for (const auto& [x, y] : box)
        if (x < 31 || x >= 69 || y < 17 || y >= 43)
            frame.insert({x, y});
    struct RegionCase {
        const char* name;
        std::function<void(MetafileWriter&, int region, int brush)> paint;
        const drawtest::PixelSet& expected;
    };
    const RegionCase regionCases[] = {
        {"fill", [](MetafileWriter& w, int region, int brush) { w.fillRegion(region, brush); }, box},
        {"paint", [](MetafileWriter& w, int region, int) { w.paintRegion(region); }, box},
        {"invert", [](MetafileWriter& w, int region, int) { w.record(META_INVERTREGION, {std::uint16_t(region)}); }, box},
        {"frame", [](MetafileWriter& w, int region, int brush) {
             w.record(META_FRAMEREGION, {std::uint16_t(region), std::uint16_t(brush), 20, 10});
         }, frame},
    };
    for (const RegionCase& c : regionCases) {
        SCOPED_TRACE(c.name);
        MetafileWriter w;
        w.setMapMode(MM_ANISOTROPIC);
        w.setWindowExt(1000, 500);
        w.setViewportExt(100, 50);
        w.setViewportOrg(10, 5);
        const int region = w.createRectRegion(200, 100, 600, 400);
        const int black = w.createBrushIndirect({BS_SOLID, RGB(0, 0, 0), 0});
        w.selectObject(black);
        c.paint(w, region, black);
        Canvas canvas(kWidth, kHeight);
        ASSERT_TRUE(play(canvas.dc, w.standard()));
        EXPECT_EQ(canvas.of(RGB(0, 0, 0)), c.expected) << canvas.picture();
    }
}

// Text in the symbol font: 'r' is rho, whose tail hangs below the baseline, and 'p' is pi,
// which stays on it, the other way round from the Latin letters.
TEST_P(PlaybackDrawingTest, SymbolFontTextDrawsTheSymbols)
{
    for (const BYTE charSet : {BYTE(SYMBOL_CHARSET), BYTE(ANSI_CHARSET)}) {
        SCOPED_TRACE(int(charSet));
        LOGFONT lf = fontOf("Symbol", -40, 400, false);
        lf.lfCharSet = charSet;
        MetafileWriter w;
        w.selectObject(w.createFontIndirect(lf));
        w.setBkMode(TRANSPARENT);
        w.setTextAlign(TA_BASELINE);
        w.textOut(10, 50, "r");
        w.textOut(70, 50, "p");
        Canvas canvas(kWidth, kHeight);
        ASSERT_TRUE(play(canvas.dc, w.standard()));
        int rhoBottom = 0;
        int piBottom = 0;
        for (const auto& [x, y] : canvas.of(RGB(0, 0, 0))) {
            int& bottom = x < 60 ? rhoBottom : piBottom;
            bottom = std::max(bottom, y + 1);
        }
        EXPECT_GT(rhoBottom, 55) << canvas.picture();
        EXPECT_GT(piBottom, 30) << "pi is drawn";
        EXPECT_LE(piBottom, 52) << canvas.picture();
    }
}

INSTANTIATE_TEST_SUITE_P(BothDisplays, PlaybackDrawingTest,
    ::testing::Values(DisplayKind::TrueColor, DisplayKind::Palette256), displayName);

} // namespace
