// The palette fades.
#include "effects/EffectKit.h"
#include "effects/Families.h"

namespace effects {

std::span<const RegisteredEffect> PaletteFadeFamily() { return {}; }

} // namespace effects
