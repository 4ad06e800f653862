// Seeds for the randomized checks. A failure names its seed; setting PLT_REGION_SEED to it
// replays that one case alone.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace plt::gdi::test {

inline std::vector<unsigned> seeds(unsigned count)
{
    if (const char* one = std::getenv("PLT_REGION_SEED"))
        return {static_cast<unsigned>(std::stoul(one))};
    std::vector<unsigned> all;
    for (unsigned s = 1; s <= count; ++s)
        all.push_back(s);
    return all;
}

} // namespace plt::gdi::test
