#include "engine/EffectCall.h"

#include "engine/EffectCatalogue.h"
#include "platform/gdi/Gdi.h"

#include <array>
#include <utility>

namespace engine {

namespace {

std::array<EffectRoutine, kEffectCount> routines{};

} // namespace

EffectRoutine GetEffectRoutine(int nEffect)
{
    return nEffect >= 0 && nEffect < kEffectCount ? routines[std::size_t(nEffect)] : nullptr;
}

EffectRoutine SetEffectRoutine(int nEffect, EffectRoutine routine)
{
    if (nEffect < 0 || nEffect >= kEffectCount)
        return nullptr;
    return std::exchange(routines[std::size_t(nEffect)], routine);
}

WORD DispatchEffect(const EffectCall& c)
{
    if (c.nEffect < 0 || c.nEffect >= kEffectCount)
        return WORD(BitBlt(c.hdcDest, 0, 0, c.cxDest, c.cyDest, c.hdcSrc, 0, 0, c.dwRop));
    if (EffectRoutine routine = routines[std::size_t(c.nEffect)])
        return routine(c);
    return WORD(BitBlt(c.hdcDest, c.xDest, c.yDest, c.cxDest, c.cyDest, c.hdcSrc, c.xSrc, c.ySrc, c.dwRop));
}

} // namespace engine
