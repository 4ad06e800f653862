/*
 * Hands out zeroed byte storage, from calloc below 2 MiB and from anonymous mappings rounded up to
 * whole 2 MiB units from there on. The deleter carries the mapped length, with 0 marking calloc
 * storage, so release and resize know which allocator owns the bytes. A resize may move the
 * storage, so pointers taken before it can dangle; when it fails, the old store stays intact. An
 * atomic counter follows the mapped bytes only.
 */
#include "platform/kernel/LargeStore.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

namespace plt::kernel {

namespace {

constexpr std::size_t kLargePage = std::size_t(2) << 20;

std::atomic<std::size_t> mappedBytes{0};

std::size_t roundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

// `bytes` (a multiple of kLargePage) of fresh zero pages starting on a kLargePage boundary,
// or null. The slack mapped for the alignment is given back at once.
std::byte* mapAligned(std::size_t bytes)
{
    // The extra unit guarantees an aligned start: with raw at 3 MiB and bytes of 2 MiB, 4 MiB are
    // mapped, the range from 4 to 6 MiB is kept and 1 MiB goes back at each end.
    const std::size_t span = bytes + kLargePage;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = roundUp(start, kLargePage);
    if (aligned > start)
        munmap(raw, aligned - start);
    if (const std::size_t tail = start + span - (aligned + bytes); tail > 0)
        munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    auto* store = reinterpret_cast<std::byte*>(aligned);
    madvise(store, bytes, MADV_HUGEPAGE); // a hint: where it is refused, small pages serve
    mappedBytes += bytes;
    return store;
}

} // namespace

void LargeStoreRelease::operator()(std::byte* store) const
{
    if (mapped > 0) {
        munmap(store, mapped);
        mappedBytes -= mapped;
    } else {
        std::free(store);
    }
}

LargeStore allocateLargeStore(std::size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    if (bytes < kLargePage)
        return LargeStore(static_cast<std::byte*>(std::calloc(bytes, 1)), LargeStoreRelease{0});
    // Leaves room for rounding up and for the extra unit mapAligned adds, so neither sum can wrap
    // around.
    if (bytes > SIZE_MAX - 2 * kLargePage)
        return nullptr;
    const std::size_t mapped = roundUp(bytes, kLargePage);
    std::byte* store = mapAligned(mapped);
    return store ? LargeStore(store, LargeStoreRelease{mapped}) : nullptr;
}

bool resizeLargeStore(LargeStore& store, std::size_t oldBytes, std::size_t newBytes)
{
    if (newBytes == 0)
        return false;
    if (store.get_deleter().mapped == 0 && newBytes < kLargePage) {
        void* moved = std::realloc(store.get(), newBytes);
        if (!moved)
            return false;
        (void)store.release(); // realloc took the old storage over
        store.reset(static_cast<std::byte*>(moved));
        return true;
    }
    const std::size_t mapped = store.get_deleter().mapped;
    // A mapping has spare room up to its rounded length: 3 MiB asked for occupies 4 MiB, so
    // growing to 4 MiB changes nothing. Shrinking gives no pages back.
    if (newBytes <= mapped)
        return true;
    if (mapped > 0) {
        // The page tables move; the bytes are not copied.
        const std::size_t remapped = roundUp(newBytes, kLargePage);
        void* moved = mremap(store.get(), mapped, remapped, MREMAP_MAYMOVE);
        if (moved == MAP_FAILED)
            return false;
        (void)store.release(); // mremap took the old mapping over
        mappedBytes += remapped - mapped;
        store = LargeStore(static_cast<std::byte*>(moved), LargeStoreRelease{remapped});
        madvise(moved, remapped, MADV_HUGEPAGE);
        return true;
    }
    // Only an unmapped store growing to 2 MiB or more gets here; its bytes are copied into a new
    // mapping.
    LargeStore grown = allocateLargeStore(newBytes);
    if (!grown)
        return false;
    if (store)
        std::memcpy(grown.get(), store.get(), oldBytes < newBytes ? oldBytes : newBytes);
    store = std::move(grown);
    return true;
}

std::size_t mappedLargeStoreBytes() { return mappedBytes.load(std::memory_order_relaxed); }

} // namespace plt::kernel
