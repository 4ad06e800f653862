// The wipes, the explode and their stretched forms: five algorithms for eighteen effects.
//
// Drawing::Copy (effects 1 to 8 and 11): each frame copies the newly uncovered part of the
// picture with dwRop from the same place of the source; bTransparent is ignored, since
// transparency for these effects is the driver's work. Drawing::Stretch (effects 58 to 66):
// each frame scales the picture into the part uncovered so far, through StretchCopy (and
// hdcBuffer when it is not 0), or through TransparentStretch with hbmBackground and hbmMask
// when bTransparent is set.
//
// nDelay and wAbortKey belong to the pacing: the driver has handed them to BeginPacing.
#include "effects/EffectKit.h"
#include "effects/Families.h"

namespace effects {

namespace {

// The band of a wipe: the grain cut to the extent it crosses (half the extent for those that
// meet in the middle or start there), at least 1.
int wipeBand(int grain, int extent) { return atLeastOne(grain > extent ? extent : grain); }

// WipeDown and WipeRight. The band [c, c + s) is copied from the same place of the picture;
// once it would pass the far edge it is shortened and stays so.
WORD wipeForward(const EffectCall& c, Drawing drawing, bool rows)
{
    const Axis ax(rows, c);
    FrameDrawer draw(c, drawing);
    const bool stretch = drawing == Drawing::Stretch;
    const int end = ax.o() + ax.n();
    int s = wipeBand(c.nGrain, ax.n());
    const int frames = ax.n() / s + 1;
    int pos = ax.o();
    for (int i = 0; i < frames; ++i) {
        if (pos + s > end)
            s = end - pos;
        if (stretch)
            draw.scaleAll(ax.band(ax.o(), pos + s - ax.o()));
        else
            draw.copy(ax.band(pos, s));
        pos += s;
        if (engine::FrameStep())
            break;
    }
    return draw.result();
}

// WipeUp and WipeLeft: the mirror of wipeForward, from the far edge back to the origin.
WORD wipeBackward(const EffectCall& c, Drawing drawing, bool rows)
{
    const Axis ax(rows, c);
    FrameDrawer draw(c, drawing);
    const bool stretch = drawing == Drawing::Stretch;
    const int end = ax.o() + ax.n();
    int s = wipeBand(c.nGrain, ax.n());
    const int frames = ax.n() / s + 1;
    int pos = end - s;
    for (int i = 0; i < frames; ++i) {
        if (stretch)
            draw.scaleAll(ax.band(pos, end - pos));
        else
            draw.copy(ax.band(pos, s));
        if (pos - s < ax.o()) {
            s = pos - ax.o();
            pos = ax.o();
        } else {
            pos -= s;
        }
        if (engine::FrameStep())
            break;
    }
    return draw.result();
}

// The bands of WipeClose and CurtainClose: the top one from t and the bottom one from b, s
// lines each, close in by s lines a frame; when they would meet, the gap left is the last
// top band (met).
struct ClosingBands {
    int s;
    int t;
    int b;
    bool met = false;

    ClosingBands(int band, int origin, int end) : s(band), t(origin), b(end - band) {}
    void closeIn()
    {
        t += s;
        if (t + s > b - s) {
            s = b - t;
            met = true;
        } else {
            b -= s;
        }
    }
};

// WipeClose and CurtainClose. The top band t and the bottom band b close in on each other;
// when they meet, the gap left is drawn as one last top band and the routine ends without a
// further frame step.
WORD wipeClose(const EffectCall& c, Drawing drawing, bool rows)
{
    const Axis ax(rows, c);
    FrameDrawer draw(c, drawing);
    const bool stretch = drawing == Drawing::Stretch;
    const int half = ax.n() / 2;
    // Each half of the picture scales into its half of the target. An extent of 1 has no
    // half: its one line is scaled instead, else the picture would never be drawn at all.
    const int sourceHalf = atLeastOne(half);
    ClosingBands bands(wipeBand(c.nGrain, half), ax.o(), ax.o() + ax.n());
    for (;;) {
        if (stretch)
            draw.scale(ax.band(ax.o(), bands.t + bands.s - ax.o()), ax.sourceBand(ax.os(), sourceHalf));
        else
            draw.copy(ax.band(bands.t, bands.s));
        if (bands.met)
            break;
        if (stretch)
            draw.scale(ax.band(bands.b, ax.o() + ax.n() - bands.b), ax.sourceBand(ax.os() + half, sourceHalf));
        else
            draw.copy(ax.band(bands.b, bands.s));
        bands.closeIn();
        if (engine::FrameStep())
            break;
    }
    return draw.result();
}

// WipeOpen and CurtainOpen. The upper band [u, u + su) moves toward the origin and the lower
// band [l, l + sl) toward the far edge, each shortened when it would pass its edge.
WORD wipeOpen(const EffectCall& c, Drawing drawing, bool rows)
{
    const Axis ax(rows, c);
    FrameDrawer draw(c, drawing);
    const bool stretch = drawing == Drawing::Stretch;
    const int end = ax.o() + ax.n();
    const int half = ax.n() / 2;
    const int s = wipeBand(c.nGrain, half);
    const int frames = ax.n() / (2 * s) + 1;
    int su = s, sl = s;
    int l = ax.o() + half;
    int u = ax.o() + half - s;
    for (int i = 0; i < frames; ++i) {
        if (l + sl > end)
            sl = end - l;
        if (stretch) {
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

// The seed rectangle lies past the right or bottom edge of targets narrower than 3 units;
// the drawer's cut to the target keeps it off the rest of the screen.
WORD explode(const EffectCall& c, Drawing drawing)
{
    FrameDrawer draw(c, drawing);
    const bool stretch = drawing == Drawing::Stretch;
    const int x = c.xDest, y = c.yDest, w = c.cxDest, h = c.cyDest;
    const int g = atLeastOne(std::min(int(c.nGrain), std::min(w, h) / 4));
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

    if (stretch)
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
        if (stretch)
            draw.scaleAll(Rect{now.l, now.t, now.r - now.l + 1, now.b - now.t + 1});
        else
            drawRing(draw, now, before);
        before = now;
        if (engine::FrameStep())
            return draw.result();
    }

    if (stretch)
        draw.scaleAll(Rect{x, y, w, h});
    else
        drawRing(draw, Edges{x, y, r0, b0}, before);
    return draw.result();
}

// ---- step models: the frame steps of each algorithm, as the routines count them ----------

std::int64_t wipeOneWaySteps(int grain, int extent) { return extent < 1 ? 0 : extent / wipeBand(grain, extent) + 1; }

std::int64_t wipeCloseSteps(int grain, int extent)
{
    if (extent < 1)
        return 0;
    ClosingBands bands(wipeBand(grain, extent / 2), 0, extent);
    std::int64_t steps = 0;
    for (; !bands.met; ++steps)
        bands.closeIn();
    return steps;
}

std::int64_t wipeOpenSteps(int grain, int extent)
{
    if (extent < 1)
        return 0;
    return extent / (2 * wipeBand(grain, extent / 2)) + 1;
}

// The seed, and one frame for each of the n growths of the rectangle.
std::int64_t explodeSteps(int grain, int, int w, int h)
{
    if (w < 1 || h < 1)
        return 0;
    const int g = atLeastOne(std::min(grain, std::min(w, h) / 4));
    int px = g, py = g;
    if (g > 1) {
        if (h / w >= 2)
            px = atLeastOne(g * w / h);
        else
            py = atLeastOne(g * h / w);
    }
    const int nx = (w / 2) / px + 1;
    const int ny = (h / 2) / py + 1;
    const int n = std::max(nx, ny);
    std::int64_t steps = 1;
    for (int i = 0, ex = 0, ey = 0; i <= n; ++i) {
        ex += nx;
        ey += ny;
        const bool moved = ex > n || ey > n;
        if (ex > n)
            ex -= n;
        if (ey > n)
            ey -= n;
        steps += moved;
    }
    return steps;
}

constexpr engine::StepModel kDownUp{
    [](int g, int, int, int cy) { return wipeOneWaySteps(g, cy); }, engine::StepKnobs::Grain};
constexpr engine::StepModel kRightLeft{
    [](int g, int, int cx, int) { return wipeOneWaySteps(g, cx); }, engine::StepKnobs::Grain};
constexpr engine::StepModel kCloseRows{
    [](int g, int, int, int cy) { return wipeCloseSteps(g, cy); }, engine::StepKnobs::Grain};
constexpr engine::StepModel kCloseColumns{
    [](int g, int, int cx, int) { return wipeCloseSteps(g, cx); }, engine::StepKnobs::Grain};
constexpr engine::StepModel kOpenRows{
    [](int g, int, int, int cy) { return wipeOpenSteps(g, cy); }, engine::StepKnobs::Grain};
constexpr engine::StepModel kOpenColumns{
    [](int g, int, int cx, int) { return wipeOpenSteps(g, cx); }, engine::StepKnobs::Grain};
constexpr engine::StepModel kExplode{explodeSteps, engine::StepKnobs::Grain};

constexpr bool kRows = true;
constexpr bool kColumns = false;
constexpr Drawing kPlain = Drawing::Copy;
constexpr Drawing kStretch = Drawing::Stretch;

using Call = const EffectCall&;
constexpr RegisteredEffect kWipes[] = {
    {1, CallingShape::Wipe, [](Call c) { return wipeForward(c, kPlain, kRows); }, kDownUp},      // WipeDown
    {2, CallingShape::Wipe, [](Call c) { return wipeBackward(c, kPlain, kRows); }, kDownUp},     // WipeUp
    {3, CallingShape::Wipe, [](Call c) { return wipeForward(c, kPlain, kColumns); }, kRightLeft},   // WipeRight
    {4, CallingShape::Wipe, [](Call c) { return wipeBackward(c, kPlain, kColumns); }, kRightLeft},  // WipeLeft
    {5, CallingShape::Wipe, [](Call c) { return wipeClose(c, kPlain, kRows); }, kCloseRows},        // WipeClose
    {6, CallingShape::Wipe, [](Call c) { return wipeOpen(c, kPlain, kRows); }, kOpenRows},         // WipeOpen
    {7, CallingShape::Wipe, [](Call c) { return wipeClose(c, kPlain, kColumns); }, kCloseColumns},     // CurtainClose
    {8, CallingShape::Wipe, [](Call c) { return wipeOpen(c, kPlain, kColumns); }, kOpenColumns},      // CurtainOpen
    {11, CallingShape::Wipe, [](Call c) { return explode(c, kPlain); }, kExplode},                // Explode
    {58, CallingShape::Wipe, [](Call c) { return explode(c, kStretch); }, kExplode},
    {59, CallingShape::Wipe, [](Call c) { return wipeForward(c, kStretch, kRows); }, kDownUp},
    {60, CallingShape::Wipe, [](Call c) { return wipeBackward(c, kStretch, kRows); }, kDownUp},
    {61, CallingShape::Wipe, [](Call c) { return wipeForward(c, kStretch, kColumns); }, kRightLeft},
    {62, CallingShape::Wipe, [](Call c) { return wipeBackward(c, kStretch, kColumns); }, kRightLeft},
    {63, CallingShape::Wipe, [](Call c) { return wipeClose(c, kStretch, kRows); }, kCloseRows},
    {64, CallingShape::Wipe, [](Call c) { return wipeOpen(c, kStretch, kRows); }, kOpenRows},
    {65, CallingShape::Wipe, [](Call c) { return wipeOpen(c, kStretch, kColumns); }, kOpenColumns},
    {66, CallingShape::Wipe, [](Call c) { return wipeClose(c, kStretch, kColumns); }, kCloseColumns},
};

} // namespace

std::span<const RegisteredEffect> WipeFamily() { return kWipes; }

} // namespace effects
