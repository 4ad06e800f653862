#include "path/PathEditorState.h"

#include "path/Bezier.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace path {

namespace {

std::int16_t Word(int value)
{
    return std::int16_t(std::clamp<int>(value, std::numeric_limits<std::int16_t>::min(),
        std::numeric_limits<std::int16_t>::max()));
}

// A rectangle of the given size around a centre; the odd pixel goes right and down.
RECT CentredRect(POINT centre, int cx, int cy)
{
    const int left = centre.x - cx / 2;
    const int top = centre.y - cy / 2;
    return RECT{left, top, left + cx, top + cy};
}

POINT Centre(const RECT& r)
{
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Hits (tx, ty) with tolerance r; a hit records the grab against the reference (rx, ry).
bool Hits(PATHEDITINFO& e, POINT mouse, int tx, int ty, int r, int rx, int ry)
{
    if (std::abs(mouse.x - tx) > r || std::abs(mouse.y - ty) > r)
        return false;
    e.grab = POINT{mouse.x - rx, mouse.y - ry};
    return true;
}

// The four corner handles of a rectangle in hit-test order, each with the item it starts.
DragItem HitCorners(PATHEDITINFO& e, POINT mouse, const RECT& r, DragItem lowerRight)
{
    const int h = e.h;
    const int base = int(lowerRight);
    if (Hits(e, mouse, r.right + h, r.bottom + h, h, r.right, r.bottom))
        return DragItem(base);
    if (Hits(e, mouse, r.left - h, r.bottom + h, h, r.left, r.bottom))
        return DragItem(base + 1);
    if (Hits(e, mouse, r.left - h, r.top - h, h, r.left, r.top))
        return DragItem(base + 2);
    if (Hits(e, mouse, r.right + h, r.top - h, h, r.right, r.top))
        return DragItem(base + 3);
    return DragItem::None;
}

// Moves one corner (0 lower-right, 1 lower-left, 2 upper-left, 3 upper-right) towards m;
// an edge stops at the opposite edge, so a rectangle is at worst zero wide or high.
void MoveCorner(RECT& r, int corner, POINT m)
{
    const bool right = corner == 0 || corner == 3;
    const bool bottom = corner == 0 || corner == 1;
    if (right)
        r.right = std::max(r.left, m.x);
    else
        r.left = std::min(r.right, m.x);
    if (bottom)
        r.bottom = std::max(r.top, m.y);
    else
        r.top = std::min(r.bottom, m.y);
}

} // namespace

void RecomputeControlPoints(PATHEDITINFO& e)
{
    e.C1 = POINT{ControlPoint1(e.P0.x, e.Q1.x, e.Q2.x, e.P3.x), ControlPoint1(e.P0.y, e.Q1.y, e.Q2.y, e.P3.y)};
    e.C2 = POINT{ControlPoint2(e.P0.x, e.Q1.x, e.Q2.x, e.P3.x), ControlPoint2(e.P0.y, e.Q1.y, e.Q2.y, e.P3.y)};
}

void LoadPathState(PATHEDITINFO& e, const PATHINFO& p, int W, int H)
{
    e.P0 = POINT{p.xStart, p.yStart};
    e.P3 = POINT{p.xEnd, p.yEnd};
    e.Q1 = POINT{p.xMid1, p.yMid1};
    e.Q2 = POINT{p.xMid2, p.yMid2};
    RecomputeControlPoints(e);
    e.W = W;
    e.H = H;
    e.cxStart = p.cxStart;
    e.cyStart = p.cyStart;
    e.cxEnd = p.cxEnd;
    e.cyEnd = p.cyEnd;
    e.rcStart = CentredRect(e.P0, e.cxStart, e.cyStart);
    e.rcEnd = CentredRect(e.P3, e.cxEnd, e.cyEnd);
    e.hx = 4 * W / 5;
    e.hy = 4 * H / 5;
    e.drag = DragItem::None;
}

void StorePathState(const PATHEDITINFO& e, PATHINFO& p)
{
    p.xStart = Word(e.P0.x);
    p.yStart = Word(e.P0.y);
    p.xMid1 = Word(e.Q1.x);
    p.yMid1 = Word(e.Q1.y);
    p.xMid2 = Word(e.Q2.x);
    p.yMid2 = Word(e.Q2.y);
    p.xEnd = Word(e.P3.x);
    p.yEnd = Word(e.P3.y);
    p.cxStart = Word(e.cxStart);
    p.cyStart = Word(e.cyStart);
    p.cxEnd = Word(e.cxEnd);
    p.cyEnd = Word(e.cyEnd);
}

DragItem HitTestHandles(PATHEDITINFO& e, POINT mouse)
{
    if (const DragItem corner = HitCorners(e, mouse, e.rcStart, DragItem::StartLowerRight); corner != DragItem::None)
        return corner;
    if (const DragItem corner = HitCorners(e, mouse, e.rcEnd, DragItem::EndLowerRight); corner != DragItem::None)
        return corner;
    if (Hits(e, mouse, e.P0.x, e.P0.y, 2 * e.h, e.P0.x, e.P0.y))
        return DragItem::P0;
    if (Hits(e, mouse, e.Q1.x, e.Q1.y, e.h, e.Q1.x, e.Q1.y))
        return DragItem::Q1;
    if (Hits(e, mouse, e.Q2.x, e.Q2.y, e.h, e.Q2.x, e.Q2.y))
        return DragItem::Q2;
    if (Hits(e, mouse, e.P3.x, e.P3.y, e.h, e.P3.x, e.P3.y))
        return DragItem::P3;
    return DragItem::None;
}

bool ZoomHandleHit(const PATHEDITINFO& e, int mx, int my)
{
    const int half = kZoomHandleSize / 2;
    return std::abs(mx - (e.hx + half)) <= half && std::abs(my - (e.hy + half)) <= half;
}

void MoveHandle(PATHEDITINFO& e, POINT m)
{
    switch (e.drag) {
    case DragItem::None:
    case DragItem::Zoom:
        return;
    case DragItem::P0:
        e.P0 = m;
        e.rcStart = CentredRect(e.P0, e.cxStart, e.cyStart);
        break;
    case DragItem::Q1: e.Q1 = m; break;
    case DragItem::Q2: e.Q2 = m; break;
    case DragItem::P3:
        e.P3 = m;
        e.rcEnd = CentredRect(e.P3, e.cxEnd, e.cyEnd);
        break;
    case DragItem::StartLowerRight:
    case DragItem::StartLowerLeft:
    case DragItem::StartUpperLeft:
    case DragItem::StartUpperRight:
    case DragItem::EndLowerRight:
    case DragItem::EndLowerLeft:
    case DragItem::EndUpperLeft:
    case DragItem::EndUpperRight: {
        const bool start = e.drag <= DragItem::StartUpperRight;
        const int corner = int(e.drag) - int(start ? DragItem::StartLowerRight : DragItem::EndLowerRight);
        MoveCorner(start ? e.rcStart : e.rcEnd, corner, m);
        e.cxStart = e.rcStart.right - e.rcStart.left;
        e.cyStart = e.rcStart.bottom - e.rcStart.top;
        e.cxEnd = e.rcEnd.right - e.rcEnd.left;
        e.cyEnd = e.rcEnd.bottom - e.rcEnd.top;
        e.P0 = Centre(e.rcStart);
        e.P3 = Centre(e.rcEnd);
        break;
    }
    }
    RecomputeControlPoints(e);
}

void MoveZoomHandle(PATHEDITINFO& e, int x, int y)
{
    e.hx = std::min(std::max(x, e.W / 2 + kZoomHandleSize), e.W - kZoomHandleSize);
    e.hy = std::min(std::max(y, e.H / 2 + kZoomHandleSize), e.H - kZoomHandleSize);
}

} // namespace path
