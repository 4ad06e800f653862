// The pattern dissolves and the pixel fade.
#include "effects/EffectKit.h"
#include "effects/Families.h"

namespace effects {

std::span<const RegisteredEffect> DissolveFamily() { return {}; }

} // namespace effects
