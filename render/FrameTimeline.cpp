#include "render/FrameTimeline.h"

#include <algorithm>

namespace render {

long FrameTimeline::advance(long startMs)
{
    // Output frames whose end (j + 1) * 1000 / fps lies at or before the new start.
    const long done = startMs * fps_ / 1000;
    const long count = std::max(0L, done - emitted_);
    emitted_ += count;
    return count;
}

long FrameTimeline::finish(long endMs, bool shownBefore)
{
    const long covering = (endMs * fps_ + 999) / 1000;
    const long count = std::max(shownBefore ? 0L : 1L, covering - emitted_);
    emitted_ += count;
    return count;
}

} // namespace render
