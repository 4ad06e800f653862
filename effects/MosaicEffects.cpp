// The mosaics.
#include "effects/EffectKit.h"
#include "effects/Families.h"

namespace effects {

std::span<const RegisteredEffect> MosaicFamily() { return {}; }

} // namespace effects
