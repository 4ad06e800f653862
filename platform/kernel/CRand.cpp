#include "platform/kernel/CRand.h"

#include <cstdint>

namespace plt::crt {

namespace {

// One generator for the program, seeded with 1 at start as the runtime does.
std::uint32_t state = 1;

} // namespace

void srand(unsigned seed) { state = seed; }

int rand()
{
    state = state * 214013u + 2531011u;
    return int((state >> 16) & 0x7FFF);
}

} // namespace plt::crt
