// The growing lines and the corner stretches: two algorithms for eight effects.
//
// GrowingLines (effects 100 to 103) is written once for rows and serves columns through Axis.
// Every line is a plain copy with dwRop from the same place of the picture (Drawing::Copy);
// transparency for these effects is the driver's work. CornerStretch (effects 104 to 107)
// scales the whole picture into a rectangle that grows out of one corner (Drawing::Stretch:
// StretchCopy, through hdcBuffer when it is not 0, or TransparentStretch with hbmBackground
// and hbmMask when bTransparent is set).
//
// No final full copy is made: the last frame completes the picture. A routine that draws
// nothing returns 1. nDelay and wAbortKey belong to the pacing: the driver has handed them
// to BeginPacing.
#include "effects/EffectKit.h"
#include "effects/Families.h"

namespace effects {

namespace {

// The comb of the growing lines: sp + 1 lines of th lines each, sp apart.
struct Comb {
    int sp;
    int th;
};

// The spacing is at most a quarter of the extent and never below 2; the line thickness is
// at most the spacing and never below 1. The comb advances by sp + th per frame, so each
// line of the comb moves on by th within its cell of the spacing grid: the th-thick lines
// tile every cell, and the comb (sp cells long) has swept every cell by the time it has
// left the target.
Comb combFor(const EffectCall& c, const Axis& ax)
{
    const int sp = std::max(std::min(int(c.nGrain), ax.n() / 4), 2);
    const int th = std::max(std::min(int(c.nSubGrain), sp), 1);
    return Comb{sp, th};
}

// GrowingLines down (100) and right (102): the comb starts sp * sp before the origin and
// moves toward the far edge.
WORD growForward(const EffectCall& c, bool rows)
{
    const Axis ax(rows, c);
    FrameDrawer draw(c, Drawing::Copy);
    if (draw.target().empty())
        return draw.result();
    const auto [sp, th] = combFor(c, ax);
    const int end = ax.end();
    for (int p = ax.o() - sp * sp; p < end; p += sp + th) {
        for (int j = 0; j <= sp; ++j) {
            const int t = p + j * sp;
            if (t >= ax.o() && t < end)
                draw.copy(ax.band(t, std::min(th, end - t)));
        }
        if (engine::FrameStep())
            break;
    }
    return draw.result();
}

// GrowingLines up (101) and left (103): the comb starts sp * sp beyond the far edge and moves
// back to the origin; a line that reaches over the origin is cut there.
WORD growBackward(const EffectCall& c, bool rows)
{
    const Axis ax(rows, c);
    FrameDrawer draw(c, Drawing::Copy);
    if (draw.target().empty())
        return draw.result();
    const auto [sp, th] = combFor(c, ax);
    const int o = ax.o();
    const int end = ax.end();
    for (int p = end + sp * sp; p >= o; p -= sp + th) {
        for (int j = 0; j <= sp; ++j) {
            const int t = p - j * sp;
            if (t + th >= o && t < end) {
                const int size = std::min({th, end - t, th + t - o});
                draw.copy(ax.band(std::max(t, o), size));
            }
        }
        if (engine::FrameStep())
            break;
    }
    return draw.result();
}

enum class Corner { UpperLeft = 1, UpperRight = 2, LowerRight = 3, LowerLeft = 4 };

// CornerStretch. The shorter side grows by g per step and the longer by its share of the same
// n steps; the starting rectangle is what the divisions leave over (possibly empty), so after
// n steps the rectangle is the whole target. n + 1 frames, each the whole picture scaled into
// the rectangle of the moment.
WORD cornerStretch(const EffectCall& c, Corner corner)
{
    FrameDrawer draw(c, Drawing::Stretch);
    const Rect& tg = draw.target();
    if (tg.empty())
        return draw.result();
    const int x = tg.x;
    const int y = tg.y;
    const int w = tg.cx;
    const int h = tg.cy;
    int g = atLeastOne(c.nGrain);
    int n = 0;
    int dx = 0;
    int dy = 0;
    if (h > w) {
        g = std::min(g, w);
        n = w / g;
        dx = g;
        dy = h / n;
    } else {
        g = std::min(g, h);
        n = h / g;
        dy = g;
        dx = w / n;
    }
    const bool growsRight = corner == Corner::UpperLeft || corner == Corner::LowerLeft;
    const bool growsDown = corner == Corner::UpperLeft || corner == Corner::UpperRight;
    int left = growsRight ? x : x + n * dx;
    int right = growsRight ? x + w - n * dx : x + w;
    int top = growsDown ? y : y + n * dy;
    int bottom = growsDown ? y + h - n * dy : y + h;
    for (int i = 0; i <= n; ++i) {
        draw.scaleAll(Rect{left, top, right - left, bottom - top});
        if (engine::FrameStep())
            break;
        (growsRight ? right : left) += growsRight ? dx : -dx;
        (growsDown ? bottom : top) += growsDown ? dy : -dy;
    }
    return draw.result();
}

// ---- step models ------------------------------------------------------------------------

// The comb moves from sp x sp before the origin (beyond the far edge) by sp + th a frame
// until it has left the target.
std::int64_t growSteps(int grain, int subGrain, int extent, int across, bool forward)
{
    if (extent < 1 || across < 1)
        return 0;
    const int sp = std::max(std::min(grain, extent / 4), 2);
    const int th = std::max(std::min(subGrain, sp), 1);
    const std::int64_t travel = std::int64_t(extent) + std::int64_t(sp) * sp;
    return forward ? (travel + sp + th - 1) / (sp + th) : travel / (sp + th) + 1;
}

// n + 1 frames of n = the shorter side / grain.
std::int64_t cornerSteps(int grain, int, int w, int h)
{
    if (w < 1 || h < 1)
        return 0;
    const int shorter = std::min(w, h);
    return shorter / std::min(atLeastOne(grain), shorter) + 1;
}

template <bool Rows, bool Forward>
constexpr engine::StepModel kGrowModel{[](int g, int s, int cx, int cy) {
    return growSteps(g, s, Rows ? cy : cx, Rows ? cx : cy, Forward);
}, engine::StepKnobs::GrainAndSubGrain};
constexpr engine::StepModel kCornerModel{cornerSteps, engine::StepKnobs::Grain};

constexpr bool kRows = true;
constexpr bool kColumns = false;

using Call = const EffectCall&;
constexpr RegisteredEffect kGrowingLines[] = {
    // GrowingLines down, up, right, left
    {100, CallingShape::SubGrain, [](Call c) { return growForward(c, kRows); }, kGrowModel<true, true>},
    {101, CallingShape::SubGrain, [](Call c) { return growBackward(c, kRows); }, kGrowModel<true, false>},
    {102, CallingShape::SubGrain, [](Call c) { return growForward(c, kColumns); }, kGrowModel<false, true>},
    {103, CallingShape::SubGrain, [](Call c) { return growBackward(c, kColumns); }, kGrowModel<false, false>},
    {104, CallingShape::Corner, [](Call c) { return cornerStretch(c, Corner::UpperLeft); }, kCornerModel},
    {105, CallingShape::Corner, [](Call c) { return cornerStretch(c, Corner::UpperRight); }, kCornerModel},
    {106, CallingShape::Corner, [](Call c) { return cornerStretch(c, Corner::LowerRight); }, kCornerModel},
    {107, CallingShape::Corner, [](Call c) { return cornerStretch(c, Corner::LowerLeft); }, kCornerModel},
};

} // namespace

std::span<const RegisteredEffect> GrowingLineFamily() { return kGrowingLines; }

} // namespace effects
