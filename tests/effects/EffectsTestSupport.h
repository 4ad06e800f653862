// Pieces the effect families' tests share.
#pragma once

#include "effects/EffectKit.h"
#include "engine/Pacing.h"
#include "engine/TransInfo.h"
#include "platform/gdi/GdiState.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/kernel/LocalMemory.h"

#include <functional>
#include <sstream>
#include <string>

namespace effectstest {

// A rectangle relative to the target, half-open.
using Box = effects::Rect;

inline std::string describe(const Box& b)
{
    std::ostringstream s;
    s << "(" << b.x << ", " << b.y << ", " << b.cx << ", " << b.cy << ")";
    return s.str();
}

// A request for `effect` on the target rectangle of hdcDest, the picture at (xs, ys) of
// hdcSrc, with no delay between steps; a grain or subgrain of -1 takes the catalogue's. The
// rest keeps the request's defaults (SRCCOPY, abort key Escape, no transparency).
inline engine::TRANSINFO effectRequest(
    int effect, HDC hdcDest, Box target, HDC hdcSrc, int xs, int ys, int grain, int subGrain = -1)
{
    engine::TRANSINFO r;
    r.hdcDest = hdcDest;
    r.xDest = std::int16_t(target.x);
    r.yDest = std::int16_t(target.y);
    r.cxDest = std::int16_t(target.cx);
    r.cyDest = std::int16_t(target.cy);
    r.hdcSrc = hdcSrc;
    r.xSrc = std::int16_t(xs);
    r.ySrc = std::int16_t(ys);
    r.nEffect = std::int16_t(effect);
    r.nGrain = std::int16_t(grain);
    r.nSubGrain = std::int16_t(subGrain);
    r.nDelay = 0;
    return r;
}

// Calls a function after every frame step, and can stop the transition at one.
struct FrameHook : engine::FrameObserver {
    std::function<void()> onEach;
    int frames = 0;
    int stopAt = 0; // 0: never
    void onFrame(HDC, int) override
    {
        ++frames;
        if (onEach)
            onEach();
        if (frames == stopAt)
            engine::StopTransition();
    }
};

// Everything the driver and a routine make, in one number: drawing objects of every kind
// and memory blocks.
inline std::size_t liveEverything()
{
    std::size_t n = plt::kernel::liveGlobalBlocks() + plt::kernel::liveLocalBlocks();
    for (plt::ObjectKind k : {plt::ObjectKind::DC, plt::ObjectKind::Bitmap, plt::ObjectKind::Palette,
             plt::ObjectKind::Brush, plt::ObjectKind::Pen, plt::ObjectKind::Font, plt::ObjectKind::Region})
        n += plt::gdi::liveObjects(k);
    return n;
}

} // namespace effectstest
