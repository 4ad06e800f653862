// The one list of effect routines: effect number -> routine and calling shape. The programs
// put it into the engine's routine table at start-up; the tests, the benchmarks and the
// renderer read their lists of effects from it. An effect joins by being listed in its
// family's table (and a new family by one line in EffectRegistry.cpp).
#pragma once

#include "engine/EffectCall.h"
#include "engine/StepModel.h"

#include <span>
#include <string_view>

namespace effects {

// The argument list with which the driver calls a routine, named after what follows the
// common twelve (hdcDest, xDest, yDest, cxDest, cyDest, hdcSrc, xSrc, ySrc, dwRop, nDelay,
// wAbortKey, nGrain). The routine finds every argument in engine::EffectCall; the shape says
// which of them it reads and which constants its registration binds (bStretch, nCorner, ...).
enum class CallingShape {
    Common,                      // nothing more: 9, 10, 48, 49
    Wipe,                        // bStretch, bTransparent, hbmBackground, hbmMask, hdcBuffer: 1-8, 11, 58-66
    Transparent,                 // bTransparent, hbmBackground, hbmMask: 12-15
    SubGrain,                    // nSubGrain: 16-19, 34-38, 40-47, 74-77, 82-89, 100-103
    Snapshot,                    // hdcSnapshot: 20-23, 90-97, 108-110
    Stack,                       // nSubGrain, hdcSnapshot, bTransparent, hbmBackground, hbmMask: 24-27
    Pattern,                     // no raster operation, no grain; nPatternSize, lpPattern: 28-33
    NoGrain,                     // the common arguments without nGrain: 39
    MosaicCanvas,                // nSubGrain, bUseCanvas, hdcSnapshot, bClipped: 50-53
    MosaicLine,                  // nSubGrain, hdcSnapshot, bClipped: 54-57
    PaletteFadeInto,             // crBackground and a 0: 67
    PaletteFade,                 // crBackground, the fade set, the screen-colours switch: 68-73
    SubGrainSnapshot,            // nSubGrain, hdcSnapshot: 78-81
    Spiral,                      // nSubGrain, direction, hdcSnapshot: 98, 99
    Corner,                      // no delay, no abort key; nCorner, bTransparent, hbmBackground, hbmMask, hdcBuffer: 104-107
};

struct RegisteredEffect {
    int nEffect;
    CallingShape shape;
    engine::EffectRoutine routine;
    // How many steps the routine makes, for a transition asked to last a time.
    engine::StepModel stepModel;
    // The routine draws in a random order (RandomBelow, RandomOrder): its frames are pinned by
    // the golden-frame manifest of the tests, with the random source seeded.
    bool scrambled = false;
};

// Every effect that has a routine, by ascending number. Effect 0 has none: the driver draws
// it with one BitBlt.
std::span<const RegisteredEffect> RegisteredEffects();

// The entry of an effect number, or nullptr.
const RegisteredEffect* FindRegisteredEffect(int nEffect);

// The name of the family an effect belongs to ("wipes", "rolls" ...), empty for a number
// without a routine.
std::string_view FamilyName(int nEffect);

// Puts every registered routine into the engine's routine table, and its step model into the
// engine's model table. Fills only the empty places: a routine put in place before (a test's
// recording routine) is kept. Calling it again changes nothing.
void RegisterEffectRoutines();

} // namespace effects
