// The effect catalogue: one row of twelve numbers per effect, and the rule that turns a row
// into default grain, subgrain and delay for a target size. Rows 0..107 are the program's
// classic effects; the crossfade and the fades through a colour follow them.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

// The effects beyond the classic ones.
constexpr int kCrossfade = 108;
constexpr int kFadeThroughBlack = 109;
constexpr int kFadeThroughWhite = 110;
constexpr int kEffectCount = 111;

// EFFECTINFO: one catalogue row.
struct EFFECTINFO {
    std::int16_t nGrain0;       // defaults extrapolated to a rectangle of mean side 0
    std::int16_t nSubGrain0;
    std::int16_t nDelay0;
    std::int16_t nGrain320;     // defaults for a rectangle of mean side 320
    std::int16_t nSubGrain320;
    std::int16_t nDelay320;
    std::int16_t nTransMethod;  // 1 driver transparency, 2 composed by the driver, 3 by the routine
    std::int16_t bScreenColors; // picture redrawn in the screen's colours on a palette device
    std::int16_t bSnapshot;     // routine gets a copy of the screen under the target
    std::int16_t bNeedSource;   // driver makes a canvas when there is no picture
    std::int16_t bClipBuffer;   // routine gets an off-screen buffer when the target is clipped
    std::int16_t bClipNotice;   // routine is told when the target is clipped
};

extern const std::array<EFFECTINFO, kEffectCount> EffectTable;

// The row of an effect, or nullptr for a number outside 0..kEffectCount - 1 (no row: no
// preparation).
const EFFECTINFO* EffectRow(int nEffect);

struct EFFECTDEFAULTS {
    std::int16_t nGrain;
    std::int16_t nSubGrain;
    std::int16_t nDelay;
};

// Defaults of an effect for a cx x cy target; 8, 8, 0 for effect 0 and numbers without a row.
EFFECTDEFAULTS GetEffectDefaults(int nEffect, int cx, int cy);

} // namespace engine
