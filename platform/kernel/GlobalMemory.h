// The global heap behind GlobalAlloc and its companions.
#pragma once

#include <cstddef>

namespace plt::kernel {

// Larger requests come from corrupt headers, not from any picture the programs show; refusing
// them keeps every block size well inside the 32-bit arithmetic of the callers.
constexpr std::size_t kMaxGlobalBlockBytes = std::size_t{1} << 30;

// Global blocks allocated and not yet freed: a test's leak check.
std::size_t liveGlobalBlocks();

} // namespace plt::kernel
