// Choosing the grains of a transition asked to last a time, on models of the shapes the
// effects have: a count that falls with the grain (a wipe's bands), one that rises with it
// (blinds), one of two settings (cells), and one no setting changes.
#include "engine/GrainChoice.h"
#include "engine/StepModel.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace engine;

namespace {

constexpr int kWipe = 200; // numbers of no catalogue row: the models are the test's own
constexpr int kBlinds = 201;
constexpr int kCells = 202;
constexpr int kFixed = 203;
constexpr int kNone = 204;
constexpr int kBand = 205;
constexpr int kShapes = 206;
constexpr int kGrowth = 207;

class GrainChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetStepModel(kWipe, StepModel{[](int g, int, int, int cy) -> std::int64_t { return cy / g + 1; },
            StepKnobs::Grain});
        SetStepModel(kBlinds, StepModel{[](int g, int, int, int) -> std::int64_t { return g; }, StepKnobs::Grain, 40});
        SetStepModel(kCells, StepModel{[](int g, int s, int cx, int cy) -> std::int64_t {
            return std::int64_t((cx + g - 1) / g) * ((cy + s - 1) / s);
        }, StepKnobs::GrainAndSubGrain});
        SetStepModel(kBand, StepModel{[](int g, int, int, int cy) -> std::int64_t { return 20 + cy / g; },
            StepKnobs::Grain});
        SetStepModel(kShapes, StepModel{.steps = [](int g, int s, int cx, int cy) -> std::int64_t {
            return std::int64_t((cx + g - 1) / g) * ((cy + s - 1) / s);
        }, .knobs = StepKnobs::GrainAndSubGrain, .keepsShapes = true});
        // Grows by g and by s more every step, over 1000 pixels: s may be 0.
        SetStepModel(kGrowth, StepModel{.steps = [](int g, int s, int, int) -> std::int64_t {
            std::int64_t steps = 0;
            for (int r = 0, v = g; r <= 1000; v += s, ++steps)
                r += v;
            return steps;
        }, .knobs = StepKnobs::GrainAndSubGrain, .subGrainFloor = 0});
        SetStepModel(kFixed, StepModel{[](int, int, int, int) -> std::int64_t { return 8; }, StepKnobs::None, 0, 0,
            false, "a fixed count"});
    }
    void TearDown() override
    {
        for (int n : {kWipe, kBlinds, kCells, kFixed, kBand, kShapes, kGrowth})
            SetStepModel(n, StepModel{});
    }
};

TEST_F(GrainChoiceTest, StepsAsCloseToOnePerDisplayFrameAsTheModelAllows)
{
    // 1.2 s at 60 Hz: 72 steps wanted, no more.
    const GRAINCHOICE wipe = ChooseGrains(kWipe, 1920, 1080, 72, 2, 0, true, true);
    EXPECT_EQ(wipe.nGrain, 16) << "1080 rows in bands of about 15";
    EXPECT_EQ(wipe.steps, 68);
    EXPECT_EQ(wipe.nSubGrain, 0) << "a subgrain that does not set the count is kept";

    const GRAINCHOICE fewer = ChooseGrains(kWipe, 640, 48, 72, 2, 0, true, false);
    EXPECT_EQ(fewer.nGrain, 1) << "the finest grain when even it makes fewer steps than wanted";
    EXPECT_EQ(fewer.steps, 49);

    const GRAINCHOICE blinds = ChooseGrains(kBlinds, 1920, 1080, 72, 8, 0, true, false);
    EXPECT_EQ(blinds.nGrain, 40) << "no more than the routine's largest grain";
    EXPECT_EQ(blinds.steps, 40);

    const GRAINCHOICE coarsest = ChooseGrains(kBand, 100, 1080, 12, 3, 0, true, false);
    EXPECT_EQ(coarsest.steps, 21) << "where no grain is coarse enough, the coarsest: its steps are drawn together";
    EXPECT_GT(coarsest.nGrain, 540);
}

TEST_F(GrainChoiceTest, TwoSettingsAndTiesGoToTheGivenGrains)
{
    const GRAINCHOICE cells = ChooseGrains(kCells, 1920, 1080, 72, 60, 60, true, true);
    EXPECT_GT(cells.steps, 72 - 8);
    EXPECT_LE(cells.steps, 72);
    // On 8 x 8, four cells come from 4..7 x 4..7, 8 x 2 or 2 x 8: the nearest to the given.
    const GRAINCHOICE tie = ChooseGrains(kCells, 8, 8, 4, 6, 5, true, true);
    EXPECT_EQ(tie.steps, 4);
    EXPECT_EQ(tie.nGrain, 6);
    EXPECT_EQ(tie.nSubGrain, 5);
    const GRAINCHOICE narrow = ChooseGrains(kCells, 8, 8, 4, 1, 9, true, true);
    EXPECT_EQ(narrow.nGrain, 2);
    EXPECT_EQ(narrow.nSubGrain, 8);

    const GRAINCHOICE subOnly = ChooseGrains(kCells, 1920, 1080, 72, 480, 60, false, true);
    EXPECT_EQ(subOnly.nGrain, 480) << "a grain the caller gave is kept";
    EXPECT_EQ(subOnly.steps, std::int64_t(4) * ((1080 + subOnly.nSubGrain - 1) / subOnly.nSubGrain));
    EXPECT_LE(subOnly.steps, 72);
    EXPECT_GE(subOnly.steps, 64);
}

TEST_F(GrainChoiceTest, ShapesAreOnlyMadeSmallerAndAGrowthMayStop)
{
    const GRAINCHOICE many = ChooseGrains(kShapes, 1920, 1080, 72, 60, 60, true, true);
    EXPECT_EQ(many.nGrain, 60) << "576 cells are kept: drawn together, not made larger";
    EXPECT_EQ(many.nSubGrain, 60);
    EXPECT_EQ(many.steps, 576);
    const GRAINCHOICE few = ChooseGrains(kShapes, 1920, 1080, 72, 960, 540, true, true);
    EXPECT_GT(few.steps, 60) << "four cells are made smaller";
    EXPECT_LE(few.steps, 72);

    const GRAINCHOICE growth = ChooseGrains(kGrowth, 1920, 1080, 72, 20, 5, true, true);
    EXPECT_EQ(growth.nSubGrain, 0) << "a steady growth makes the most steps up to 72";
    EXPECT_EQ(growth.nGrain, 14);
    EXPECT_EQ(growth.steps, 72);
}

TEST_F(GrainChoiceTest, KeptWhereNothingIsToBeChosen)
{
    const GRAINCHOICE kept = ChooseGrains(kWipe, 1920, 1080, 72, 2, 0, false, false);
    EXPECT_EQ(kept.nGrain, 2);
    EXPECT_EQ(kept.steps, 541);
    const GRAINCHOICE fixed = ChooseGrains(kFixed, 1920, 1080, 72, 3, 4, true, true);
    EXPECT_EQ(fixed.nGrain, 3);
    EXPECT_EQ(fixed.nSubGrain, 4);
    EXPECT_EQ(fixed.steps, 8);
    const GRAINCHOICE none = ChooseGrains(kNone, 1920, 1080, 72, 3, 4, true, true);
    EXPECT_EQ(none.steps, 0) << "no model: no count";
    EXPECT_EQ(none.nGrain, 3);
    EXPECT_EQ(GetStepModel(-1).steps, nullptr);
}

} // namespace
