// The local heap behind LocalAlloc and its companions.
#pragma once

#include <cstddef>

namespace plt::kernel {

// The local heap shares one 64 KB data segment, so no block can be larger.
constexpr std::size_t kMaxLocalBlockBytes = 0xFFFF;

// Local blocks allocated and not yet freed: a test's leak check.
std::size_t liveLocalBlocks();

} // namespace plt::kernel
