// The transition request, passed by value to PlayTransition: where to draw, from where,
// which effect, how coarse, how fast, what stops it, what colour is transparent, and an
// optional motion afterwards.
#pragma once

#include "platform/Win16Types.h"

#include <cstdint>

namespace engine {

// TRANSINFO: signed 16-bit numbers, 16-bit handles, a 32-bit raster operation and colour.
struct TRANSINFO {
    HDC hdcDest = 0;            // drawn on
    std::int16_t xDest = 0;     // target rectangle, logical units of hdcDest
    std::int16_t yDest = 0;
    std::int16_t cxDest = 0;    // 0: nothing to do
    std::int16_t cyDest = 0;
    HDC hdcSrc = 0;             // memory DC holding the picture, or 0
    std::int16_t xSrc = 0;      // source rectangle corner; the source has the target's size
    std::int16_t ySrc = 0;
    DWORD dwRop = 0x00CC0020;   // SRCCOPY
    std::int16_t nEffect = 0;   // 0..kEffectCount - 1
    std::int16_t nGrain = -1;   // -1: catalogue default
    std::int16_t nSubGrain = -1;
    std::int16_t nDelay = -1;   // ms per step
    WORD wAbortKey = 27;        // a key code, 0xFFFE any key, 0xFFFF any key or mouse message
    std::int16_t bTransparent = 0;
    COLORREF crTransparent = 0;
    HGLOBAL hMotion = 0;        // a MOTIONINFO block, or 0
    // How long the transition lasts, in ms; 0: its steps are paced by nDelay. With a time,
    // a grain or subgrain of -1 is chosen for the target's size (steps as fine as the display
    // shows them), nDelay is not used, and the steps are paced on the clock.
    DWORD dwDuration = 0;
};

// The one entry of the engine. Returns the effect routine's result (nonzero: drawn), or 1
// when nothing was done; TRANSSTATUS tells how it ended.
WORD PlayTransition(TRANSINFO request);
// Whether a transition is being played (the program's window gets its messages meanwhile).
bool TransitionRunning();
// The time in ms of every transition whose request gives none (dwDuration 0); 0, as at start:
// such transitions are paced by their delays.
void SetTransitionTime(DWORD dwDuration);

} // namespace engine
