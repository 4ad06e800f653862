#include "platform/gdi/draw/BoxShapes.h"

#include "platform/gdi/draw/ArcGeometry.h"
#include "platform/gdi/draw/Drawing.h"

#include <cstdint>
#include <new>

namespace plt::gdi {

bool drawBoxShape(const GdiState& g, DeviceContext& dc, const BoxFigure& shape)
{
    Drawing d(g, dc);
    if (d.nothingVisible() || shape.box.empty())
        return true;
    try {
        const ShapeAreas areas = boxShapeAreas(shape, d.penWidth(), d.pen().insideFrame, d.window());
        if (!d.fill(areas.interior))
            return false;
        if (d.penWidth() == 0)
            return true;
        const Rect& b = shape.box;
        const POINT east{b.right, int((std::int64_t(b.top) + b.bottom) / 2)};
        return d.strokeOutline(areas.outline, ArcSweep(b, east, east), nullptr);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace plt::gdi
