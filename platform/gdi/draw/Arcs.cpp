#include "platform/gdi/draw/Arcs.h"

#include "platform/gdi/draw/ArcGeometry.h"
#include "platform/gdi/draw/Drawing.h"
#include "platform/gdi/draw/ShapeOutline.h"
#include "platform/gdi/draw/Stroke.h"

#include <new>

namespace plt::gdi {

bool drawArc(const GdiState& g, DeviceContext& dc, ArcKind kind, const Rect& box, POINT start, POINT end)
{
    Drawing d(g, dc);
    if (d.nothingVisible() || box.empty())
        return true;
    const int w = d.penWidth();
    if (kind == ArcKind::Arc && w == 0)
        return true;
    try {
        const ArcSweep sweep(box, start, end);
        const BoxFigure ellipse{BoxShape::Ellipse, box, 0, 0};
        const ShapeAreas areas = boxShapeAreas(ellipse, w, d.pen().insideFrame, d.window());

        // The straight part of the outline: the chord, or the two radials of the pie.
        Stroke straight(d.pen(), d.window());
        const Rect penBox = penCentreBox(box, w, d.pen().insideFrame);
        const POINT from = sweep.startPixel(penBox);
        const POINT to = sweep.endPixel(penBox);
        if (kind == ArcKind::Pie) {
            const POINT radials[] = {to, sweep.centrePixel(), from};
            straight.polyline(radials, false);
        } else if (kind == ArcKind::Chord && !sweep.whole()) {
            const POINT chord[] = {to, from};
            straight.polyline(chord, false);
        }
        const Region strokeArea = straight.penArea();

        if (kind != ArcKind::Arc) {
            Region inside = kind == ArcKind::Pie ? sweep.cut(areas.interior)
                : sweep.whole()                  ? areas.interior
                                                 : cutBesideChord(areas.interior, from, to);
            if (!d.fill(inside - strokeArea))
                return false;
        }
        if (w == 0)
            return true;
        return d.strokeOutline(sweep.cut(areas.outline), sweep, kind == ArcKind::Arc ? nullptr : &straight);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace plt::gdi
