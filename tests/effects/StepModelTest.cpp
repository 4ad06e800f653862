// Every registered effect's step model against its routine: the model's count for a grain, a
// subgrain and a target size is the number of frame steps the routine makes, counted through
// the frame observer without pacing, over a table of sizes (1 x 1, odd, narrow, 640 x 480 and
// 1920 x 1080 at the catalogue's grains) and grains. Where the routine draws its count at
// random, the model gives the expected count and the test holds it to a tolerance. The palette
// fades are counted on the palette display (elsewhere the driver runs Random Rectangles in
// their place, with its own model).
#include "../engine/EngineTestSupport.h"
#include "EffectStage.h"

#include "effects/EffectRegistry.h"
#include "engine/EffectCatalogue.h"
#include "engine/StepModel.h"
#include "platform/kernel/CRand.h"

#include <cmath>
#include <string>
#include <vector>

using namespace enginetest;

namespace {

bool isPaletteFade(int effect) { return effect >= 67 && effect <= 73; }

struct Size {
    int cx;
    int cy;
};
struct Grains {
    int grain; // -1: the catalogue's for the size
    int subGrain;
};

// How far a drawn count may lie from its expected value, from this size on: on a few pixels
// the random polygons are mostly empty regions, each counted as one pixel.
constexpr double kRandomTolerance = 0.2;
constexpr int kRandomFromSide = 16;

class StepModelTest : public EngineTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { start(isPaletteFade(GetParam()) ? DisplayKind::Palette256 : DisplayKind::TrueColor); }

    // The routine's steps and the model's count for the grains the request runs with.
    void compare(int effect, Size s, Grains asked)
    {
        const engine::EFFECTDEFAULTS d = engine::GetEffectDefaults(effect, s.cx, s.cy);
        const int grain = asked.grain == -1 ? d.nGrain : asked.grain;
        const int subGrain = asked.subGrain == -1 ? d.nSubGrain : asked.subGrain;
        const std::string where = std::to_string(s.cx) + " x " + std::to_string(s.cy) + ", grain "
            + std::to_string(grain) + ", subgrain " + std::to_string(subGrain);
        const effectstest::Stage stage(s.cx, s.cy);
        effectstest::FrameHook hook;
        engine::SetFrameObserver(&hook);
        plt::crt::srand(7);
        engine::PlayTransition(stage.request(effect, grain, subGrain));
        engine::SetFrameObserver(nullptr);
        ASSERT_EQ(engine::GetTransStatus(), engine::TS_RUNNING) << where;

        const engine::StepModel model = engine::GetStepModel(effect);
        ASSERT_NE(model.steps, nullptr);
        const std::int64_t counted = model.steps(grain, subGrain, s.cx, s.cy);
        if (model.expected) {
            if (s.cx < kRandomFromSide || s.cy < kRandomFromSide)
                return;
            EXPECT_LE(std::abs(double(hook.frames - counted)), kRandomTolerance * double(counted) + 2)
                << where << ": " << hook.frames << " drawn, " << counted << " expected";
        } else if (effect == 67) {
            // Pictures whose colours cannot be merged into one palette fade twice, through
            // the background colour.
            EXPECT_TRUE(hook.frames == counted || hook.frames == 2 * counted) << where << ": " << hook.frames;
        } else {
            EXPECT_EQ(hook.frames, counted) << where;
        }
    }
};

TEST_P(StepModelTest, CountsTheRoutinesSteps)
{
    const int effect = GetParam();
    const Size small[] = {{1, 1}, {2, 2}, {3, 1}, {7, 5}, {2, 37}, {41, 3}, {64, 48}, {101, 77}};
    const Grains grains[] = {{-1, -1}, {1, 1}, {2, 3}, {5, 2}, {7, 9}, {16, 4}, {40, 40}, {200, 1}};
    for (Size s : small)
        for (Grains g : grains)
            compare(effect, s, g);
    for (Grains g : {Grains{-1, -1}, Grains{13, 5}})
        compare(effect, Size{640, 480}, g);
    compare(effect, Size{1920, 1080}, Grains{-1, -1});
}

std::vector<int> registeredEffects()
{
    std::vector<int> list;
    for (const effects::RegisteredEffect& e : effects::RegisteredEffects())
        list.push_back(e.nEffect);
    return list;
}

INSTANTIATE_TEST_SUITE_P(Registered, StepModelTest, ::testing::ValuesIn(registeredEffects()),
    [](const auto& test) { return "effect" + std::to_string(test.param); });

// Every effect whose count no setting makes finer says why.
TEST(StepModels, ThoseThatCannotFollowAskedTimeSayWhy)
{
    for (const effects::RegisteredEffect& e : effects::RegisteredEffects()) {
        ASSERT_NE(e.stepModel.steps, nullptr) << "effect " << e.nEffect;
        if (e.stepModel.knobs == engine::StepKnobs::None) {
            EXPECT_NE(e.stepModel.fixedBecause, nullptr) << "effect " << e.nEffect;
        }
    }
}

} // namespace
