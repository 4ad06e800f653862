// The move-away effects.
#include "effects/EffectKit.h"
#include "effects/Families.h"

namespace effects {

std::span<const RegisteredEffect> MoveAwayFamily() { return {}; }

} // namespace effects
