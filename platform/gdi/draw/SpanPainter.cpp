#include "platform/gdi/draw/SpanPainter.h"

#include "platform/gdi/ColorResolve.h"
#include "platform/gdi/GdiState.h"
#include "platform/gdi/blit/Scratch.h"

#include <cstring>
#include <utility>

namespace plt::gdi {

namespace {

constexpr int kTransparentMode = 1; // TRANSPARENT

void fillSolid(std::uint8_t* out, std::uint32_t value, int count, int bpp)
{
    if (bpp == 1) {
        std::memset(out, int(value & 0xFF), std::size_t(count));
        return;
    }
    for (int i = 0; i < count; ++i)
        std::memcpy(out + std::size_t(i) * 4, &value, 4);
}

} // namespace

SpanPainter::SpanPainter(const GdiState& gdi, DeviceContext& dc) : gdi_(gdi), dc_(dc), visible_(dc.visibleRegion()) {}

bool SpanPainter::prepareRop(std::uint8_t rop3)
{
    if (rop3 == 0xAA) // the destination itself
        return false;
    op_.prepare(gdi_, dc_, rop3);
    usesPattern_ = ropUsesPattern(rop3);
    useBrush_ = false;
    maskGaps_ = false;
    return true;
}

bool SpanPainter::prepareColor(COLORREF color, std::uint8_t rop3)
{
    if (!prepareRop(rop3))
        return false;
    color_ = physicalColor(gdi_, dc_, color);
    return true;
}

bool SpanPainter::prepareBrush(HBRUSH brush, std::uint8_t rop3)
{
    if (!prepareRop(rop3))
        return false;
    // BrushPattern realizes the DC's brush; another brush is realized as if it were selected.
    DcState& state = dc_.state();
    const HBRUSH selected = state.brush;
    if (brush != 0)
        state.brush = brush;
    const bool drawn = pattern_.prepare(gdi_, dc_);
    const Brush* b = gdi_.brushes.get(state.brush);
    state.brush = selected;
    if (!drawn || !b)
        return false;
    useBrush_ = true;
    maskGaps_ = b->style() == Brush::Style::Hatched && state.bkMode == kTransparentMode;
    if (maskGaps_) {
        for (int y = 0; y < 8; ++y)
            hatchRows_[std::size_t(y)] = Brush::hatchRow(b->hatch(), y);
        originX_ = state.brushOrg.x;
        originY_ = state.brushOrg.y;
    }
    return true;
}

bool SpanPainter::paint(const Region& area)
{
    if (area.complexity() == Complexity::Error)
        return false;
    const Region cut = area & visible_;
    if (cut.complexity() == Complexity::Error)
        return false;
    for (const Region::Box& b : cut.rects())
        for (int y = b.y1; y < b.y2; ++y)
            if (!paintRow(y, b.x1, b.x2))
                return false;
    return true;
}

bool SpanPainter::paintRow(int y, int left, int right)
{
    const int count = right - left;
    const int bpp = op_.bytesPerPixel();
    const std::size_t bytes = std::size_t(count) * std::size_t(bpp);
    std::uint8_t* pat = nullptr;
    if (usesPattern_) {
        pat = scratch(ScratchSlot::Pattern, bytes);
        if (!pat)
            return false;
        if (useBrush_)
            pattern_.fillRow(pat, left, y, count);
        else
            fillSolid(pat, color_, count, bpp);
    }
    dc_.target().drawn(Rect{left, y, right, y + 1});
    std::uint8_t* dst = dc_.target().row(y) + std::size_t(left) * std::size_t(bpp);
    if (!maskGaps_) {
        op_.apply(dst, nullptr, pat, count);
        return true;
    }
    // Keep what lies under the hatch's gaps: paint the row, then put the gap pixels back.
    std::uint8_t* saved = scratch(ScratchSlot::Sample, bytes);
    if (!saved)
        return false;
    std::memcpy(saved, dst, bytes);
    op_.apply(dst, nullptr, pat, count);
    const std::uint8_t bits = hatchRows_[std::size_t((y - originY_) & 7)];
    const int phase = (left - originX_) & 7;
    for (int i = 0; i < count; ++i) {
        if (bits & (0x80u >> ((phase + i) & 7)))
            continue;
        std::memcpy(dst + std::size_t(i) * std::size_t(bpp), saved + std::size_t(i) * std::size_t(bpp), std::size_t(bpp));
    }
    return true;
}

} // namespace plt::gdi
