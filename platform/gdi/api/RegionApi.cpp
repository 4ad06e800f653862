// Region objects: making, combining and asking them.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/gdi/region/ShapeRegions.h"

#include <span>

using namespace plt::gdi;

namespace {

HRGN insert(Region region)
{
    if (region.complexity() == Complexity::Error)
        return 0;
    return gdiState().regions.insert(std::make_unique<RegionObject>(std::move(region)));
}

Region* regionOf(HRGN h)
{
    RegionObject* r = gdiState().regions.get(h);
    return r ? &r->region : nullptr;
}

Rect boxOf(int left, int top, int right, int bottom) { return normalizedRect(Rect{left, top, right, bottom}); }

bool validFillMode(int mode) { return mode == ALTERNATE || mode == WINDING; }

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) { return insert(Region(boxOf(left, top, right, bottom))); }

HRGN CreateRectRgnIndirect(const RECT* r) { return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : 0; }

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return insert(ellipticRegion(boxOf(left, top, right, bottom)));
}

HRGN CreateEllipticRgnIndirect(const RECT* r) { return r ? CreateEllipticRgn(r->left, r->top, r->right, r->bottom) : 0; }

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    return insert(roundRectRegion(boxOf(left, top, right, bottom), cornerWidth, cornerHeight));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    if (!points || count < 0 || !validFillMode(fillMode))
        return 0;
    return insert(polygonRegion(std::span(points, std::size_t(count)), FillMode(fillMode)));
}

HRGN CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fillMode)
{
    if (!points || !counts || polygons < 0 || !validFillMode(fillMode))
        return 0;
    std::size_t total = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 0)
            return 0;
        total += std::size_t(counts[i]);
    }
    return insert(polyPolygonRegion(std::span(points, total), std::span(counts, std::size_t(polygons)), FillMode(fillMode)));
}

void SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom)
{
    if (Region* r = regionOf(hrgn))
        r->setRect(boxOf(left, top, right, bottom));
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode)
{
    Region* d = regionOf(dest);
    const Region* a = regionOf(src1);
    const Region* b = mode == RGN_COPY ? a : regionOf(src2);
    if (!d || !a || !b || mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    return int(d->combine(*a, *b, CombineMode(mode)));
}

int OffsetRgn(HRGN hrgn, int dx, int dy)
{
    Region* r = regionOf(hrgn);
    return r ? int(r->offset(dx, dy)) : ERROR;
}

int GetRgnBox(HRGN hrgn, RECT* rect)
{
    const Region* r = regionOf(hrgn);
    if (!r || !rect)
        return ERROR;
    const Rect b = r->bounds();
    *rect = {b.left, b.top, b.right, b.bottom};
    return int(r->complexity());
}

BOOL PtInRegion(HRGN hrgn, int x, int y)
{
    const Region* r = regionOf(hrgn);
    return r && r->contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN hrgn, const RECT* rect)
{
    const Region* r = regionOf(hrgn);
    return r && rect && r->intersects(boxOf(rect->left, rect->top, rect->right, rect->bottom)) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    const Region* ra = regionOf(a);
    const Region* rb = regionOf(b);
    if (!ra || !rb)
        return ERROR;
    return *ra == *rb ? TRUE : FALSE;
}
