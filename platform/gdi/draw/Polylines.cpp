#include "platform/gdi/draw/Polylines.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/gdi/draw/DeviceCoords.h"
#include "platform/gdi/draw/Drawing.h"
#include "platform/gdi/draw/ShapeOutline.h"
#include "platform/gdi/draw/Stroke.h"

#include <new>
#include <vector>

namespace plt::gdi {

namespace {

std::vector<POINT> devicePoints(const DeviceContext& dc, std::span<const POINT> points)
{
    std::vector<POINT> device(points.size());
    for (std::size_t i = 0; i < device.size(); ++i)
        device[i] = toDevice(dc, points[i].x, points[i].y);
    return device;
}

} // namespace

bool drawPolyline(const GdiState& g, DeviceContext& dc, std::span<const POINT> points)
{
    Drawing d(g, dc);
    if (d.nothingVisible() || d.penWidth() == 0)
        return true;
    try {
        const std::vector<POINT> device = devicePoints(dc, points);
        Stroke s(d.pen(), d.window());
        s.polyline(device, false);
        return d.stroke(s);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool drawPolygons(const GdiState& g, DeviceContext& dc, std::span<const POINT> points, std::span<const int> counts)
{
    Drawing d(g, dc);
    if (d.nothingVisible())
        return true;
    try {
        const std::vector<POINT> device = devicePoints(dc, points);
        Stroke outline(d.pen(), d.window());
        std::size_t first = 0;
        for (const int count : counts) {
            outline.polyline(std::span(device).subspan(first, std::size_t(count)), true);
            first += std::size_t(count);
        }
        const Region penArea = outline.penArea();
        const FillMode mode = dc.state().polyFillMode == WINDING ? FillMode::Winding : FillMode::Alternate;
        const Region inside = polygonRegionIn(device, counts, mode, d.window());
        if (!d.fill(inside - penArea))
            return false;
        return d.stroke(penArea, outline.gapArea());
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace plt::gdi
