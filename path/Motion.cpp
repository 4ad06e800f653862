#include "path/Motion.h"

#include "platform/kernel/Kernel.h"

#include <cstdint>
#include <cstring>

namespace path {

namespace {

// Bytes of a block of `nType` with `nCount` entries; 0 for an unknown type.
DWORD MotionBlockSize(int nType, int nCount)
{
    switch (nType) {
    case MOTION_POSITIONS: return DWORD(6 * nCount + 12);
    case MOTION_POSITIONS_SIZES: return DWORD(10 * nCount + 12);
    case MOTION_BACKGROUND: return DWORD(18 * nCount + 12);
    case MOTION_PATH: return 50;
    default: return 0;
    }
}

} // namespace

HGLOBAL AllocMotion(int nType, HBITMAP hbmBackground, int nCount)
{
    if (nCount < 0)
        return 0;
    const DWORD size = MotionBlockSize(nType, nCount);
    if (size == 0)
        return 0;
    const HGLOBAL hMotion = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!hMotion)
        return 0;
    auto* words = static_cast<std::int16_t*>(GlobalLock(hMotion));
    if (!words) {
        GlobalFree(hMotion);
        return 0;
    }
    words[0] = static_cast<std::int16_t>(nType);
    words[1] = static_cast<std::int16_t>(hbmBackground);
    if (nType != MOTION_PATH)
        words[2] = static_cast<std::int16_t>(nCount);
    GlobalUnlock(hMotion);
    return hMotion;
}

void SetMotionPath(HGLOBAL hMotion, const PATHINFO* pPath)
{
    if (!hMotion || !pPath)
        return;
    auto* words = static_cast<std::int16_t*>(GlobalLock(hMotion));
    if (!words)
        return;
    if (words[0] == MOTION_PATH && GlobalSize(hMotion) >= 50)
        std::memcpy(words + 2, pPath, sizeof(PATHINFO));
    GlobalUnlock(hMotion);
}

void FreeMotion(HGLOBAL hMotion)
{
    if (hMotion)
        GlobalFree(hMotion);
}

} // namespace path
