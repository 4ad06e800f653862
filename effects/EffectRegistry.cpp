#include "effects/EffectRegistry.h"

#include "effects/WipeEffects.h"
#include "engine/EffectCall.h"

namespace effects {

namespace {

using WipeRoutine = WORD (*)(HDC, int, int, int, int, HDC, int, int, DWORD, int, WORD, int, int, int, HBITMAP, HBITMAP,
    HDC);

// The calling shape of effects 1-8 and 11 (bStretch 0, no buffer) and 58-66 (bStretch 1).
template <WipeRoutine routine, int bStretch>
WORD wipeAdapter(const engine::EffectCall& c)
{
    return routine(c.hdcDest, c.xDest, c.yDest, c.cxDest, c.cyDest, c.hdcSrc, c.xSrc, c.ySrc, c.dwRop, c.nDelay,
        c.wAbortKey, c.nGrain, bStretch, c.bTransparent, c.hbmBackground, c.hbmMask, bStretch ? c.hdcBuffer : HDC(0));
}

struct Entry {
    int nEffect;
    engine::EffectRoutine routine;
};

constexpr Entry kRoutines[] = {
    {1, wipeAdapter<WipeDown, 0>},
    {2, wipeAdapter<WipeUp, 0>},
    {3, wipeAdapter<WipeRight, 0>},
    {4, wipeAdapter<WipeLeft, 0>},
    {5, wipeAdapter<WipeClose, 0>},
    {6, wipeAdapter<WipeOpen, 0>},
    {7, wipeAdapter<CurtainClose, 0>},
    {8, wipeAdapter<CurtainOpen, 0>},
    {11, wipeAdapter<Explode, 0>},
    {58, wipeAdapter<Explode, 1>},
    {59, wipeAdapter<WipeDown, 1>},
    {60, wipeAdapter<WipeUp, 1>},
    {61, wipeAdapter<WipeRight, 1>},
    {62, wipeAdapter<WipeLeft, 1>},
    {63, wipeAdapter<WipeClose, 1>},
    {64, wipeAdapter<WipeOpen, 1>},
    {65, wipeAdapter<CurtainOpen, 1>},
    {66, wipeAdapter<CurtainClose, 1>},
};

} // namespace

void RegisterEffectRoutines()
{
    for (const Entry& e : kRoutines)
        if (!engine::GetEffectRoutine(e.nEffect))
            engine::SetEffectRoutine(e.nEffect, e.routine);
}

} // namespace effects
