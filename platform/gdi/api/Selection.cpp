#include "platform/gdi/api/Selection.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include <utility>

namespace plt::gdi {

namespace {

template <class Table>
std::uint16_t swapSelected(Table& table, std::uint16_t& slot, std::uint16_t h)
{
    auto* incoming = table.get(h);
    if (!incoming)
        return 0;
    if (auto* outgoing = table.get(slot))
        outgoing->selectCount--;
    incoming->selectCount++;
    return std::exchange(slot, h);
}

} // namespace

void initDcObjects(GdiState& g, DeviceContext& dc)
{
    DcState& s = dc.state();
    s.brush = g.stock[WHITE_BRUSH];
    s.pen = g.stock[BLACK_PEN];
    s.palette = g.defaultPalette();
    s.font = g.stock[SYSTEM_FONT];
    g.fonts.get(s.font)->selectCount++;
    g.brushes.get(s.brush)->selectCount++;
    g.pens.get(s.pen)->selectCount++;
    g.palettes.get(s.palette)->selectCount++;
}

void releaseDcObjects(GdiState& g, DeviceContext& dc)
{
    DcState& s = dc.state();
    if (Bitmap* b = g.bitmaps.get(s.bitmap)) {
        b->selectCount--;
        if (!b->stock)
            b->selectedInto = 0;
    }
    if (Brush* b = g.brushes.get(s.brush))
        b->selectCount--;
    if (Pen* p = g.pens.get(s.pen))
        p->selectCount--;
    if (Palette* p = g.palettes.get(s.palette))
        p->selectCount--;
    if (Font* f = g.fonts.get(s.font))
        f->selectCount--;
    s.bitmap = s.brush = s.pen = s.palette = s.font = 0;
}

HBITMAP selectBitmap(GdiState& g, HDC hdc, DeviceContext& dc, HBITMAP h)
{
    Bitmap* incoming = g.bitmaps.get(h);
    if (!incoming || dc.kind() != DeviceContext::Kind::Memory)
        return 0;
    if (h == dc.state().bitmap)
        return h;
    // A bitmap lives in one DC at a time; the stock 1x1 bitmap is every new DC's.
    if (!incoming->stock && incoming->selectedInto != 0)
        return 0;
    if (Bitmap* outgoing = g.bitmaps.get(dc.state().bitmap)) {
        outgoing->selectCount--;
        if (!outgoing->stock)
            outgoing->selectedInto = 0;
    }
    incoming->selectCount++;
    if (!incoming->stock)
        incoming->selectedInto = hdc;
    dc.retarget(incoming->surface());
    return std::exchange(dc.state().bitmap, h);
}

HBRUSH selectBrush(GdiState& g, DeviceContext& dc, HBRUSH h) { return swapSelected(g.brushes, dc.state().brush, h); }

HPEN selectPen(GdiState& g, DeviceContext& dc, HPEN h) { return swapSelected(g.pens, dc.state().pen, h); }

HFONT selectFont(GdiState& g, DeviceContext& dc, HFONT h) { return swapSelected(g.fonts, dc.state().font, h); }

HPALETTE selectPalette(GdiState& g, DeviceContext& dc, HPALETTE h, bool background)
{
    HPALETTE old = swapSelected(g.palettes, dc.state().palette, h);
    if (old)
        dc.state().paletteBackground = background;
    return old;
}

void restoreDcState(GdiState& g, HDC hdc, DeviceContext& dc, const DcState& saved)
{
    if (dc.kind() == DeviceContext::Kind::Memory)
        selectBitmap(g, hdc, dc, saved.bitmap);
    selectBrush(g, dc, saved.brush);
    selectPen(g, dc, saved.pen);
    selectFont(g, dc, saved.font);
    selectPalette(g, dc, saved.palette, saved.paletteBackground);
    DcState& s = dc.state();
    const DcState selected = s;
    s = saved;
    s.bitmap = selected.bitmap;
    s.brush = selected.brush;
    s.pen = selected.pen;
    s.font = selected.font;
    s.palette = selected.palette;
    s.paletteBackground = selected.paletteBackground;
    dc.setClipRegion(saved.clipRegion);
}

} // namespace plt::gdi
