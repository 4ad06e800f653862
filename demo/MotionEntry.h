// Filling one entry of a list motion block (MOTIONINFO of type 0, 1 or 2, path/Motion.h)
// that a caller made with AllocMotion.
#pragma once

#include "platform/Win16Types.h"

namespace demo {

// Entry i gets the delay and position, and for types 1 and 2 also the size (the other words
// of a type-2 entry are left alone). A 0 handle, a block that cannot be locked, a path block
// (type 3) or one of an unknown type, and an index outside 0 .. count - 1 or past the end of
// the block change nothing.
void SetMotionEntry(HGLOBAL hMotion, int i, int x, int y, int cx, int cy, int nDelay);

} // namespace demo
