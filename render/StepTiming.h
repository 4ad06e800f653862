// The delays of one transition's frame steps, as the engine asks for them or stretched (or
// shrunk) so that the steps together last a chosen time. The steps keep their order and
// their share of the time: with delays of their own each step gets the time its delay has
// in the whole; when no step waits at all, each gets an equal share. Times are whole
// milliseconds; each step ends at the exact share of the time so far, rounded down, so the
// steps end together at the chosen time, with no drift however many there are.
#pragma once

namespace render {

// What a drawing pass of a transition asked for: its steps and their delays.
struct StepCount {
    long steps = 0;
    long delayMs = 0; // the sum of the steps' delays, a negative one counted as 0
};

class StepTiming {
public:
    // The engine's own delays.
    StepTiming() = default;
    // Steps like those of `counted` lasting `durationMs` together.
    StepTiming(const StepCount& counted, long durationMs);

    // The delay of the next step, which asks for `engineDelayMs`; called once per step, in
    // order. A step beyond those counted waits no time.
    int next(int engineDelayMs);

private:
    bool scaled_ = false;
    long durationMs_ = 0;
    long weights_ = 0; // the sum of every step's weight: its delay, or 1 when none waits
    bool byDelay_ = true;
    long weightSoFar_ = 0;
    long endSoFar_ = 0; // where the steps so far end, ms
};

} // namespace render
