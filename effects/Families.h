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
// The pattern dissolves and the pixel fade (DissolveEffects.cpp).
std::span<const RegisteredEffect> DissolveFamily();
// The random and patterned shapes (RandomShapeEffects.cpp).
std::span<const RegisteredEffect> RandomShapeFamily();
// The rolls (RollEffects.cpp).
std::span<const RegisteredEffect> RollFamily();
// The move-away effects (MoveAwayEffects.cpp).
std::span<const RegisteredEffect> MoveAwayFamily();
// The drops and the growing shapes (DropEffects.cpp).
std::span<const RegisteredEffect> DropFamily();
// The clock, the spiral, the puzzle and the circuit board (ClockPuzzleEffects.cpp).
std::span<const RegisteredEffect> ClockPuzzleFamily();
// The mosaics (MosaicEffects.cpp).
std::span<const RegisteredEffect> MosaicFamily();
// The palette fades (PaletteFadeEffects.cpp).
std::span<const RegisteredEffect> PaletteFadeFamily();
// The crossfade and the fades through black and white (CrossfadeEffects.cpp).
std::span<const RegisteredEffect> CrossfadeFamily();

} // namespace effects
