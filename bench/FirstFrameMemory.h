// What a slide holds in memory when its first frame is drawn: the C heap in use and the
// mapped stores of the platform's large bitmaps and blocks, which never pass through malloc,
// noted by a frame observer at the first frame of a transition, on a headless screen of the
// slide's size.
#pragma once

#include "engine/Pacing.h"
#include "platform/gdi/GdiState.h"
#include "platform/kernel/LargeStore.h"
#include "platform/user/Backend.h"

#include <malloc.h>

#include <cstddef>

namespace bench {

inline std::size_t memoryInUse()
{
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd + plt::kernel::mappedLargeStoreBytes();
}

struct FirstFrameMemory : engine::FrameObserver {
    std::size_t atFirstFrame = 0;
    bool seen = false;
    void onFrame(HDC, int) override
    {
        if (!seen)
            atFirstFrame = memoryInUse();
        seen = true;
    }
};

// A true-colour headless screen of the given size; transitions run without waiting.
inline void startHeadlessScreen(int width, int height)
{
    plt::gdi::DisplayConfig config;
    config.width = width;
    config.height = height;
    plt::gdi::resetGdi(config);
    plt::user::useHeadlessBackend();
    engine::SetPacingMode(engine::PACING_NONE, 0);
}

} // namespace bench
