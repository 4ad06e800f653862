// BitBlt, PatBlt and StretchBlt: logical coordinates in, device rectangles to the engine.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/gdi/blit/Blit.h"
#include "platform/gdi/blit/Rop3.h"
#include "platform/gdi/region/CoordinateLimit.h"

using namespace plt::gdi;

namespace {

// Coordinates far beyond any surface are held to a range in which sums of a corner, an
// extent and an origin cannot overflow.
template <class... T>
void clampAll(T&... v)
{
    ((v = clampCoord(v)), ...);
}

// The device span of the logical span from `origin` over `extent` units: its first pixel
// and its signed extent in pixels (negative where the axis runs backwards).
Span xSpan(const DeviceContext& dc, int origin, int extent)
{
    const int d0 = dc.toDeviceX(origin);
    return {d0, dc.toDeviceX(origin + extent) - d0};
}

Span ySpan(const DeviceContext& dc, int origin, int extent)
{
    const int d0 = dc.toDeviceY(origin);
    return {d0, dc.toDeviceY(origin + extent) - d0};
}

// The first pixel of a span counted forwards (a negative extent counts back from its
// origin, origin included).
int low(Span s) { return s.extent < 0 ? s.origin + s.extent + 1 : s.origin; }
int length(Span s) { return s.extent < 0 ? -s.extent : s.extent; }

// Device spans of equal extents are a plain blit; any other pair is scaled.
BOOL blitSpans(const GdiState& g, DeviceContext& dst, Span dx, Span dy, const DeviceContext* src, Span sx, Span sy,
    std::uint8_t rop3)
{
    if (dx.extent == 0 || dy.extent == 0)
        return TRUE;
    if (!src || (dx.extent == sx.extent && dy.extent == sy.extent)) {
        const Rect rect = Rect::fromExtent(low(dx), low(dy), length(dx), length(dy));
        return bitBltDevice(g, dst, rect, src, low(sx), low(sy), rop3) ? TRUE : FALSE;
    }
    return stretchBltDevice(g, dst, dx, dy, *src, sx, sy, rop3, dst.state().stretchMode) ? TRUE : FALSE;
}

} // namespace

BOOL BitBlt(HDC hdcDest, int x, int y, int cx, int cy, HDC hdcSrc, int xs, int ys, DWORD rop)
{
    const GdiState& g = gdiState();
    DeviceContext* dst = g.dcs.get(hdcDest);
    if (!dst)
        return FALSE;
    clampAll(x, y, cx, cy, xs, ys);
    const std::uint8_t rop3 = rop3Of(rop);
    const DeviceContext* src = nullptr;
    Span sx, sy;
    if (ropUsesSource(rop3)) {
        src = g.dcs.get(hdcSrc);
        if (!src)
            return FALSE;
        sx = xSpan(*src, xs, cx);
        sy = ySpan(*src, ys, cy);
    }
    return blitSpans(g, *dst, xSpan(*dst, x, cx), ySpan(*dst, y, cy), src, sx, sy, rop3);
}

BOOL PatBlt(HDC hdc, int x, int y, int cx, int cy, DWORD rop)
{
    const std::uint8_t rop3 = rop3Of(rop);
    if (ropUsesSource(rop3))
        return FALSE;
    return BitBlt(hdc, x, y, cx, cy, 0, 0, 0, rop);
}

BOOL StretchBlt(HDC hdcDest, int x, int y, int cx, int cy, HDC hdcSrc, int xs, int ys, int cxs, int cys, DWORD rop)
{
    const GdiState& g = gdiState();
    DeviceContext* dst = g.dcs.get(hdcDest);
    if (!dst)
        return FALSE;
    const std::uint8_t rop3 = rop3Of(rop);
    if (!ropUsesSource(rop3))
        return PatBlt(hdcDest, x, y, cx, cy, rop);
    const DeviceContext* src = g.dcs.get(hdcSrc);
    if (!src)
        return FALSE;
    clampAll(x, y, cx, cy, xs, ys, cxs, cys);
    if (cxs == 0 || cys == 0)
        return TRUE;
    return blitSpans(g, *dst, xSpan(*dst, x, cx), ySpan(*dst, y, cy), src, xSpan(*src, xs, cxs), ySpan(*src, ys, cys), rop3);
}
