// The effect families: each file of effects/ lists its effects in one table that the
// registry reads.
#pragma once

#include "effects/EffectRegistry.h"

#include <span>

namespace effects {

// The wipes, the explode and their stretched forms (WipeEffects.cpp).
std::span<const RegisteredEffect> WipeFamily();
// The blinds and the skip lines (BlindEffects.cpp).
std::span<const RegisteredEffect> BlindFamily();
// The slides, pushes, blocks and stacks (SlideEffects.cpp).
std::span<const RegisteredEffect> SlideFamily();
// The growing lines and the corner stretches (GrowingLineEffects.cpp).
std::span<const RegisteredEffect> GrowingLineFamily();
// The waves (WaveEffects.cpp).
std::span<const RegisteredEffect> WaveFamily();

} // namespace effects
