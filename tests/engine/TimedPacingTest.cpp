// A transition paced on the clock: when its steps are due, which are drawn together, how
// often the window is shown, and how a stop or Escape ends it. The polling mode runs on a
// test clock: the effect's drawing is the test moving it on between steps, and the pacing's
// reads move it on by 1/64 ms each from the second read after a step on (a wait reads it in
// a loop).
#include "EngineTestSupport.h"

#include "engine/StepShares.h"

#include <chrono>
#include <cstdint>
#include <numeric>
#include <vector>

using namespace enginetest;
using namespace engine;

namespace {

constexpr DWORD kStart = 0xFFFFF000u; // the clock wraps round during the transitions
constexpr int kTicksPerMs = 64;
std::uint64_t ticks = 0; // since kStart
bool drawn = false;      // the test moved the clock on since the last read

DWORD testClock()
{
    if (!drawn)
        ++ticks;
    drawn = false;
    return kStart + DWORD(ticks / kTicksPerMs);
}
DWORD clockNow() { return kStart + DWORD(ticks / kTicksPerMs); }
// Milliseconds since kStart, across the wrap-around.
long since(DWORD t) { return long(std::int32_t(t - kStart)); }

// What the pacing tells: each step's delay, and when it showed the window, after which step.
struct Recorder : FrameObserver {
    std::vector<int> delays;
    struct Shown {
        long atMs;
        int afterStep; // the step drawn last
    };
    std::vector<Shown> shown;
    void onFrame(HDC, int nDelay) override { delays.push_back(nDelay); }
    void onShown() override { shown.push_back(Shown{since(clockNow()), int(delays.size()) - 1}); }
};

class TimedPacingTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ticks = 0;
        drawn = true;
        SetPacingClock(testClock);
        SetFrameObserver(&recorder);
    }
    void TearDown() override
    {
        SetPacingClock(nullptr);
        TRANSSTATUS = TS_RUNNING; // the status outlives a transition: the next test starts afresh
        EngineTest::TearDown();
    }
    // Steps drawn in `drawMs` each; returns when each step's frame step returned.
    std::vector<long> run(DWORD durationMs, int steps, double drawMs, int refreshHz = 60)
    {
        BeginTimedPacing(durationMs, steps, refreshHz, 27);
        std::vector<long> returned;
        for (int i = 0; i < steps; ++i) {
            ticks += std::uint64_t(drawMs * kTicksPerMs);
            drawn = true;
            EXPECT_EQ(FrameStep(), 0) << "step " << i;
            returned.push_back(since(clockNow()));
        }
        EndPacing();
        return returned;
    }
    // At most one showing per display frame of 1000 / hz ms.
    void expectOnePerDisplayFrame(int hz)
    {
        for (std::size_t k = 1; k < recorder.shown.size(); ++k)
            EXPECT_GE((recorder.shown[k].atMs - recorder.shown[k - 1].atMs) * hz, 1000)
                << "showings " << k - 1 << " and " << k;
    }
    Recorder recorder;
};

TEST_F(TimedPacingTest, StepsWaitForTheirTimeAndTheWindowIsShownOncePerDisplayFrame)
{
    SetPacingMode(PACING_POLL, window);
    // Ten steps over 100 ms drawn at once: due every 10 ms, shown every 17 ms at most.
    const StepShares shares(100, 10);
    run(100, 10, 0.0);
    expectOnePerDisplayFrame(60);
    ASSERT_FALSE(recorder.shown.empty());
    for (const Recorder::Shown& s : recorder.shown) {
        EXPECT_GE(s.atMs, long(shares.endOf(s.afterStep))) << "step " << s.afterStep << " shown before its time";
        if (s.afterStep + 1 < 10) {
            EXPECT_LT(s.atMs, long(shares.endOf(s.afterStep + 1)) + 1) << "a step due was held back";
        }
    }
    EXPECT_EQ(recorder.shown.back().afterStep, 9) << "the last step is shown";
    EXPECT_GE(recorder.shown.back().atMs, 100);
    EXPECT_LE(recorder.shown.back().atMs, 100 + 17);
    EXPECT_LT(recorder.shown.size(), 10u) << "steps due within one display frame are shown together";
    EXPECT_EQ(std::accumulate(recorder.delays.begin(), recorder.delays.end(), 0), 100);
}

TEST_F(TimedPacingTest, LateStepsAreDrawnTogetherWithoutWaiting)
{
    SetPacingMode(PACING_POLL, window);
    // A thousand steps due every 0.1 ms, each drawn in 0.5 ms: all late.
    const std::vector<long> returned = run(100, 1000, 0.5);
    EXPECT_LE(returned.back(), 510) << "no step waits once it is late";
    expectOnePerDisplayFrame(60);
    // Shown about every display frame all the same, so the input is looked at.
    EXPECT_GE(recorder.shown.size(), 500u / 17 - 1);
    for (std::size_t k = 1; k < recorder.shown.size(); ++k)
        EXPECT_LE(recorder.shown[k].atMs - recorder.shown[k - 1].atMs, 17 + 1);
}

TEST_F(TimedPacingTest, ManyMoreStepsThanMillisecondsLastTheTime)
{
    SetPacingMode(PACING_POLL, window);
    // A pixel fade's hundred thousand steps in 1.2 s, drawn in no time, on a 50 Hz screen.
    const std::vector<long> returned = run(1200, 100000, 0.0, 50);
    EXPECT_GE(returned.back(), 1200);
    EXPECT_LE(returned.back(), 1200 + 20);
    expectOnePerDisplayFrame(50);
    EXPECT_GE(recorder.shown.size(), 55u);
    EXPECT_LE(recorder.shown.size(), 61u);
    EXPECT_EQ(std::accumulate(recorder.delays.begin(), recorder.delays.end(), 0L), 1200);
}

TEST_F(TimedPacingTest, StepsBeyondTheCountDoNotWait)
{
    SetPacingMode(PACING_POLL, window);
    BeginTimedPacing(50, 5, 60, 27);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(FrameStep(), 0);
    const long end = since(clockNow());
    EXPECT_GE(end, 50);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(FrameStep(), 0);
    EXPECT_LE(since(clockNow()) - end, 2) << "the twenty steps a random effect makes beyond its count";
    EXPECT_EQ(recorder.delays.back(), 0);
    EndPacing();
}

TEST_F(TimedPacingTest, AStopOrEscapeEndsItAtTheNextStep)
{
    SetPacingMode(PACING_POLL, window);
    BeginTimedPacing(1000, 100, 60, 27);
    TRANSSTATUS = TS_RUNNING;
    EXPECT_EQ(FrameStep(), 0);
    StopTransition();
    const long before = since(clockNow());
    EXPECT_NE(FrameStep(), 0);
    EXPECT_EQ(TRANSSTATUS, TS_STOPPED);
    EXPECT_LE(since(clockNow()) - before, 1) << "no wait for the step's time";

    BeginTimedPacing(1000, 100, 60, 27);
    TRANSSTATUS = TS_RUNNING;
    PostMessage(window, WM_KEYDOWN, 27, 0L);
    EXPECT_NE(FrameStep(), 0) << "Escape ends the wait";
    EXPECT_EQ(TRANSSTATUS, TS_STOPPED);
    EndPacing();
    MSG msg;
    EXPECT_TRUE(PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) << "the Escape stays for the window";
}

TEST_F(TimedPacingTest, WithoutWaitingEachStepGetsItsShareOfTheTime)
{
    // The renderer's mode: nothing waits, the shares are whole ms and add up to the time.
    SetPacingMode(PACING_NONE, window);
    const std::vector<long> returned = run(1000, 7, 0.0);
    EXPECT_EQ(recorder.delays, (std::vector<int>{142, 143, 143, 143, 143, 143, 143}));
    EXPECT_EQ(returned.back(), 0) << "no wait";
    EXPECT_TRUE(recorder.shown.empty());
    BeginTimedPacing(1000, 7, 60, 27);
    TRANSSTATUS = TS_RUNNING;
    StopTransition();
    EXPECT_NE(FrameStep(), 0);
    EXPECT_EQ(TRANSSTATUS, TS_STOPPED);
    EndPacing();
}

TEST_F(TimedPacingTest, TheTimerModeDispatchesTheWindowsMessagesAndAMotionGoesBackToDelays)
{
    SetPacingClock(nullptr);
    SetPacingMode(PACING_TIMER, window);
    int dispatched = 0;
    windowHook() = [&](UINT m, WPARAM) { dispatched += m == WM_USER + 1; };
    const auto before = std::chrono::steady_clock::now();
    BeginTimedPacing(60, 6, 60, 27);
    for (int i = 0; i < 6; ++i) {
        PostMessage(window, WM_USER + 1, 0, 0L);
        EXPECT_EQ(FrameStep(), 0);
    }
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(59));
    EXPECT_EQ(dispatched, 6) << "the messages of every step, the last one's when the window was shown";
    SetStepDelay(5, 27);
    EXPECT_EQ(FrameStep(), 0);
    EXPECT_EQ(recorder.delays.back(), 5) << "the motion's steps are paced by their delay";
    EndPacing();
}

} // namespace
