// BitBlt, BitBltPixels, PatBlt, StretchBlt and BlendBlt: logical coordinates in, device
// rectangles to the engine.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/gdi/blit/Blend.h"
#include "platform/gdi/blit/Blit.h"
#include "platform/gdi/blit/Rop3.h"
#include "platform/gdi/region/CoordinateLimit.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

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

// What a text-mode mapping adds to a logical point to make it a device point.
struct Offset {
    std::int64_t x, y;
};
Offset textModeOffset(const Mapping& m)
{
    return {std::int64_t(m.viewportOrg.x) - m.windowOrg.x, std::int64_t(m.viewportOrg.y) - m.windowOrg.y};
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

BOOL BitBltPixels(HDC hdcDest, int x, int y, HDC hdcSrc, int xs, int ys, const POINT* points, int count, DWORD rop)
{
    if (count <= 0 || !points)
        return count == 0 ? TRUE : FALSE;
    const std::span<const POINT> all(points, std::size_t(count));
    const auto oneByOne = [&](const POINT& p) {
        return BitBlt(hdcDest, clampCoord(std::int64_t(x) + p.x), clampCoord(std::int64_t(y) + p.y), 1, 1, hdcSrc,
            clampCoord(std::int64_t(xs) + p.x), clampCoord(std::int64_t(ys) + p.y), rop);
    };
    const GdiState& g = gdiState();
    DeviceContext* dst = g.dcs.get(hdcDest);
    const DeviceContext* src = g.dcs.get(hdcSrc);
    // The quick way takes a plain copy without scaling onto one clip rectangle (the common
    // case); a point it cannot place goes the way of BitBlt.
    if (!dst || !src || !isPlainCopy(*dst, *src, rop3Of(rop)) || !dst->state().mapping.isIdentityScale()
        || !src->state().mapping.isIdentityScale() || dst->clipRects().size() != 1) {
        BOOL result = TRUE;
        for (const POINT& p : all)
            result = oneByOne(p);
        return result;
    }
    Surface& to = dst->target();
    const Surface& from = src->target();
    const Rect clip = dst->clipRects().front();
    const Rect sourceBounds = from.bounds();
    const std::size_t bpp = std::size_t(bytesPerPixel(to.format()));
    const Offset to0 = textModeOffset(dst->state().mapping), from0 = textModeOffset(src->state().mapping);
    // The pixel addresses of point p, when both pixels are there to copy; the logical point is
    // held to range as BitBlt holds it.
    const auto place = [&](const POINT& p, std::uint8_t*& d, const std::uint8_t*& s) {
        const std::int64_t dx = clampCoord(std::int64_t(x) + p.x) + to0.x;
        const std::int64_t dy = clampCoord(std::int64_t(y) + p.y) + to0.y;
        const std::int64_t sx = clampCoord(std::int64_t(xs) + p.x) + from0.x;
        const std::int64_t sy = clampCoord(std::int64_t(ys) + p.y) + from0.y;
        if (dx < clip.left || dx >= clip.right || dy < clip.top || dy >= clip.bottom || sx < sourceBounds.left
            || sx >= sourceBounds.right || sy < sourceBounds.top || sy >= sourceBounds.bottom)
            return false;
        d = to.row(int(dy)) + std::size_t(dx) * bpp;
        s = from.row(int(sy)) + std::size_t(sx) * bpp;
        to.drawn(Rect{int(dx), int(dy), int(dx) + 1, int(dy) + 1});
        return true;
    };
    // The pixels of a chunk are all asked for before any is copied, so that their misses
    // overlap; a point that cannot be placed keeps its turn in the order.
    constexpr std::size_t kChunk = 32;
    std::array<std::uint8_t*, kChunk> targets;
    std::array<const std::uint8_t*, kChunk> sources;
    BOOL result = TRUE;
    for (std::size_t first = 0; first < all.size(); first += kChunk) {
        const std::span<const POINT> chunk = all.subspan(first, std::min(kChunk, all.size() - first));
        for (std::size_t k = 0; k < chunk.size(); ++k) {
            if (!place(chunk[k], targets[k], sources[k])) {
                targets[k] = nullptr;
                continue;
            }
            __builtin_prefetch(sources[k]);
            __builtin_prefetch(targets[k], 1);
        }
        for (std::size_t k = 0; k < chunk.size(); ++k) {
            if (!targets[k]) {
                result = oneByOne(chunk[k]);
                continue;
            }
            if (bpp == 4)
                std::memcpy(targets[k], sources[k], 4);
            else
                *targets[k] = *sources[k];
            result = TRUE;
        }
    }
    return result;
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

BOOL BlendBlt(HDC hdcDest, int x, int y, int cx, int cy, HDC hdcFrom, int xFrom, int yFrom, HDC hdcTo, int xTo, int yTo,
    int nStep, int nSteps)
{
    const GdiState& g = gdiState();
    DeviceContext* dst = g.dcs.get(hdcDest);
    const DeviceContext* from = g.dcs.get(hdcFrom);
    const DeviceContext* to = g.dcs.get(hdcTo);
    if (!dst || !from || !to || nSteps < 1 || nSteps > kMaxBlendSteps || nStep < 0 || nStep > nSteps)
        return FALSE;
    clampAll(x, y, cx, cy, xFrom, yFrom, xTo, yTo);
    const Span dx = xSpan(*dst, x, cx), dy = ySpan(*dst, y, cy);
    const Span ax = xSpan(*from, xFrom, cx), ay = ySpan(*from, yFrom, cy);
    const Span bx = xSpan(*to, xTo, cx), by = ySpan(*to, yTo, cy);
    if (ax.extent != dx.extent || ay.extent != dy.extent || bx.extent != dx.extent || by.extent != dy.extent)
        return FALSE;
    if (dx.extent == 0 || dy.extent == 0)
        return TRUE;
    const Rect rect = Rect::fromExtent(low(dx), low(dy), length(dx), length(dy));
    return blendDevice(*dst, rect, *from, low(ax), low(ay), *to, low(bx), low(by), BlendWeights::of(nStep, nSteps))
        ? TRUE
        : FALSE;
}
