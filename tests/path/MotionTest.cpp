/*
 * Checks the global memory blocks that hold motions: their size, their leading words and the zero
 * fill after them. A block is allocated by type, locked to be read as 16-bit words, then unlocked
 * and freed. A path is copied into a path block, while a list block must come through the same
 * call unchanged.
 */
#include "path/Motion.h"

#include "platform/kernel/Kernel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

using namespace path;

struct BlockCase {
    int type;
    int count;
    DWORD bytes; // 0: no block
};

TEST(Motion, BlockSizesAndHeaderWords)
{
    // The lists take 12 bytes plus 6, 10 or 18 an entry: 12 + 50 * 6 = 312, 12 + 110 * 10 = 1112,
    // 12 + 2 * 18 = 48.
    const BlockCase cases[] = {
        {MOTION_POSITIONS, 50, 312},
        {MOTION_POSITIONS_SIZES, 110, 1112},
        {MOTION_BACKGROUND, 2, 48},
        {MOTION_PATH, 0, 50},
        {4, 10, 0},
        {-1, 10, 0},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.type);
        const HGLOBAL h = AllocMotion(c.type, 0x2005, c.count);
        if (c.bytes == 0) {
            EXPECT_EQ(h, 0);
            continue;
        }
        ASSERT_NE(h, 0);
        EXPECT_EQ(GlobalSize(h), c.bytes);
        const auto* words = static_cast<const std::int16_t*>(GlobalLock(h));
        EXPECT_EQ(words[0], c.type);
        EXPECT_EQ(words[1], 0x2005);
        EXPECT_EQ(words[2], c.type == MOTION_PATH ? 0 : c.count); // a path block has no count
        for (DWORD i = 3; i < c.bytes / 2; ++i)
            ASSERT_EQ(words[i], 0) << "word " << i;
        GlobalUnlock(h);
        FreeMotion(h);
    }
}

TEST(Motion, PathGoesIntoPathBlocksOnly)
{
    PATHINFO p = DefaultPath();
    p.nStepDelay = 7;
    p.cySrcEnd = -2;

    const HGLOBAL pathBlock = AllocMotion(MOTION_PATH, 0, 0);
    SetMotionPath(pathBlock, &p);
    const auto* words = static_cast<const std::int16_t*>(GlobalLock(pathBlock));
    EXPECT_EQ(words[0], MOTION_PATH);
    // The path starts at the third word, where a list keeps its count.
    EXPECT_EQ(std::memcmp(words + 2, &p, sizeof p), 0);
    GlobalUnlock(pathBlock);

    const HGLOBAL listBlock = AllocMotion(MOTION_POSITIONS, 0, 20);
    SetMotionPath(listBlock, &p);
    const auto* list = static_cast<const std::int16_t*>(GlobalLock(listBlock));
    EXPECT_EQ(list[2], 20);
    // 20 positions take 12 + 20 * 6 = 132 bytes, which is 66 words.
    for (int i = 3; i < 66; ++i)
        ASSERT_EQ(list[i], 0);
    GlobalUnlock(listBlock);

    SetMotionPath(0, &p); // ignored
    FreeMotion(pathBlock);
    FreeMotion(listBlock);
    FreeMotion(0);
}

} // namespace
