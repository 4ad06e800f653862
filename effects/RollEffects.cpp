// The rolls.
#include "effects/EffectKit.h"
#include "effects/Families.h"

namespace effects {

std::span<const RegisteredEffect> RollFamily() { return {}; }

} // namespace effects
