// The C runtime's random-number generator of the platform: a 32-bit linear congruential
// generator whose calls return 15 bits (0..32767). The programs depend on its exact
// sequence (effects seed it and replay patterns), so the host's rand() is never used.
#pragma once

namespace plt::crt {

constexpr int RAND_MAX16 = 32767;

void srand(unsigned seed);
int rand();

} // namespace plt::crt
