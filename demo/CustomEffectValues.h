// Custom grain, subgrain and delay of an effect, kept in the settings file under a section
// named exactly like the effect (its string resource, trailing blanks included), with the
// keys GRAIN, SUBGRAIN and DELAY.
#pragma once

#include "engine/EffectCatalogue.h"
#include "platform/Win16Types.h"

#include <string>

namespace demo {

// Grain, subgrain and delay, as the catalogue's defaults hold them.
using EffectValues = engine::EFFECTDEFAULTS;

// The values used for an effect that has none of its own (a key that is missing).
constexpr EffectValues kNoCustomValues{8, 8, 50};

// The effect's name as the user sees it; empty for a number without one.
std::string EffectName(int nEffect);

// The effect's custom values from the settings file, each key read back signed as written.
EffectValues ReadCustomEffectValues(int nEffect);

// Writes the three values at once: the settings file gets all of them or, when it cannot be
// written, stays as it was and the user is told. FALSE on failure.
BOOL WriteCustomEffectValues(int nEffect, const EffectValues& values);

} // namespace demo
