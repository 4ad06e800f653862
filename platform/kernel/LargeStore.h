// Zeroed stores of many megabytes (a 1080p frame is 8 MB, a picture file as much) mapped on
// 2 MiB boundaries and offered to the kernel for 2 MiB pages: filling one then takes a page
// fault per 2 MiB instead of one per 4 KiB, which on a virtual machine is most of the cost
// of a fresh store. Smaller stores come from the C heap.
//
// Invariant: a store's deleter knows how it was obtained (`mapped` bytes, 0 for the heap),
// so a store is released the one right way whoever owns it.
#pragma once

#include <cstddef>
#include <memory>

namespace plt::kernel {

struct LargeStoreRelease {
    std::size_t mapped = 0; // bytes of the mapping; 0 when the store came from the C heap
    void operator()(std::byte* store) const;
};

using LargeStore = std::unique_ptr<std::byte, LargeStoreRelease>;

// A store of `bytes` zero bytes, at least 16-byte aligned; null when memory is short or
// `bytes` is 0.
LargeStore allocateLargeStore(std::size_t bytes);

// Grows or shrinks `store` (of `oldBytes`) to `newBytes`, keeping the bytes up to the smaller
// size. The store may move. Bytes beyond the old size are zero when the resized store is a
// mapped one (its deleter's `mapped` is not 0) and no byte beyond `oldBytes` was ever
// written, since its pages beyond those are fresh; in a heap store they are unspecified. On
// failure returns false and leaves `store` as it was.
bool resizeLargeStore(LargeStore& store, std::size_t oldBytes, std::size_t newBytes);

// The bytes of every mapped store alive now, in the whole process: what the C heap's own
// statistics do not see.
std::size_t mappedLargeStoreBytes();

} // namespace plt::kernel
