// Clipping: the DC's clip region and the questions drawing code asks of it.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"

#include <memory>

using namespace plt::gdi;

namespace {

// A logical rectangle in device coordinates, corners in order.
Rect deviceRect(const DeviceContext& dc, int left, int top, int right, int bottom)
{
    return normalizedRect(Rect{dc.toDeviceX(left), dc.toDeviceY(top), dc.toDeviceX(right), dc.toDeviceY(bottom)});
}

int install(DeviceContext& dc, Region region)
{
    if (region.complexity() == Complexity::Error)
        return ERROR;
    dc.setClipRegion(std::make_shared<const Region>(std::move(region)));
    return int(dc.visibleRegion().complexity());
}

// The clip a change starts from: the clip region, or the whole target when there is none.
Region currentClip(const DeviceContext& dc)
{
    return dc.state().clipRegion ? *dc.state().clipRegion : Region(dc.target().bounds());
}

} // namespace

int SelectClipRgn(HDC hdc, HRGN hrgn)
{
    GdiState& g = gdiState();
    DeviceContext* dc = g.dcs.get(hdc);
    if (!dc)
        return ERROR;
    if (hrgn == 0) {
        dc->setClipRegion(nullptr);
        return SIMPLEREGION;
    }
    const RegionObject* r = g.regions.get(hrgn);
    if (!r)
        return ERROR;
    return install(*dc, r->region);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = gdiState().dcs.get(hdc);
    if (!dc)
        return ERROR;
    Region clip = currentClip(*dc);
    clip.intersect(deviceRect(*dc, left, top, right, bottom));
    return install(*dc, std::move(clip));
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = gdiState().dcs.get(hdc);
    if (!dc)
        return ERROR;
    Region clip = currentClip(*dc);
    clip.subtract(Region(deviceRect(*dc, left, top, right, bottom)));
    return install(*dc, std::move(clip));
}

int OffsetClipRgn(HDC hdc, int dx, int dy)
{
    DeviceContext* dc = gdiState().dcs.get(hdc);
    if (!dc)
        return ERROR;
    if (!dc->state().clipRegion)
        return SIMPLEREGION;
    Region clip = *dc->state().clipRegion;
    const Mapping& m = dc->state().mapping;
    clip.offset(m.lengthToDeviceX(dx), m.lengthToDeviceY(dy));
    return install(*dc, std::move(clip));
}

int GetClipBox(HDC hdc, RECT* rect)
{
    DeviceContext* dc = gdiState().dcs.get(hdc);
    if (!dc || !rect)
        return ERROR;
    const Region visible = dc->visibleRegion();
    const Rect b = visible.bounds();
    // Back to logical units; a flipped axis swaps the corners.
    const Rect logical = normalizedRect(
        Rect{dc->toLogicalX(b.left), dc->toLogicalY(b.top), dc->toLogicalX(b.right), dc->toLogicalY(b.bottom)});
    *rect = {logical.left, logical.top, logical.right, logical.bottom};
    return int(visible.complexity());
}

BOOL PtVisible(HDC hdc, int x, int y)
{
    DeviceContext* dc = gdiState().dcs.get(hdc);
    if (!dc)
        return FALSE;
    const int dx = dc->toDeviceX(x), dy = dc->toDeviceY(y);
    for (const Rect& r : dc->clipRects())
        if (r.contains(dx, dy))
            return TRUE;
    return FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* rect)
{
    DeviceContext* dc = gdiState().dcs.get(hdc);
    if (!dc || !rect)
        return FALSE;
    const Rect r = deviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
    for (const Rect& c : dc->clipRects())
        if (!c.intersect(r).empty())
            return TRUE;
    return FALSE;
}
