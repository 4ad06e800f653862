#include "effects/WipeEffects.h"

#include "engine/CanvasHelpers.h"
#include "engine/Pacing.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>

namespace effects {

namespace {

struct Rect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

// The arguments of one call, gathered so the routines can share their drawing.
struct Args {
    HDC hdcDest;
    int x, y, w, h;
    HDC hdcSrc;
    int xs, ys;
    DWORD dwRop;
    int nGrain;
    bool stretch;
    bool transparent;
    HBITMAP hbmBackground;
    HBITMAP hbmMask;
    HDC hdcBuffer;
};

// Draws the frame rectangles of one call in the way chosen at its start, and keeps the
// result of the last drawing call. Owns the target's stretch mode while a stretched
// routine runs.
//
// Every rectangle is cut to the target rectangle before it is drawn, and an empty one makes
// no call. For targets at least 3 units wide and high the routines' rectangles already lie
// inside, so the cut changes nothing there; it keeps the explode's seed, which for narrower
// targets lies past the right or bottom edge, off the rest of the screen.
class FrameDrawer {
public:
    explicit FrameDrawer(const Args& a) : a_(a)
    {
        if (a_.stretch)
            oldStretchMode_ = SetStretchBltMode(a_.hdcDest, COLORONCOLOR);
    }
    ~FrameDrawer()
    {
        if (a_.stretch)
            SetStretchBltMode(a_.hdcDest, oldStretchMode_);
    }
    FrameDrawer(const FrameDrawer&) = delete;
    FrameDrawer& operator=(const FrameDrawer&) = delete;

    // The part f of the target from the same place of the picture.
    void copy(Rect f)
    {
        if (!clip(f))
            return;
        result_ = BitBlt(a_.hdcDest, f.x, f.y, f.cx, f.cy, a_.hdcSrc, a_.xs + f.x - a_.x, a_.ys + f.y - a_.y, a_.dwRop);
    }

    // The source rectangle s scaled into the part f of the target.
    void scale(Rect f, Rect s)
    {
        if (!clip(f) || s.cx <= 0 || s.cy <= 0)
            return;
        if (a_.transparent)
            result_ = engine::TransparentStretch(a_.hdcDest, f.x, f.y, f.cx, f.cy, a_.hdcSrc, s.x, s.y, s.cx, s.cy,
                a_.dwRop, a_.x, a_.y, a_.xs, a_.ys, a_.hbmBackground, a_.hbmMask);
        else
            result_ = engine::StretchCopy(a_.hdcDest, f.x, f.y, f.cx, f.cy, a_.hdcSrc, s.x, s.y, s.cx, s.cy, a_.dwRop,
                a_.hdcBuffer);
    }

    // The whole picture scaled into f.
    void scaleAll(Rect f) { scale(f, Rect{a_.xs, a_.ys, a_.w, a_.h}); }

    WORD result() const { return WORD(result_); }

private:
    bool clip(Rect& f) const
    {
        const int left = std::max(f.x, a_.x);
        const int top = std::max(f.y, a_.y);
        const int right = std::min(f.x + f.cx, a_.x + a_.w);
        const int bottom = std::min(f.y + f.cy, a_.y + a_.h);
        if (right <= left || bottom <= top)
            return false;
        f = Rect{left, top, right - left, bottom - top};
        return true;
    }

    const Args& a_;
    int oldStretchMode_ = 0;
    // A routine that draws nothing has not failed.
    BOOL result_ = TRUE;
};

// One of the two axes, so that each wipe is written once for rows and serves columns too.
// Along the axis: origin o and extent n of the target, origin os of the source.
struct Axis {
    bool rows;
    const Args& a;

    int o() const { return rows ? a.y : a.x; }
    int n() const { return rows ? a.h : a.w; }
    int os() const { return rows ? a.ys : a.xs; }
    // The band [pos, pos + size) across the whole target.
    Rect band(int pos, int size) const { return rows ? Rect{a.x, pos, a.w, size} : Rect{pos, a.y, size, a.h}; }
    // The band [pos, pos + size) across the whole source.
    Rect sourceBand(int pos, int size) const
    {
        return rows ? Rect{a.xs, pos, a.w, size} : Rect{pos, a.ys, size, a.h};
    }
};

int atLeastOne(int v) { return v < 1 ? 1 : v; }

// WipeDown and WipeRight. The band [c, c + s) is copied from the same place of the picture;
// once it would pass the far edge it is shortened and stays so.
WORD wipeForward(const Args& a, bool rows)
{
    const Axis ax{rows, a};
    FrameDrawer draw(a);
    const int end = ax.o() + ax.n();
    int s = atLeastOne(a.nGrain > ax.n() ? ax.n() : a.nGrain);
    const int frames = ax.n() / s + 1;
    int c = ax.o();
    for (int i = 0; i < frames; ++i) {
        if (c + s > end)
            s = end - c;
        if (a.stretch)
            draw.scaleAll(ax.band(ax.o(), c + s - ax.o()));
        else
            draw.copy(ax.band(c, s));
        c += s;
        if (engine::FrameStep())
            break;
    }
    return draw.result();
}

// WipeUp and WipeLeft: the mirror of wipeForward, from the far edge back to the origin.
WORD wipeBackward(const Args& a, bool rows)
{
    const Axis ax{rows, a};
    FrameDrawer draw(a);
    const int end = ax.o() + ax.n();
    int s = atLeastOne(a.nGrain > ax.n() ? ax.n() : a.nGrain);
    const int frames = ax.n() / s + 1;
    int c = end - s;
    for (int i = 0; i < frames; ++i) {
        if (a.stretch)
            draw.scaleAll(ax.band(c, end - c));
        else
            draw.copy(ax.band(c, s));
        if (c - s < ax.o()) {
            s = c - ax.o();
            c = ax.o();
        } else {
            c -= s;
        }
        if (engine::FrameStep())
            break;
    }
    return draw.result();
}

// WipeClose and CurtainClose. The top band t and the bottom band b close in on each other;
// when they meet, the gap left is drawn as one last top band and the routine ends without a
// further frame step.
WORD wipeClose(const Args& a, bool rows)
{
    const Axis ax{rows, a};
    FrameDrawer draw(a);
    const int half = ax.n() / 2;
    int s = atLeastOne(half < a.nGrain ? half : a.nGrain);
    int t = ax.o();
    int b = ax.o() + ax.n() - s;
    bool met = false;
    for (;;) {
        if (a.stretch)
            draw.scale(ax.band(ax.o(), t + s - ax.o()), ax.sourceBand(ax.os(), half));
        else
            draw.copy(ax.band(t, s));
        if (met)
            break;
        if (a.stretch)
            draw.scale(ax.band(b, ax.o() + ax.n() - b), ax.sourceBand(ax.os() + half, half));
        else
            draw.copy(ax.band(b, s));
        t += s;
        if (t + s > b - s) {
            s = b - t;
            met = true;
        } else {
            b -= s;
        }
        if (engine::FrameStep())
            break;
    }
    return draw.result();
}

// WipeOpen and CurtainOpen. The upper band [u, u + su) moves toward the origin and the lower
// band [l, l + sl) toward the far edge, each shortened when it would pass its edge.
WORD wipeOpen(const Args& a, bool rows)
{
    const Axis ax{rows, a};
    FrameDrawer draw(a);
    const int end = ax.o() + ax.n();
    const int half = ax.n() / 2;
    const int s = atLeastOne(half < a.nGrain ? half : a.nGrain);
    const int frames = ax.n() / (2 * s) + 1;
    int su = s, sl = s;
    int l = ax.o() + half;
    int u = ax.o() + half - s;
    for (int i = 0; i < frames; ++i) {
        if (l + sl > end)
            sl = end - l;
        if (a.stretch) {
            draw.scaleAll(ax.band(u, l + sl - u));
        } else {
            draw.copy(ax.band(u, su));
            draw.copy(ax.band(l, sl));
        }
        if (u - su < ax.o()) {
            su = u - ax.o();
            u = ax.o();
        } else {
            u -= su;
        }
        l += sl;
        if (engine::FrameStep())
            break;
    }
    return draw.result();
}

// The part of the ring between the rectangle now covered and the one drawn before, as four
// bands that overlap the earlier rectangle by one row or column. Edges are inclusive.
struct Edges {
    int l, t, r, b;
};

void drawRing(FrameDrawer& draw, Edges now, Edges before)
{
    draw.copy(Rect{now.l, now.t, now.r - now.l + 1, before.t - now.t + 1});
    draw.copy(Rect{now.l, before.b, now.r - now.l + 1, now.b - before.b + 1});
    draw.copy(Rect{now.l, before.t, before.l - now.l + 1, before.b - before.t + 1});
    draw.copy(Rect{before.r, before.t, now.r - before.r + 1, before.b - before.t + 1});
}

WORD explode(const Args& a)
{
    FrameDrawer draw(a);
    const int x = a.x, y = a.y, w = a.w, h = a.h;
    const int g = atLeastOne(std::min(a.nGrain, std::min(w, h) / 4));
    int px = g, py = g;
    if (g > 1) {
        if (h / w >= 2)
            px = atLeastOne(g * w / h);
        else
            py = atLeastOne(g * h / w);
    }
    const int r0 = x + w - 1;
    const int b0 = y + h - 1;
    const int cx = x + px * ((w / 2) / px + 1);
    const int cy = y + py * ((h / 2) / py + 1);
    const int nx = (cx - x) / px;
    const int ny = (cy - y) / py;
    const int n = std::max(nx, ny);

    if (a.stretch)
        draw.scaleAll(Rect{cx, cy, px, py});
    else
        draw.copy(Rect{cx, cy, px, py});
    if (engine::FrameStep())
        return draw.result();

    // The growing rectangle starts as the seed corner; the error terms spread nx (ny) moves of
    // the left and right (top and bottom) edges evenly over the n + 1 passes.
    Edges now{cx, cy, cx, cy};
    Edges before{cx, cy, cx + px - 1, cy + py - 1};
    int ex = 0, ey = 0;
    for (int i = 0; i <= n; ++i) {
        ex += nx;
        ey += ny;
        bool moved = false;
        if (ex > n) {
            ex -= n;
            now.l -= px;
            now.r += px;
            moved = true;
        }
        if (ey > n) {
            ey -= n;
            now.t -= py;
            now.b += py;
            moved = true;
        }
        if (!moved)
            continue;
        now.r = std::min(now.r, r0);
        now.b = std::min(now.b, b0);
        if (a.stretch)
            draw.scaleAll(Rect{now.l, now.t, now.r - now.l + 1, now.b - now.t + 1});
        else
            drawRing(draw, now, before);
        before = now;
        if (engine::FrameStep())
            return draw.result();
    }

    if (a.stretch)
        draw.scaleAll(Rect{x, y, w, h});
    else
        drawRing(draw, Edges{x, y, r0, b0}, before);
    return draw.result();
}

Args gather(HDC hdcDest, int xDest, int yDest, int cxDest, int cyDest, HDC hdcSrc, int xSrc, int ySrc, DWORD dwRop,
    int nGrain, int bStretch, int bTransparent, HBITMAP hbmBackground, HBITMAP hbmMask, HDC hdcBuffer)
{
    // bTransparent matters only when stretching: the plain effects leave transparency to the driver.
    return Args{hdcDest, xDest, yDest, cxDest, cyDest, hdcSrc, xSrc, ySrc, dwRop, nGrain, bStretch != 0,
        bStretch != 0 && bTransparent != 0, hbmBackground, hbmMask, hdcBuffer};
}

} // namespace

// nDelay and wAbortKey belong to the pacing: the driver has handed them to BeginPacing.

WORD WipeDown(HDC hdcDest, int xDest, int yDest, int cxDest, int cyDest, HDC hdcSrc, int xSrc, int ySrc,
    DWORD dwRop, int /*nDelay*/, WORD /*wAbortKey*/, int nGrain, int bStretch, int bTransparent,
    HBITMAP hbmBackground, HBITMAP hbmMask, HDC hdcBuffer)
{
    return wipeForward(gather(hdcDest, xDest, yDest, cxDest, cyDest, hdcSrc, xSrc, ySrc, dwRop, nGrain, bStretch,
        bTransparent, hbmBackground, hbmMask, hdcBuffer), true);
}

WORD WipeUp(HDC hdcDest, int xDest, int yDest, int cxDest, int cyDest, HDC hdcSrc, int xSrc, int ySrc,
    DWORD dwRop, int /*nDelay*/, WORD /*wAbortKey*/, int nGrain, int bStretch, int bTransparent,
    HBITMAP hbmBackground, HBITMAP hbmMask, HDC hdcBuffer)
{
    return wipeBackward(gather(hdcDest, xDest, yDest, cxDest, cyDest, hdcSrc, xSrc, ySrc, dwRop, nGrain, bStretch,
        bTransparent, hbmBackground, hbmMask, hdcBuffer), true);
}

WORD WipeRight(HDC hdcDest, int xDest, int yDest, int cxDest, int cyDest, HDC hdcSrc, int xSrc, int ySrc,
    DWORD dwRop, int /*nDelay*/, WORD /*wAbortKey*/, int nGrain, int bStretch, int bTransparent,
    HBITMAP hbmBackground, HBITMAP hbmMask, HDC hdcBuffer)
{
    return wipeForward(gather(hdcDest, xDest, yDest, cxDest, cyDest, hdcSrc, xSrc, ySrc, dwRop, nGrain, bStretch,
        bTransparent, hbmBackground, hbmMask, hdcBuffer), false);
}

WORD WipeLeft(HDC hdcDest, int xDest, int yDest, int cxDest, int cyDest, HDC hdcSrc, int xSrc, int ySrc,
    DWORD dwRop, int /*nDelay*/, WORD /*wAbortKey*/, int nGrain, int bStretch, int bTransparent,
    HBITMAP hbmBackground, HBITMAP hbmMask, HDC hdcBuffer)
{
    return wipeBackward(gather(hdcDest, xDest, yDest, cxDest, cyDest, hdcSrc, xSrc, ySrc, dwRop, nGrain, bStretch,
        bTransparent, hbmBackground, hbmMask, hdcBuffer), false);
}

WORD WipeClose(HDC hdcDest, int xDest, int yDest, int cxDest, int cyDest, HDC hdcSrc, int xSrc, int ySrc,
    DWORD dwRop, int /*nDelay*/, WORD /*wAbortKey*/, int nGrain, int bStretch, int bTransparent,
    HBITMAP hbmBackground, HBITMAP hbmMask, HDC hdcBuffer)
{
    return wipeClose(gather(hdcDest, xDest, yDest, cxDest, cyDest, hdcSrc, xSrc, ySrc, dwRop, nGrain, bStretch,
        bTransparent, hbmBackground, hbmMask, hdcBuffer), true);
}

WORD WipeOpen(HDC hdcDest, int xDest, int yDest, int cxDest, int cyDest, HDC hdcSrc, int xSrc, int ySrc,
    DWORD dwRop, int /*nDelay*/, WORD /*wAbortKey*/, int nGrain, int bStretch, int bTransparent,
    HBITMAP hbmBackground, HBITMAP hbmMask, HDC hdcBuffer)
{
    return wipeOpen(gather(hdcDest, xDest, yDest, cxDest, cyDest, hdcSrc, xSrc, ySrc, dwRop, nGrain, bStretch,
        bTransparent, hbmBackground, hbmMask, hdcBuffer), true);
}

WORD CurtainClose(HDC hdcDest, int xDest, int yDest, int cxDest, int cyDest, HDC hdcSrc, int xSrc, int ySrc,
    DWORD dwRop, int /*nDelay*/, WORD /*wAbortKey*/, int nGrain, int bStretch, int bTransparent,
    HBITMAP hbmBackground, HBITMAP hbmMask, HDC hdcBuffer)
{
    return wipeClose(gather(hdcDest, xDest, yDest, cxDest, cyDest, hdcSrc, xSrc, ySrc, dwRop, nGrain, bStretch,
        bTransparent, hbmBackground, hbmMask, hdcBuffer), false);
}

WORD CurtainOpen(HDC hdcDest, int xDest, int yDest, int cxDest, int cyDest, HDC hdcSrc, int xSrc, int ySrc,
    DWORD dwRop, int /*nDelay*/, WORD /*wAbortKey*/, int nGrain, int bStretch, int bTransparent,
    HBITMAP hbmBackground, HBITMAP hbmMask, HDC hdcBuffer)
{
    return wipeOpen(gather(hdcDest, xDest, yDest, cxDest, cyDest, hdcSrc, xSrc, ySrc, dwRop, nGrain, bStretch,
        bTransparent, hbmBackground, hbmMask, hdcBuffer), false);
}

WORD Explode(HDC hdcDest, int xDest, int yDest, int cxDest, int cyDest, HDC hdcSrc, int xSrc, int ySrc,
    DWORD dwRop, int /*nDelay*/, WORD /*wAbortKey*/, int nGrain, int bStretch, int bTransparent,
    HBITMAP hbmBackground, HBITMAP hbmMask, HDC hdcBuffer)
{
    return explode(gather(hdcDest, xDest, yDest, cxDest, cyDest, hdcSrc, xSrc, ySrc, dwRop, nGrain, bStretch,
        bTransparent, hbmBackground, hbmMask, hdcBuffer));
}

} // namespace effects
