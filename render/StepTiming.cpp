#include "render/StepTiming.h"

#include <algorithm>

namespace render {

StepTiming::StepTiming(const StepCount& counted, long durationMs)
    : scaled_(counted.steps > 0), durationMs_(durationMs), weights_(counted.delayMs > 0 ? counted.delayMs : counted.steps),
      byDelay_(counted.delayMs > 0)
{
}

int StepTiming::next(int engineDelayMs)
{
    const long delay = std::max(engineDelayMs, 0);
    if (!scaled_)
        return int(delay);
    weightSoFar_ = std::min(weights_, weightSoFar_ + (byDelay_ ? delay : 1));
    // weights_ * durationMs_ stays below 2^63: ten million steps of the longest delay, an hour.
    const long end = weightSoFar_ * durationMs_ / weights_;
    const long stepMs = end - endSoFar_;
    endSoFar_ = end;
    return int(stepMs);
}

} // namespace render
