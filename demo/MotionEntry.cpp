#include "demo/MotionEntry.h"

#include "path/Motion.h"
#include "platform/kernel/Kernel.h"

#include <cstdint>

namespace demo {

namespace {

// Words per entry of a list block; 0 for the types without entries to fill.
int EntryWords(int nType)
{
    switch (nType) {
    case path::MOTION_POSITIONS: return 3;
    case path::MOTION_POSITIONS_SIZES: return 5;
    case path::MOTION_BACKGROUND: return 9;
    default: return 0;
    }
}

} // namespace

void SetMotionEntry(HGLOBAL hMotion, int i, int x, int y, int cx, int cy, int nDelay)
{
    if (!hMotion)
        return;
    auto* words = static_cast<std::int16_t*>(GlobalLock(hMotion));
    if (!words)
        return;
    const auto& list = *reinterpret_cast<const path::MOTIONLIST*>(words);
    const int entryWords = EntryWords(list.info.nType);
    // The header is three words; the entry must lie wholly inside the block as well as
    // inside the count, so a count word larger than the block cannot lead past its end.
    const long end = 2L * (3L + long(entryWords) * (long(i) + 1));
    if (entryWords > 0 && i >= 0 && i < list.nCount && end <= long(GlobalSize(hMotion))) {
        std::int16_t* entry = words + 3 + entryWords * i;
        entry[0] = std::int16_t(nDelay);
        entry[1] = std::int16_t(x);
        entry[2] = std::int16_t(y);
        if (entryWords > 3) {
            entry[3] = std::int16_t(cx);
            entry[4] = std::int16_t(cy);
        }
    }
    GlobalUnlock(hMotion);
}

} // namespace demo
