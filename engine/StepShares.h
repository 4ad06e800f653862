// A time of whole milliseconds shared out over a number of steps: step i ends at
// T x (i + 1) / N, rounded down, so the shares are as even as whole milliseconds allow,
// they add up to T exactly however many steps there are, and there is no drift. A step beyond
// the N counted gets no time.
#pragma once

#include <cstdint>

namespace engine {

class StepShares {
public:
    StepShares() = default;
    StepShares(std::uint32_t totalMs, std::int64_t steps) : totalMs_(totalMs), steps_(steps > 0 ? steps : 0) {}

    // Where step i ends, in ms from the start: T for every step from N - 1 on.
    std::uint32_t endOf(std::int64_t i) const
    {
        if (i + 1 >= steps_)
            return totalMs_;
        return std::uint32_t(std::int64_t(totalMs_) * (i + 1) / steps_);
    }
    // The share of step i: 0 for a step beyond those counted.
    std::uint32_t shareOf(std::int64_t i) const
    {
        if (i < 0 || i >= steps_)
            return 0;
        return endOf(i) - (i == 0 ? 0 : endOf(i - 1));
    }
    std::int64_t steps() const { return steps_; }
    std::uint32_t totalMs() const { return totalMs_; }

private:
    std::uint32_t totalMs_ = 0;
    std::int64_t steps_ = 0;
};

} // namespace engine
