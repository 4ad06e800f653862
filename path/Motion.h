// Making, filling and freeing the MOTIONINFO blocks handed to the engine. A block is movable,
// zero-initialised global memory of signed 16-bit words: word 0 the type (0 positions,
// 1 positions with sizes, 2 background only, 3 Bezier path), word 1 a background bitmap or 0,
// and for types 0 to 2 word 2 the entry count. A type-3 block holds a PATHINFO in words 2-24.
#pragma once

#include "path/PathInfo.h"
#include "platform/Win16Types.h"

namespace path {

constexpr int MOTION_POSITIONS = 0;
constexpr int MOTION_POSITIONS_SIZES = 1;
constexpr int MOTION_BACKGROUND = 2;
constexpr int MOTION_PATH = 3;

// A new block: 12 + 6, 10 or 18 bytes per entry for types 0, 1, 2; 50 bytes for type 3;
// 0 for any other type or when memory fails.
HGLOBAL AllocMotion(int nType, HBITMAP hbmBackground, int nCount);
// Copies the path into words 2 to 24 of a type-3 block; other blocks, a 0 handle or a block
// that cannot be locked are left alone.
void SetMotionPath(HGLOBAL hMotion, const PATHINFO* pPath);
// Frees the block; 0 is ignored.
void FreeMotion(HGLOBAL hMotion);

} // namespace path
