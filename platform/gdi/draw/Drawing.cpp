#include "platform/gdi/draw/Drawing.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiState.h"
#include "platform/gdi/draw/Rop2.h"

#include <algorithm>
#include <vector>

namespace plt::gdi {

namespace {

// Appends the pixels of a thin outline to a stroke in the order the figure is drawn: by angle,
// counter-clockwise from the start radial.
void strokeCurve(Stroke& stroke, const Region& outline, const ArcSweep& sweep)
{
    struct Pixel {
        double angle;
        int x;
        int y;
    };
    std::vector<Pixel> pixels;
    for (const Region::Box& b : outline.rects())
        for (int y = b.y1; y < b.y2; ++y)
            for (int x = b.x1; x < b.x2; ++x)
                pixels.push_back({sweep.angleFromStart(x, y), x, y});
    std::sort(pixels.begin(), pixels.end(), [](const Pixel& a, const Pixel& b) {
        return a.angle < b.angle || (a.angle == b.angle && (a.y < b.y || (a.y == b.y && a.x < b.x)));
    });
    for (const Pixel& p : pixels)
        stroke.curvePixel(p.x, p.y);
}

} // namespace

Drawing::Drawing(const GdiState& g, DeviceContext& dc)
    : pen_(realizePen(g, dc)), rop3_(rop3FromRop2(dc.state().rop2)), painter_(g, dc),
      window_(painter_.visible().bounds())
{
}

bool Drawing::fill(const Region& area)
{
    if (area.complexity() == Complexity::Error)
        return false;
    if (area.isEmpty() || !painter_.prepareBrush(0, rop3_))
        return true;
    return painter_.paint(area);
}

bool Drawing::stroke(const Region& penArea, const Region& gapArea)
{
    if (penArea.complexity() == Complexity::Error || gapArea.complexity() == Complexity::Error)
        return false;
    if (!penArea.isEmpty() && painter_.prepareColor(pen_.color, rop3_) && !painter_.paint(penArea))
        return false;
    if (!gapArea.isEmpty() && painter_.prepareColor(pen_.gapColor, rop3_) && !painter_.paint(gapArea))
        return false;
    return true;
}

bool Drawing::strokeOutline(const Region& outline, const ArcSweep& sweep, const Stroke* extra)
{
    if (pen_.kind == RealizedPen::Kind::Thin && pen_.dash) {
        Stroke s(pen_, window_);
        strokeCurve(s, outline, sweep);
        if (extra) {
            Region pen = s.penArea() | extra->penArea();
            Region gaps = (s.gapArea() | extra->gapArea()) - pen;
            return stroke(pen, gaps);
        }
        return stroke(s);
    }
    if (extra)
        return stroke(outline | extra->penArea(), extra->gapArea() - outline);
    return stroke(outline, Region());
}

} // namespace plt::gdi
