// Per-thread row buffers for the blit loops. They only grow, so a blit allocates nothing
// once the buffers have reached the widest row it needs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plt::gdi {

enum class ScratchSlot { Source, Pattern, Saved, Sample, ColumnMap, ColumnRuns, PatternRows, Count };

// A buffer of at least `bytes` bytes (contents unspecified), valid until the next call for
// the same slot on this thread; nullptr when the memory cannot be had.
std::uint8_t* scratch(ScratchSlot slot, std::size_t bytes);

} // namespace plt::gdi
