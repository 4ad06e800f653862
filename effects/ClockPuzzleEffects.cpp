// The clock, the spiral, the puzzle and the circuit board.
#include "effects/EffectKit.h"
#include "effects/Families.h"

namespace effects {

std::span<const RegisteredEffect> ClockPuzzleFamily() { return {}; }

} // namespace effects
