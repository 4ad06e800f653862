// The small numeric services the effect routines share: a bounded random number, a
// scrambled order that visits every index below n once, and the minimum of three values.
#pragma once

#include <cstdint>

namespace engine {

// (rand() x n) / 32767: 0..n, n itself only when rand() gives 32767. n is never negative.
int RandomBelow(int n);

// After BeginRandomOrder(n), NextRandomIndex() returns 0..n-1 in a scrambled order, each
// once per cycle: an XNOR linear feedback shift register whose width is chosen from n.
void BeginRandomOrder(std::uint32_t n);
std::uint32_t NextRandomIndex();
// For tests: a fixed number in place of the time of day (in seconds) that seeds every order
// begun from now on, so a scrambled effect draws the same frames on every run; 0 goes back to
// the clock.
void FixRandomOrderSeed(std::uint32_t seconds);
// The time of day in seconds that seeds the scrambled orders, and the C library generator of
// the effects that seed it themselves: the fixed number, when a test has fixed one.
std::uint32_t SeedSeconds();

// The register alone, for callers that keep several sequences of the same n (one per line).
std::uint32_t GetRandomOrderRegister();
void SetRandomOrderRegister(std::uint32_t dwRegister);

std::int16_t Min3(std::int16_t a, std::int16_t b, std::int16_t c);

} // namespace engine
