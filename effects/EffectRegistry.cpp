#include "effects/EffectRegistry.h"

#include "effects/Families.h"

#include <algorithm>
#include <vector>

namespace effects {

namespace {

// Each family's name and table, in any order; the registry sorts the effects by number.
struct Family {
    std::string_view name;
    std::span<const RegisteredEffect> (*effects)();
};
constexpr Family kFamilies[] = {
    {"wipes", WipeFamily},
    {"blinds", BlindFamily},
    {"slides", SlideFamily},
    {"growing lines", GrowingLineFamily},
    {"waves", WaveFamily},
    {"dissolves", DissolveFamily},
    {"random shapes", RandomShapeFamily},
    {"rolls", RollFamily},
    {"move-away", MoveAwayFamily},
    {"drops", DropFamily},
    {"clock and puzzle", ClockPuzzleFamily},
    {"mosaics", MosaicFamily},
    {"palette fades", PaletteFadeFamily},
    {"crossfades", CrossfadeFamily},
};

const std::vector<RegisteredEffect>& registry()
{
    static const std::vector<RegisteredEffect> all = [] {
        std::vector<RegisteredEffect> list;
        for (const Family& family : kFamilies)
            list.insert(list.end(), family.effects().begin(), family.effects().end());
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

std::string_view FamilyName(int nEffect)
{
    for (const Family& family : kFamilies)
        for (const RegisteredEffect& e : family.effects())
            if (e.nEffect == nEffect)
                return family.name;
    return {};
}

void RegisterEffectRoutines()
{
    for (const RegisteredEffect& e : registry()) {
        if (!engine::GetEffectRoutine(e.nEffect))
            engine::SetEffectRoutine(e.nEffect, e.routine);
        if (!engine::GetStepModel(e.nEffect).steps)
            engine::SetStepModel(e.nEffect, e.stepModel);
    }
}

} // namespace effects
