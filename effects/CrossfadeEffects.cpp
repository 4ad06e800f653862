// The crossfades: the new picture blended over the old screen step by step (108), or the old
// screen faded to black (109) or white (110) and that to the picture.
//
// On true colour, step i of n shows each channel (old x (n - k) + new x k) / n with k = i + 1
// (BlendBlt), the old picture being the driver's snapshot of the screen under the target;
// through a colour the first half of the steps blends the old screen into the colour and the
// second half the colour into the picture, so step k shows the colour exactly where 2k = n.
// The last step copies the frame the target ends on. The grain is the
// number of steps: 1 or less is one step, and more than a channel has values (255) would only
// repeat frames. The steps blend towards the frame the target ends on, made once in the
// target's format: the picture put down over the old screen with dwRop.
//
// On a palette display the blend of two indexes means nothing: the fade is the palette
// cross-fade of effect 67, each pair (old colour, new colour) one animated entry, and through a
// colour its two fades through that colour. Its grain counts hundredths of the way, so the
// steps asked for become the grain that gives at least as many: 100 / n, and 100 / (n / 2) for
// each half of a fade through a colour.
//
// Transparency is the driver's composition: the picture arrives with the old screen already in
// its transparent pixels, which therefore blend the old screen with itself and never change.
#include "effects/EffectKit.h"
#include "effects/Families.h"
#include "effects/PaletteFadeInto.h"

#include "engine/EffectCatalogue.h"

#include <optional>

namespace effects {

namespace {

// A channel takes 256 values: from the old picture to the new one there are at most 255
// different steps.
constexpr int kMostSteps = 255;

enum class Through { Nothing, Black, White };

// The morph grain of effect 67 that gives at least `steps` steps after the first.
std::int16_t morphGrain(int steps) { return std::int16_t(std::clamp(100 / atLeastOne(steps), 1, 100)); }

WORD paletteCrossfade(const EffectCall& c, Through through)
{
    EffectCall morph = c;
    const int steps = std::min(atLeastOne(c.nGrain), kMostSteps);
    if (through == Through::Nothing) {
        morph.nGrain = morphGrain(steps);
        return PaletteFadeInto(morph, false);
    }
    morph.nGrain = morphGrain(steps / 2);
    morph.crBackground = through == Through::Black ? RGB(0, 0, 0) : RGB(255, 255, 255);
    return PaletteFadeInto(morph, true);
}

WORD crossfade(const EffectCall& c, Through through)
{
    FrameDrawer draw(c, Drawing::Copy);
    const Rect t = draw.target();
    if (t.empty())
        return draw.result();
    if (engine::IsPaletteDevice(c.hdcDest))
        return paletteCrossfade(c, through);
    // Without the old screen or a picture there is nothing to blend: the picture at once.
    if (!c.hdcSnapshot || !c.hdcSrc) {
        draw.copy(t);
        engine::FrameStep();
        return draw.result();
    }
    // The frame the target ends on, in the target's own format whatever the picture's: the
    // picture put down over the old screen with dwRop.
    const WorkBitmap end(c.hdcDest, t.cx, t.cy);
    if (!end)
        return OutOfMemory();
    BitBlt(end.dc(), 0, 0, t.cx, t.cy, c.hdcSnapshot, 0, 0, SRCCOPY);
    BitBlt(end.dc(), 0, 0, t.cx, t.cy, c.hdcSrc, c.xSrc, c.ySrc, c.dwRop);
    std::optional<WorkBitmap> colour;
    if (through != Through::Nothing) {
        colour.emplace(c.hdcDest, t.cx, t.cy);
        if (!*colour)
            return OutOfMemory();
        PatBlt(colour->dc(), 0, 0, t.cx, t.cy, through == Through::Black ? BLACKNESS : WHITENESS);
    }
    const auto blend = [&](HDC from, HDC into, int k, int n) {
        draw.record(BlendBlt(c.hdcDest, t.x, t.y, t.cx, t.cy, from, 0, 0, into, 0, 0, k, n));
    };
    const int n = std::min(atLeastOne(c.nGrain), kMostSteps);
    for (int k = 1; k <= n; ++k) {
        if (k == n)
            draw.record(BitBlt(c.hdcDest, t.x, t.y, t.cx, t.cy, end.dc(), 0, 0, SRCCOPY));
        else if (!colour)
            blend(c.hdcSnapshot, end.dc(), k, n);
        else if (2 * k <= n)
            blend(c.hdcSnapshot, colour->dc(), 2 * k, n);
        else
            blend(colour->dc(), end.dc(), 2 * k - n, n);
        if (engine::FrameStep())
            break;
    }
    return draw.result();
}

// On true colour the grain is the number of steps, up to one per level of a channel.
constexpr engine::StepModel kBlendSteps{[](int g, int, int cx, int cy) -> std::int64_t {
    return cx > 0 && cy > 0 ? std::min(atLeastOne(g), kMostSteps) : 0;
}, engine::StepKnobs::Grain, kMostSteps};

using Call = const EffectCall&;
constexpr RegisteredEffect kCrossfades[] = {
    {engine::kCrossfade, CallingShape::Snapshot, [](Call c) { return crossfade(c, Through::Nothing); }, kBlendSteps},
    {engine::kFadeThroughBlack, CallingShape::Snapshot, [](Call c) { return crossfade(c, Through::Black); },
        kBlendSteps},
    {engine::kFadeThroughWhite, CallingShape::Snapshot, [](Call c) { return crossfade(c, Through::White); },
        kBlendSteps},
};

} // namespace

std::span<const RegisteredEffect> CrossfadeFamily() { return kCrossfades; }

} // namespace effects
