#include "platform/gdi/draw/AreaPaint.h"

#include "platform/gdi/draw/ShapeOutline.h"
#include "platform/gdi/draw/SpanPainter.h"

#include <algorithm>

namespace plt::gdi {

bool paintArea(const GdiState& g, DeviceContext& dc, const Region& area, HBRUSH brush, std::uint8_t rop3,
    bool withBrush)
{
    SpanPainter painter(g, dc);
    const bool ready = withBrush ? painter.prepareBrush(brush, rop3) : painter.prepareRop(rop3);
    if (!ready)
        return true;
    return painter.paint(area);
}

Region rectFrame(const Rect& rect, int wx, int wy)
{
    return Region(rect) - Region(growRect(rect, -wx, -wy, -wx, -wy));
}

Region regionFrame(const Region& area, int rx, int ry)
{
    const Rect box = area.bounds();
    return area - erodeBox(area, std::min(rx, box.width()), std::min(ry, box.height()));
}

} // namespace plt::gdi
