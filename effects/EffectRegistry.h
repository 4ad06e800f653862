// Puts every effect routine written so far into the engine's routine table by effect number.
// Effects without a routine keep drawing as effect 0.
#pragma once

namespace effects {

// Fills only the empty places: a routine put in place before (a test's recording routine)
// is kept. Calling it again changes nothing.
void RegisterEffectRoutines();

} // namespace effects
