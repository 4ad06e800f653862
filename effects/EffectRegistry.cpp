#include "effects/EffectRegistry.h"

#include "effects/Families.h"

#include <algorithm>
#include <vector>

namespace effects {

namespace {

// Each family's table, in any order; the registry sorts them by number.
using Family = std::span<const RegisteredEffect> (*)();
constexpr Family kFamilies[] = {
    WipeFamily,
    BlindFamily,
    SlideFamily,
    GrowingLineFamily,
    WaveFamily,
    DissolveFamily,
    RandomShapeFamily,
    RollFamily,
    MoveAwayFamily,
    DropFamily,
    ClockPuzzleFamily,
    MosaicFamily,
    PaletteFadeFamily,
};

const std::vector<RegisteredEffect>& registry()
{
    static const std::vector<RegisteredEffect> all = [] {
        std::vector<RegisteredEffect> list;
        for (Family family : kFamilies)
            list.insert(list.end(), family().begin(), family().end());
        std::sort(list.begin(), list.end(),
            [](const RegisteredEffect& a, const RegisteredEffect& b) { return a.nEffect < b.nEffect; });
        return list;
    }();
    return all;
}

} // namespace

std::span<const RegisteredEffect> RegisteredEffects() { return registry(); }

const RegisteredEffect* FindRegisteredEffect(int nEffect)
{
    const auto& list = registry();
    const auto it = std::lower_bound(list.begin(), list.end(), nEffect,
        [](const RegisteredEffect& e, int n) { return e.nEffect < n; });
    return it != list.end() && it->nEffect == nEffect ? &*it : nullptr;
}

void RegisterEffectRoutines()
{
    for (const RegisteredEffect& e : registry())
        if (!engine::GetEffectRoutine(e.nEffect))
            engine::SetEffectRoutine(e.nEffect, e.routine);
}

} // namespace effects
