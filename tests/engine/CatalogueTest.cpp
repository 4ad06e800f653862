// The effect catalogue's defaults.
#include "engine/EffectCatalogue.h"

#include <gtest/gtest.h>

namespace {

using engine::GetEffectDefaults;

TEST(EffectDefaults, EffectsWithoutARowGetEightEightZero)
{
    // The list takes both edges of the valid range, since 0 lies below the first row and
    // kEffectCount one past the last, and also values far outside it. The 640 x 480 size must have
    // no influence when there is no row to interpolate.
    for (int effect : {0, engine::kEffectCount, 500, -1, -32768}) {
        auto d = GetEffectDefaults(effect, 640, 480);
        EXPECT_EQ(d.nGrain, 8) << effect;
        EXPECT_EQ(d.nSubGrain, 8) << effect;
        EXPECT_EQ(d.nDelay, 0) << effect;
    }
    EXPECT_EQ(engine::EffectRow(engine::kEffectCount), nullptr);
    EXPECT_EQ(engine::EffectRow(-1), nullptr);
}

TEST(EffectDefaults, InterpolateLinearlyByTheMeanSide)
{
    struct Case {
        int effect, cx, cy;
        int grain, subGrain, delay;
    };
    // The mean side is (cx + cy) / 2 in whole numbers, and T cuts towards zero, which matters for
    // falling values: -15 x 560 / 320 is -26.25, so T gives -26 and the delay 39, where rounding
    // down would give 38.
    const Case cases[] = {
        {9, 640, 480, 8, 0, 39},      // mean side 560: delay 65 + T(-15 x 560 / 320)
        {16, 320, 320, 16, 16, 15},   // mean side 320 gives the 320 columns exactly
        {16, 1, 1, 4, 4, 10},         // mean side 1 (truncated from 1): nearly the 0 columns
        {1, 1920, 1080, 5, 0, 1},     // grain 1 + T(1500 / 320); delay 10 + T(-5 x 1500 / 320) = -13 -> 1
        {45, 640, 480, 0, 1, 1},      // grain 40 + T(-24 x 560 / 320) = -2 -> 0
        {104, 0, 0, 2, 0, 10},
        {74, 33, 34, 2, 8, 29},       // m = 33: subgrain 6 + T(26 x 33 / 320), delay 30 + T(-15 x 33 / 320)
    };
    for (const Case& c : cases) {
        auto d = GetEffectDefaults(c.effect, c.cx, c.cy);
        EXPECT_EQ(d.nGrain, c.grain) << "effect " << c.effect;
        EXPECT_EQ(d.nSubGrain, c.subGrain) << "effect " << c.effect;
        EXPECT_EQ(d.nDelay, c.delay) << "effect " << c.effect;
    }
}

TEST(EffectDefaults, NeverNegativeAndDelayAtLeastOneForEveryRow)
{
    for (int effect = 1; effect < engine::kEffectCount; ++effect) {
        // Large sides drive falling values far below zero: effect 1 at 16000 has delay 10 - 250 =
        // -240, which must come out as 1.
        for (int side : {1, 100, 320, 1000, 4000, 16000}) {
            auto d = GetEffectDefaults(effect, side, side);
            EXPECT_GE(d.nGrain, 0);
            EXPECT_GE(d.nSubGrain, 0);
            EXPECT_GE(d.nDelay, 1);
        }
        const auto& row = engine::EffectTable[std::size_t(effect)];
        EXPECT_GE(row.nTransMethod, 1);
        EXPECT_LE(row.nTransMethod, 3);
    }
}

} // namespace
