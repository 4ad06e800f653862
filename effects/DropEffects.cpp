// The drops and the growing shapes.
#include "effects/EffectKit.h"
#include "effects/Families.h"

namespace effects {

std::span<const RegisteredEffect> DropFamily() { return {}; }

} // namespace effects
