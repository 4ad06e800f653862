// Mapping modes, origins and extents.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"

#include <utility>

using namespace plt::gdi;

namespace {

// Reads and edits the Mapping kept in each DC's state, which the conversions at the end apply to
// arrays of points. Calls that change an origin or extent return the previous value packed into a
// DWORD, so they copy it before writing. Origins are stored directly, while modes and extents go
// through Mapping's own setters, which may refuse them. A failed call returns 0 or FALSE.
Mapping* mappingOf(HDC hdc)
{
    DeviceContext* dc = gdiState().dcs.get(hdc);
    return dc ? &dc->state().mapping : nullptr;
}

// Keeps the low 16 bits of each coordinate, x in the low word: (300, -1) packs to 0xFFFF012C.
DWORD pack(POINT p) { return MAKELONG(WORD(p.x), WORD(p.y)); }
DWORD pack(SIZE s) { return MAKELONG(WORD(s.cx), WORD(s.cy)); }

} // namespace

int SetMapMode(HDC hdc, int mode)
{
    GdiState& g = gdiState();
    Mapping* m = mappingOf(hdc);
    if (!m)
        return 0;
    const int old = m->mode;
    // Millimetres and pixels together give the display's resolution. They come from the display
    // even when the DC is a memory DC.
    const SIZE mm{g.display.deviceCaps(HORZSIZE), g.display.deviceCaps(VERTSIZE)};
    const SIZE px{g.display.deviceCaps(HORZRES), g.display.deviceCaps(VERTRES)};
    return m->setMode(mode, mm, px) ? old : 0;
}

int GetMapMode(HDC hdc)
{
    Mapping* m = mappingOf(hdc);
    return m ? m->mode : 0;
}

DWORD SetWindowOrg(HDC hdc, int x, int y)
{
    Mapping* m = mappingOf(hdc);
    return m ? pack(std::exchange(m->windowOrg, POINT{x, y})) : 0;
}

DWORD SetViewportOrg(HDC hdc, int x, int y)
{
    Mapping* m = mappingOf(hdc);
    return m ? pack(std::exchange(m->viewportOrg, POINT{x, y})) : 0;
}

DWORD SetWindowExt(HDC hdc, int x, int y)
{
    Mapping* m = mappingOf(hdc);
    if (!m)
        return 0;
    // Saved first because a successful setWindowExt replaces it. When the setter refuses, the
    // caller gets 0 instead of the old extent.
    const SIZE old = m->windowExt;
    return m->setWindowExt(x, y) ? pack(old) : 0;
}

DWORD SetViewportExt(HDC hdc, int x, int y)
{
    Mapping* m = mappingOf(hdc);
    if (!m)
        return 0;
    const SIZE old = m->viewportExt;
    return m->setViewportExt(x, y) ? pack(old) : 0;
}

DWORD GetWindowOrg(HDC hdc)
{
    Mapping* m = mappingOf(hdc);
    return m ? pack(m->windowOrg) : 0;
}

DWORD GetWindowExt(HDC hdc)
{
    Mapping* m = mappingOf(hdc);
    return m ? pack(m->windowExt) : 0;
}

DWORD GetViewportOrg(HDC hdc)
{
    Mapping* m = mappingOf(hdc);
    return m ? pack(m->viewportOrg) : 0;
}

DWORD GetViewportExt(HDC hdc)
{
    Mapping* m = mappingOf(hdc);
    return m ? pack(m->viewportExt) : 0;
}

DWORD OffsetWindowOrg(HDC hdc, int dx, int dy)
{
    Mapping* m = mappingOf(hdc);
    if (!m)
        return 0;
    const POINT old = m->windowOrg;
    // The shift is relative to the present origin, so repeated calls add up.
    m->windowOrg = {old.x + dx, old.y + dy};
    return pack(old);
}

DWORD OffsetViewportOrg(HDC hdc, int dx, int dy)
{
    Mapping* m = mappingOf(hdc);
    if (!m)
        return 0;
    const POINT old = m->viewportOrg;
    m->viewportOrg = {old.x + dx, old.y + dy};
    return pack(old);
}

DWORD ScaleWindowExt(HDC hdc, int xNum, int xDenom, int yNum, int yDenom)
{
    Mapping* m = mappingOf(hdc);
    // Zero denominators are turned away before the divisions below.
    if (!m || xDenom == 0 || yDenom == 0)
        return 0;
    const SIZE old = m->windowExt;
    // Multiplying before dividing keeps the fraction's precision: an extent of 100 scaled by 1/3
    // becomes 33, whereas 1/3 worked out first in integers would be 0.
    if (!m->setWindowExt(old.cx * xNum / xDenom, old.cy * yNum / yDenom))
        return 0;
    return pack(old);
}

DWORD ScaleViewportExt(HDC hdc, int xNum, int xDenom, int yNum, int yDenom)
{
    Mapping* m = mappingOf(hdc);
    if (!m || xDenom == 0 || yDenom == 0)
        return 0;
    const SIZE old = m->viewportExt;
    // The quotient is cut toward zero, so an extent of 7 scaled by 3/2 becomes 10.
    if (!m->setViewportExt(old.cx * xNum / xDenom, old.cy * yNum / yDenom))
        return 0;
    return pack(old);
}

BOOL LPtoDP(HDC hdc, POINT* points, int count)
{
    Mapping* m = mappingOf(hdc);
    if (!m || !points || count < 0)
        return FALSE;
    // Converts in place, overwriting the caller's points. A count of 0 changes nothing and still
    // succeeds.
    for (int i = 0; i < count; ++i)
        points[i] = {m->toDeviceX(points[i].x), m->toDeviceY(points[i].y)};
    return TRUE;
}

BOOL DPtoLP(HDC hdc, POINT* points, int count)
{
    Mapping* m = mappingOf(hdc);
    if (!m || !points || count < 0)
        return FALSE;
    // The inverse of LPtoDP, but in whole numbers: where several logical units share one pixel, a
    // round trip cannot bring back the exact point.
    for (int i = 0; i < count; ++i)
        points[i] = {m->toLogicalX(points[i].x), m->toLogicalY(points[i].y)};
    return TRUE;
}
