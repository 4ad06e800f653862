// The blinds and the skip lines: two algorithms for four effects, each written once for rows
// and serving columns through Axis.
//
// Every part is a plain copy with dwRop from the same place of the picture (Drawing::Copy);
// transparency for these effects is the driver's work. No final full copy is made: the last
// frame completes the picture. A routine that copies nothing returns 1.
//
// nDelay and wAbortKey belong to the pacing: the driver has handed them to BeginPacing.
#include "effects/EffectKit.h"
#include "effects/Families.h"

namespace effects {

namespace {

// BlindsHorizontal and BlindsVertical. All slats open at once: pass i copies line i of every
// slat of period p, so after p passes every line of the target has been copied exactly once.
// A period beyond the extent becomes the extent (one line per pass over the whole target);
// the period is never below 2, so grains of 1 and less give the same two passes.
WORD blinds(const EffectCall& c, bool rows)
{
    const Axis ax(rows, c);
    FrameDrawer draw(c, Drawing::Copy);
    if (draw.target().empty())
        return draw.result();
    const int p = std::max(c.nGrain > ax.n() ? ax.n() : int(c.nGrain), 2);
    for (int i = 0; i < p; ++i) {
        for (int line = ax.o() + i; line < ax.end(); line += p)
            draw.copy(ax.band(line, 1));
        if (engine::FrameStep())
            break;
    }
    return draw.result();
}

// SkipLinesVertical and SkipLinesHorizontal. The target is cut into bands of s lines from
// the origin, the last one possibly shorter. Each frame copies the next even band from the
// origin onward and the next odd band from the far edge back. There are never more odd bands
// than even ones, so the odd cursor has passed band 1 (it lies at or before the origin) by
// the time the even cursor leaves the target: ceil(n / 2s) frames cover every band once.
WORD skipLines(const EffectCall& c, bool rows)
{
    const Axis ax(rows, c);
    FrameDrawer draw(c, Drawing::Copy);
    if (draw.target().empty())
        return draw.result();
    const int s = std::min(atLeastOne(c.nGrain), ax.n());
    const int bands = (ax.n() + s - 1) / s;
    const int lastOdd = (bands - 1) % 2 != 0 ? bands - 1 : bands - 2;
    int u = ax.o() + lastOdd * s;
    for (int d = ax.o(); d < ax.end(); d += 2 * s) {
        draw.copy(ax.band(d, std::min(s, ax.end() - d)));
        if (u > ax.o())
            draw.copy(ax.band(u, std::min(s, ax.end() - u)));
        if (engine::FrameStep())
            break;
        u -= 2 * s;
    }
    return draw.result();
}

// ---- step models ------------------------------------------------------------------------

// A pass per line of the period.
std::int64_t blindsSteps(int grain, int extent)
{
    return extent < 1 ? 0 : std::max(grain > extent ? extent : grain, 2);
}

// A frame per pair of bands.
std::int64_t skipLinesSteps(int grain, int extent)
{
    if (extent < 1)
        return 0;
    const int s = std::min(atLeastOne(grain), extent);
    return (extent + 2 * s - 1) / (2 * s);
}

constexpr engine::StepModel kBlindRows{
    [](int g, int, int cx, int cy) { return cx < 1 ? 0 : blindsSteps(g, cy); }, engine::StepKnobs::Grain};
constexpr engine::StepModel kBlindColumns{
    [](int g, int, int cx, int cy) { return cy < 1 ? 0 : blindsSteps(g, cx); }, engine::StepKnobs::Grain};
constexpr engine::StepModel kSkipRows{
    [](int g, int, int cx, int cy) { return cx < 1 ? 0 : skipLinesSteps(g, cy); }, engine::StepKnobs::Grain};
constexpr engine::StepModel kSkipColumns{
    [](int g, int, int cx, int cy) { return cy < 1 ? 0 : skipLinesSteps(g, cx); }, engine::StepKnobs::Grain};

constexpr bool kRows = true;
constexpr bool kColumns = false;

using Call = const EffectCall&;
constexpr RegisteredEffect kBlinds[] = {
    {9, CallingShape::Common, [](Call c) { return blinds(c, kRows); }, kBlindRows},         // BlindsHorizontal
    {10, CallingShape::Common, [](Call c) { return blinds(c, kColumns); }, kBlindColumns},     // BlindsVertical
    {48, CallingShape::Common, [](Call c) { return skipLines(c, kRows); }, kSkipRows},     // SkipLinesVertical
    {49, CallingShape::Common, [](Call c) { return skipLines(c, kColumns); }, kSkipColumns},  // SkipLinesHorizontal
};

} // namespace

std::span<const RegisteredEffect> BlindFamily() { return kBlinds; }

} // namespace effects
