// Everything the driver prepares for one effect routine: the common arguments and the
// extras of each calling shape. The driver owns every handle in it; a routine uses them and
// deletes none.
#pragma once

#include "platform/Win16Types.h"

#include <cstdint>

namespace engine {

struct EffectCall {
    // The twelve common arguments.
    HDC hdcDest = 0;
    std::int16_t xDest = 0;
    std::int16_t yDest = 0;
    std::int16_t cxDest = 0;
    std::int16_t cyDest = 0;
    HDC hdcSrc = 0;
    std::int16_t xSrc = 0;
    std::int16_t ySrc = 0;
    DWORD dwRop = 0;
    std::int16_t nDelay = 0;
    WORD wAbortKey = 0;
    std::int16_t nGrain = 0;
    // The extras.
    std::int16_t nEffect = 0;
    std::int16_t nSubGrain = 0;
    std::int16_t bTransparent = 0;
    HBITMAP hbmBackground = 0;
    HBITMAP hbmMask = 0;
    HDC hdcBuffer = 0;
    HDC hdcSnapshot = 0;
    std::int16_t bClipped = 0;
    COLORREF crBackground = 0;
};

// An effect routine: draws the effect step by step, calling FrameStep() after every step.
using EffectRoutine = WORD (*)(const EffectCall& call);

// Calls the routine of call.nEffect; effect 0 is one BitBlt of the target rectangle, a
// number without a catalogue row one BitBlt at (0, 0) from (0, 0).
WORD DispatchEffect(const EffectCall& call);

// The routine table by effect number. An effect without a routine yet draws as effect 0.
// Setting returns the routine that was there (tests put recording routines in place).
EffectRoutine GetEffectRoutine(int nEffect);
EffectRoutine SetEffectRoutine(int nEffect, EffectRoutine routine);

} // namespace engine
