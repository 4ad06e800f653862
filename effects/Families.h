// The effect families: each file of effects/ lists its effects in one table that the
// registry reads.
#pragma once

#include "effects/EffectRegistry.h"

#include <span>

namespace effects {

// The wipes, the explode and their stretched forms (WipeEffects.cpp).
std::span<const RegisteredEffect> WipeFamily();

} // namespace effects
