// PlayTransition with a time: which grains the routine gets, the delays its steps report, and
// that a request without a time is paced as before. The routine is the test's own, a wipe of
// its grain's bands over the target's rows that makes as many frame steps as its model says
// (or fewer, when told to), on the no-wait pacing.
#include "EngineTestSupport.h"

#include "engine/EffectCall.h"
#include "engine/EffectCatalogue.h"
#include "engine/StepModel.h"
#include "engine/TransInfo.h"

#include <numeric>
#include <vector>

using namespace enginetest;
using namespace engine;

namespace {

constexpr int kEffect = 3; // a row whose defaults are a grain, no subgrain and a delay

std::int64_t bandSteps(int grain, int, int, int cy) { return cy / std::max(grain, 1) + 1; }

struct Seen {
    int grain = 0;
    int subGrain = 0;
    int stepsLeftOut = 0; // the routine ends this many steps early
};
Seen seen;

WORD bandRoutine(const EffectCall& c)
{
    seen.grain = c.nGrain;
    seen.subGrain = c.nSubGrain;
    const std::int64_t steps = bandSteps(c.nGrain, c.nSubGrain, c.cxDest, c.cyDest) - seen.stepsLeftOut;
    for (std::int64_t i = 0; i < steps; ++i)
        if (FrameStep())
            break;
    return 1;
}

struct Delays : FrameObserver {
    std::vector<int> delays;
    void onFrame(HDC, int nDelay) override { delays.push_back(nDelay); }
    int total() const { return std::accumulate(delays.begin(), delays.end(), 0); }
};

class TimedDriverTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        oldRoutine = SetEffectRoutine(kEffect, bandRoutine);
        oldModel = SetStepModel(kEffect, StepModel{bandSteps, StepKnobs::Grain});
        seen = Seen{};
        SetFrameObserver(&observer);
    }
    void TearDown() override
    {
        SetEffectRoutine(kEffect, oldRoutine);
        SetStepModel(kEffect, oldModel);
        SetTransitionTime(0);
        EngineTest::TearDown();
    }
    TRANSINFO timed(DWORD ms, int grain) const
    {
        TRANSINFO r = request(kEffect, 0); // 40 x 30
        r.nGrain = std::int16_t(grain);
        r.dwDuration = ms;
        return r;
    }

    EffectRoutine oldRoutine = nullptr;
    StepModel oldModel;
    Delays observer;
};

TEST_F(TimedDriverTest, AGrainLeftToTheEngineIsChosenForTheDisplayAndOneGivenIsKept)
{
    // 500 ms at 60 Hz: 30 steps wanted; 30 rows in bands of 1 make 31, of 2 make 16.
    PlayTransition(timed(500, -1));
    EXPECT_EQ(seen.grain, 2);
    EXPECT_EQ(observer.delays.size(), 16u);
    EXPECT_EQ(observer.total(), 500);

    observer.delays.clear();
    PlayTransition(timed(500, 3));
    EXPECT_EQ(seen.grain, 3) << "the caller's grain";
    EXPECT_EQ(observer.delays.size(), 11u);
    EXPECT_EQ(observer.total(), 500) << "the delay is not used";
    EXPECT_EQ(seen.subGrain, GetEffectDefaults(kEffect, 40, 30).nSubGrain);
}

TEST_F(TimedDriverTest, WithoutATimeTheStepsKeepTheirDelay)
{
    TRANSINFO r = timed(0, -1);
    r.nDelay = 25;
    PlayTransition(r);
    EXPECT_EQ(seen.grain, GetEffectDefaults(kEffect, 40, 30).nGrain);
    EXPECT_EQ(observer.delays, std::vector<int>(observer.delays.size(), 25));

    // The program's time stands for a request that gives none.
    observer.delays.clear();
    SetTransitionTime(300);
    PlayTransition(r);
    EXPECT_EQ(observer.total(), 300);
    observer.delays.clear();
    PlayTransition(timed(200, -1));
    EXPECT_EQ(observer.total(), 200) << "the request's own time wins";
}

TEST_F(TimedDriverTest, TheRestOfTheTimeGoesToTheLastScreenWhenTheRoutineMakesFewerSteps)
{
    seen.stepsLeftOut = 4;
    PlayTransition(timed(400, 3));
    ASSERT_EQ(observer.delays.size(), 11u - 4 + 1);
    EXPECT_EQ(observer.total(), 400);
    EXPECT_EQ(observer.delays.back(), 400 - 7 * 400 / 11) << "the screen the routine left, for the rest";
}

} // namespace
