// Linked into the test programs that play real effects: every effect routine is in the
// engine's routine table before the first test, as the programs put them at start-up.
#include "effects/EffectRegistry.h"

namespace {

[[maybe_unused]] const bool registered = (effects::RegisterEffectRoutines(), true);

} // namespace
