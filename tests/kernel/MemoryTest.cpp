#include "platform/kernel/GlobalMemory.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/LocalMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using plt::kernel::liveGlobalBlocks;
using plt::kernel::liveLocalBlocks;

// Fails the test if the test body leaves a global or local block behind.
class KernelMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        globalsBefore_ = liveGlobalBlocks();
        localsBefore_ = liveLocalBlocks();
    }
    void TearDown() override
    {
        EXPECT_EQ(liveGlobalBlocks(), globalsBefore_) << "global block leaked";
        EXPECT_EQ(liveLocalBlocks(), localsBefore_) << "local block leaked";
    }

private:
    std::size_t globalsBefore_ = 0;
    std::size_t localsBefore_ = 0;
};

bool allBytesAre(const void* bytes, std::size_t count, unsigned char value)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    return std::all_of(p, p + count, [&](unsigned char b) { return b == value; });
}

TEST_F(KernelMemory, ZeroInitBlockCountsLocksAndFrees)
{
    const std::size_t before = liveGlobalBlocks();
    const HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 100000);
    ASSERT_NE(mem, 0);
    EXPECT_EQ(GlobalSize(mem), 100000u);
    EXPECT_EQ(liveGlobalBlocks(), before + 1);

    void* first = GlobalLock(mem);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(allBytesAre(first, 100000, 0));
    EXPECT_EQ(GlobalLock(mem), first);
    EXPECT_EQ(GlobalHandle(first), mem);

    EXPECT_NE(GlobalUnlock(mem), FALSE) << "one lock is left";
    EXPECT_EQ(GlobalUnlock(mem), FALSE) << "lock count is now 0";
    EXPECT_EQ(GlobalUnlock(mem), FALSE) << "unlocking an unlocked block leaves it at 0";
    EXPECT_EQ(GlobalFree(mem), 0);
}

// Small blocks live on the C heap, blocks of megabytes in mappings of their own; a block
// can grow from one kind into the other, and a mapping can grow in place or move.
TEST_F(KernelMemory, ReAllocKeepsContentAndZeroesOnlyTheGrownPart)
{
    struct Growth {
        std::size_t from, to;
    };
    const Growth growths[] = {{1000, 500000}, {1000, 5u << 20}, {3u << 20, 9u << 20}, {(2u << 20) + 1, (4u << 20) - 1}};
    for (const Growth g : growths) {
        SCOPED_TRACE(testing::Message() << g.from << " -> " << g.to);
        const HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, DWORD(g.from));
        ASSERT_NE(mem, 0);
        std::memset(GlobalLock(mem), 0xAB, g.from);
        GlobalUnlock(mem);

        ASSERT_EQ(GlobalReAlloc(mem, DWORD(g.to), GMEM_MOVEABLE | GMEM_ZEROINIT), mem) << "the handle stays the same";
        EXPECT_EQ(GlobalSize(mem), g.to);
        auto* bytes = static_cast<unsigned char*>(GlobalLock(mem));
        EXPECT_TRUE(allBytesAre(bytes, g.from, 0xAB));
        EXPECT_TRUE(allBytesAre(bytes + g.from, g.to - g.from, 0));
        GlobalUnlock(mem);

        ASSERT_EQ(GlobalReAlloc(mem, 10, GMEM_MOVEABLE), mem);
        EXPECT_EQ(GlobalSize(mem), 10u);
        EXPECT_TRUE(allBytesAre(GlobalLock(mem), 10, 0xAB));
        GlobalUnlock(mem);
        EXPECT_EQ(GlobalFree(mem), 0);
    }
}

// Heap and mapped blocks alike, grown back to their old size and past it.
TEST_F(KernelMemory, GrowingAgainAfterShrinkZeroesTheOldTail)
{
    struct Case {
        std::size_t filled, grown;
    };
    for (const Case c : {Case{64, 64}, Case{64, 5u << 20}, Case{3u << 20, 3u << 20}, Case{3u << 20, 9u << 20}}) {
        SCOPED_TRACE(testing::Message() << c.filled << " -> 16 -> " << c.grown);
        const HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, DWORD(c.filled));
        std::memset(GlobalLock(mem), 0xFF, c.filled);
        GlobalUnlock(mem);
        ASSERT_EQ(GlobalReAlloc(mem, 16, GMEM_MOVEABLE), mem);
        ASSERT_EQ(GlobalReAlloc(mem, DWORD(c.grown), GMEM_MOVEABLE | GMEM_ZEROINIT), mem);
        const auto* bytes = static_cast<unsigned char*>(GlobalLock(mem));
        EXPECT_TRUE(allBytesAre(bytes, 16, 0xFF));
        EXPECT_TRUE(allBytesAre(bytes + 16, c.grown - 16, 0)) << "bytes kept from before the shrink must not reappear";
        GlobalUnlock(mem);
        GlobalFree(mem);
    }
}

TEST_F(KernelMemory, LockedOrFixedBlockMovesOnlyWhenAllowed)
{
    const HGLOBAL locked = GlobalAlloc(GMEM_MOVEABLE, 4096);
    void* pointer = GlobalLock(locked);
    EXPECT_EQ(GlobalReAlloc(locked, 1 << 20, 0), 0) << "a locked block may not move";
    EXPECT_EQ(GlobalSize(locked), 4096u);
    EXPECT_EQ(GlobalReAlloc(locked, 1024, 0), locked) << "shrinking needs no move";
    EXPECT_EQ(GlobalLock(locked), pointer);
    GlobalUnlock(locked);
    EXPECT_EQ(GlobalFree(locked), locked) << "a locked block is not freed";
    GlobalUnlock(locked);
    EXPECT_EQ(GlobalReAlloc(locked, 1 << 20, GMEM_MOVEABLE), locked);
    EXPECT_EQ(GlobalFree(locked), 0);

    const HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 16);
    EXPECT_EQ(GlobalReAlloc(fixed, 1 << 20, 0), 0) << "a fixed block may not move";
    EXPECT_EQ(GlobalReAlloc(fixed, 0, GMEM_MODIFY | GMEM_MOVEABLE), fixed) << "made moveable";
    EXPECT_EQ(GlobalSize(fixed), 16u) << "GMEM_MODIFY leaves the size alone";
    EXPECT_EQ(GlobalReAlloc(fixed, 1 << 20, 0), fixed);
    EXPECT_EQ(GlobalFree(fixed), 0);
}

TEST_F(KernelMemory, EmptyBlockHasAHandleButNoBytes)
{
    const HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(mem, 0);
    EXPECT_EQ(GlobalLock(mem), nullptr);
    EXPECT_EQ(GlobalSize(mem), 0u);
    ASSERT_EQ(GlobalReAlloc(mem, 32, GMEM_MOVEABLE | GMEM_ZEROINIT), mem);
    EXPECT_TRUE(allBytesAre(GlobalLock(mem), 32, 0));
    EXPECT_EQ(GlobalReAlloc(mem, 0, GMEM_MOVEABLE), 0) << "a locked block cannot be emptied";
    GlobalUnlock(mem);
    EXPECT_EQ(GlobalReAlloc(mem, 0, GMEM_MOVEABLE), mem);
    EXPECT_EQ(GlobalLock(mem), nullptr);
    EXPECT_EQ(GlobalFree(mem), 0);
}

TEST_F(KernelMemory, HugeRequestsFailWithoutChangingAnything)
{
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0xFFFFFFFFu), 0);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, plt::kernel::kMaxGlobalBlockBytes + 1), 0);
    EXPECT_EQ(LocalAlloc(LMEM_MOVEABLE, 0x10000), 0);

    const HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 8);
    std::memset(GlobalLock(mem), 0x5A, 8);
    GlobalUnlock(mem);
    EXPECT_EQ(GlobalReAlloc(mem, 0xFFFFFFFFu, GMEM_MOVEABLE | GMEM_ZEROINIT), 0);
    EXPECT_EQ(GlobalSize(mem), 8u);
    EXPECT_TRUE(allBytesAre(GlobalLock(mem), 8, 0x5A));
    GlobalUnlock(mem);
    GlobalFree(mem);
}

TEST_F(KernelMemory, BadHandlesFailEveryCall)
{
    const HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, 8);
    const HGLOBAL freed = GlobalAlloc(GMEM_MOVEABLE, 8);
    GlobalFree(freed); // no allocation follows, so its slot stays free
    const HLOCAL local = LocalAlloc(LMEM_MOVEABLE, 8);
    const WORD bitmapKind = 0x2001;

    for (const WORD bad : std::vector<WORD>{0, freed, local, bitmapKind, 0xFFFF}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(GlobalLock(bad), nullptr);
        EXPECT_EQ(GlobalUnlock(bad), FALSE);
        EXPECT_EQ(GlobalSize(bad), 0u);
        EXPECT_EQ(GlobalReAlloc(bad, 16, GMEM_MOVEABLE), 0);
        EXPECT_EQ(GlobalReAlloc(bad, 0, GMEM_MODIFY | GMEM_MOVEABLE), 0);
        EXPECT_EQ(GlobalFree(bad), bad);
    }
    EXPECT_EQ(GlobalHandle(nullptr), 0);
    int notABlock = 0;
    EXPECT_EQ(GlobalHandle(&notABlock), 0);
    for (const WORD bad : std::vector<WORD>{0, global, bitmapKind}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(LocalLock(bad), nullptr);
        EXPECT_EQ(LocalSize(bad), 0u);
        EXPECT_EQ(LocalFree(bad), bad);
    }
    EXPECT_EQ(LocalFree(local), 0);
    EXPECT_EQ(GlobalFree(global), 0);
}

TEST_F(KernelMemory, LocalBlocksFollowTheSameRules)
{
    const HLOCAL mem = LocalAlloc(LHND, 300);
    ASSERT_NE(mem, 0);
    EXPECT_EQ(LocalSize(mem), 300u);
    auto* bytes = static_cast<unsigned char*>(LocalLock(mem));
    ASSERT_NE(bytes, nullptr);
    EXPECT_TRUE(allBytesAre(bytes, 300, 0));
    bytes[0] = 7;
    EXPECT_EQ(LocalReAlloc(mem, 0x10000, LMEM_MOVEABLE), 0) << "over the local heap's limit";
    EXPECT_EQ(LocalFree(mem), mem) << "locked";
    EXPECT_EQ(LocalUnlock(mem), FALSE);
    ASSERT_EQ(LocalReAlloc(mem, 600, LMEM_MOVEABLE | LMEM_ZEROINIT), mem);
    bytes = static_cast<unsigned char*>(LocalLock(mem));
    EXPECT_EQ(bytes[0], 7);
    EXPECT_TRUE(allBytesAre(bytes + 300, 300, 0));
    LocalUnlock(mem);
    EXPECT_EQ(LocalFree(mem), 0);
    EXPECT_EQ(LocalLock(mem), nullptr) << "stale after free";
}

} // namespace
