#include "platform/gdi/draw/FloodFill.h"

#include "platform/gdi/ColorResolve.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/blit/Rop3.h"
#include "platform/gdi/draw/SpanPainter.h"

#include <new>
#include <vector>

namespace plt::gdi {

namespace {

// Per pixel of the visible bounds: whether it may still be filled (visible, not yet taken).
enum Cell : std::uint8_t { kBlocked = 0, kOpen = 1, kTaken = 2 };

struct Seed {
    int x;
    int y;
};

} // namespace

Region floodArea(const Surface& surface, const Region& visible, int x, int y, std::uint32_t pixel, FloodRule rule)
{
    const Rect box = visible.bounds().intersect(surface.bounds());
    if (!box.contains(x, y) || !visible.contains(x, y))
        return Region();
    auto matches = [&](int px, int py) {
        const bool same = surface.pixel(px, py) == pixel;
        return rule == FloodRule::Surface ? same : !same;
    };
    if (!matches(x, y))
        return Region();

    try {
        const std::size_t width = std::size_t(box.width());
        std::vector<std::uint8_t> cells(width * std::size_t(box.height()), kBlocked);
        auto cell = [&](int px, int py) -> std::uint8_t& {
            return cells[std::size_t(py - box.top) * width + std::size_t(px - box.left)];
        };
        for (const Region::Box& b : visible.rects()) {
            const Rect r = Rect{b.x1, b.y1, b.x2, b.y2}.intersect(box);
            for (int py = r.top; py < r.bottom; ++py)
                for (int px = r.left; px < r.right; ++px)
                    cell(px, py) = kOpen;
        }
        auto fillable = [&](int px, int py) { return cell(px, py) == kOpen && matches(px, py); };

        std::vector<Rect> runs;
        std::vector<Seed> stack{{x, y}};
        while (!stack.empty()) {
            const Seed s = stack.back();
            stack.pop_back();
            if (!fillable(s.x, s.y))
                continue;
            int left = s.x;
            while (left > box.left && fillable(left - 1, s.y))
                --left;
            int right = s.x + 1;
            while (right < box.right && fillable(right, s.y))
                ++right;
            for (int px = left; px < right; ++px)
                cell(px, s.y) = kTaken;
            runs.push_back({left, s.y, right, s.y + 1});
            // One seed per stretch of fillable pixels in the rows above and below.
            for (int ny : {s.y - 1, s.y + 1}) {
                if (ny < box.top || ny >= box.bottom)
                    continue;
                bool inStretch = false;
                for (int px = left; px < right; ++px) {
                    const bool f = fillable(px, ny);
                    if (f && !inStretch)
                        stack.push_back({px, ny});
                    inStretch = f;
                }
            }
        }
        return Region::fromRects(runs);
    } catch (const std::bad_alloc&) {
        return Region::error();
    }
}

bool floodFill(const GdiState& g, DeviceContext& dc, int x, int y, COLORREF color, FloodRule rule)
{
    SpanPainter painter(g, dc);
    const Region area = floodArea(dc.target(), painter.visible(), x, y, physicalColor(g, dc, color), rule);
    if (area.isEmpty() || area.complexity() == Complexity::Error)
        return false;
    if (!painter.prepareBrush(0, rop3Of(PATCOPY)))
        return true;
    return painter.paint(area);
}

} // namespace plt::gdi
