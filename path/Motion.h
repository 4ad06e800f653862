// Making, filling and freeing the MOTIONINFO blocks handed to the engine. A block is movable,
// zero-initialised global memory of signed 16-bit words: word 0 the type (0 positions,
// 1 positions with sizes, 2 background only, 3 Bezier path), word 1 a background bitmap or 0,
// and for types 0 to 2 word 2 the entry count. A type-3 block holds a PATHINFO in words 2-24.
#pragma once

#include "path/PathInfo.h"
#include "platform/Win16Types.h"

#include <cstddef>
#include <cstdint>

namespace path {

constexpr int MOTION_POSITIONS = 0;
constexpr int MOTION_POSITIONS_SIZES = 1;
constexpr int MOTION_BACKGROUND = 2;
constexpr int MOTION_PATH = 3;

// The words of a block by name, for reading a locked block in place.

// MOTIONINFO: the words every block starts with.
struct MOTIONINFO {
    std::int16_t nType;         // MOTION_POSITIONS .. MOTION_PATH
    std::int16_t hbmBackground; // the screen under the picture's first place, or 0
};
// A block of type 0, 1 or 2: the head, the entry count, then the entries.
struct MOTIONLIST {
    MOTIONINFO info;
    std::int16_t nCount;
};
// An entry of type 0: the delay before the step and the picture's new top-left corner.
struct MOTIONPLACE {
    std::int16_t nDelay;
    std::int16_t x, y;
};
// An entry of type 1: the same with the picture's new size.
struct MOTIONPLACESIZE {
    std::int16_t nDelay;
    std::int16_t x, y;
    std::int16_t cx, cy;
};
// A block of type 3: the head, then the path in words 2 to 24.
struct MOTIONPATH {
    MOTIONINFO info;
    PATHINFO path;
};
static_assert(sizeof(MOTIONINFO) == 4 && sizeof(MOTIONLIST) == 6, "entries start at word 3");
static_assert(sizeof(MOTIONPLACE) == 6 && sizeof(MOTIONPLACESIZE) == 10, "6 and 10 bytes per entry");
static_assert(offsetof(MOTIONPATH, path) == 4 && sizeof(MOTIONPATH) == 50, "the path in words 2 to 24");

// A new block: 12 + 6, 10 or 18 bytes per entry for types 0, 1, 2; 50 bytes for type 3;
// 0 for any other type or when memory fails.
HGLOBAL AllocMotion(int nType, HBITMAP hbmBackground, int nCount);
// Copies the path into words 2 to 24 of a type-3 block; other blocks, a 0 handle or a block
// that cannot be locked are left alone.
void SetMotionPath(HGLOBAL hMotion, const PATHINFO* pPath);
// Frees the block; 0 is ignored.
void FreeMotion(HGLOBAL hMotion);

} // namespace path
