// The random and patterned shapes.
#include "effects/EffectKit.h"
#include "effects/Families.h"

namespace effects {

std::span<const RegisteredEffect> RandomShapeFamily() { return {}; }

} // namespace effects
