#include "platform/kernel/LargeStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using plt::kernel::allocateLargeStore;
using plt::kernel::LargeStore;
using plt::kernel::resizeLargeStore;

constexpr std::size_t kLargePage = std::size_t(2) << 20;

bool allZero(const std::byte* p, std::size_t n)
{
    return std::all_of(p, p + n, [](std::byte b) { return b == std::byte{0}; });
}

// Every size comes back zeroed and writable to its last byte; a store of a large page or
// more starts on a large page, where the kernel can back it with one.
TEST(LargeStore, StoresAreZeroedAndLargeOnesStartOnALargePage)
{
    for (std::size_t bytes : {std::size_t(1), std::size_t(4095), kLargePage - 1, kLargePage, std::size_t(8294400)}) {
        SCOPED_TRACE(bytes);
        LargeStore store = allocateLargeStore(bytes);
        ASSERT_TRUE(store);
        EXPECT_TRUE(allZero(store.get(), bytes));
        store.get()[bytes - 1] = std::byte{7};
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(store.get()) % 16, 0u);
        if (bytes >= kLargePage) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(store.get()) % kLargePage, 0u);
        }
    }
    EXPECT_FALSE(allocateLargeStore(0));
    EXPECT_FALSE(allocateLargeStore(SIZE_MAX)) << "a size beyond any mapping is refused, not wrapped";
}

TEST(LargeStore, ResizingKeepsTheBytesAcrossBothKindsOfStore)
{
    struct Step {
        std::size_t from, to;
    };
    const Step steps[] = {{100, 5000}, {5000, 3 * kLargePage}, {3 * kLargePage, 7 * kLargePage + 3},
        {7 * kLargePage + 3, 10}, {kLargePage / 2, kLargePage / 4}};
    for (const Step s : steps) {
        SCOPED_TRACE(testing::Message() << s.from << " -> " << s.to);
        LargeStore store = allocateLargeStore(s.from);
        ASSERT_TRUE(store);
        for (std::size_t i = 0; i < s.from; ++i)
            store.get()[i] = std::byte(i * 31 + 7);
        ASSERT_TRUE(resizeLargeStore(store, s.from, s.to));
        if (store.get_deleter().mapped > 0 && s.to > s.from) {
            EXPECT_TRUE(allZero(store.get() + s.from, s.to - s.from)) << "a mapped store grows by zero bytes";
        }
        store.get()[s.to - 1] = std::byte{1};
        for (std::size_t i = 0; i + 1 < std::min(s.from, s.to); ++i)
            ASSERT_EQ(store.get()[i], std::byte(i * 31 + 7)) << "byte " << i;
    }
    LargeStore store = allocateLargeStore(64);
    EXPECT_FALSE(resizeLargeStore(store, 64, 0));
    EXPECT_TRUE(store) << "a refused resize leaves the store as it was";
}

// The count of mapped bytes follows every mapped store through its life, large pages whole,
// and leaves heap stores out.
TEST(LargeStore, MappedBytesCountEveryMappedStoreWhileItLives)
{
    using plt::kernel::mappedLargeStoreBytes;
    const std::size_t before = mappedLargeStoreBytes();
    {
        LargeStore small = allocateLargeStore(4096);
        EXPECT_EQ(mappedLargeStoreBytes(), before);
        LargeStore frame = allocateLargeStore(8294400); // a 1080p frame: four large pages
        EXPECT_EQ(mappedLargeStoreBytes(), before + 4 * kLargePage);
        ASSERT_TRUE(resizeLargeStore(frame, 8294400, 5 * kLargePage + 1));
        EXPECT_EQ(mappedLargeStoreBytes(), before + 6 * kLargePage);
        ASSERT_TRUE(resizeLargeStore(small, 4096, kLargePage));
        EXPECT_EQ(mappedLargeStoreBytes(), before + 7 * kLargePage) << "a heap store grown into a mapping counts";
    }
    EXPECT_EQ(mappedLargeStoreBytes(), before);
}

} // namespace
