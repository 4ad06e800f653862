// Effects 100 to 107 through PlayTransition: which lines of the comb each frame step of the
// growing lines has copied (frame counts, spacing and line thickness, grains beyond the
// extent and of 1 and less), and the rectangle the corner stretches fill after each step.
// The fixture checks that no drawing object or memory block outlives a test.
#include "../engine/EngineTestSupport.h"

#include "EffectStage.h"
#include "EffectsTestSupport.h"
#include "engine/TransInfo.h"
#include "tests/support/PixelImage.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

using namespace enginetest;
using namespace engine;
using effectstest::FrameHook;
using effectstest::Box;
using effectstest::describe;

namespace {

using Image = testsupport::PixelImage;
using testsupport::sameImage;

// The shared stage for one effect: a target of w x h at (7, 9) of a screen 20 larger, its
// picture at (5, 3) of a source 10 larger.
constexpr effectstest::StageLayout kLayout{
    .x = 7, .y = 9, .xs = 5, .ys = 3, .screenMarginX = 20, .screenMarginY = 20, .pictureMarginX = 10, .pictureMarginY = 10};

class Stage : public effectstest::Stage {
public:
    Stage(int effect, int w, int h) : effectstest::Stage(w, h, kLayout), effect_(effect) {}

    TRANSINFO request(int grain, int subGrain, DWORD rop = SRCCOPY) const
    {
        return effectstest::Stage::request(effect_, grain, subGrain, rop);
    }

    // The smallest box (relative to the target) holding every pixel that is not black; empty
    // when there is none.
    static Box drawnBox(const Image& image)
    {
        int l = image.width, t = image.height, r = 0, b = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if ((image.at(x, y) & 0x00FFFFFFu) != 0) {
                    l = std::min(l, x);
                    t = std::min(t, y);
                    r = std::max(r, x + 1);
                    b = std::max(b, y + 1);
                }
        return r <= l ? Box{0, 0, 0, 0} : Box{l - kLayout.x, t - kLayout.y, r - l, b - t};
    }

private:
    int effect_;
};

using GrowingLineTest = EngineTest;

// ---------------------------------------------------------------------------------------
// Growing lines.

bool alongRows(int effect) { return effect == 100 || effect == 101; }
bool forward(int effect) { return effect == 100 || effect == 102; }

struct CombCase {
    int effect;
    int w;
    int h;
    int grain;
    int subGrain;
    int sp;     // the spacing the comb must have
    int th;     // the thickness of its lines
    int frames; // the number of frame steps
};

std::ostream& operator<<(std::ostream& os, const CombCase& c)
{
    return os << "effect " << c.effect << " " << c.w << "x" << c.h << " grain " << c.grain << " subgrain "
              << c.subGrain;
}

// The lines of the comb in frame k (0-based), relative to the target and cut to it: from
// the origin the lines stand at (k - sp + j) * sp + k * th; from the far edge at
// n + sp * sp - k * (sp + th) - j * sp.
std::vector<Box> combLines(const CombCase& c, int k)
{
    const bool rows = alongRows(c.effect);
    const int n = rows ? c.h : c.w;
    std::vector<Box> lines;
    for (int j = 0; j <= c.sp; ++j) {
        const int t = forward(c.effect) ? (k - c.sp + j) * c.sp + k * c.th : n + c.sp * c.sp - k * (c.sp + c.th) - j * c.sp;
        const int from = std::max(t, 0), to = std::min(t + c.th, n);
        if (to > from)
            lines.push_back(rows ? Box{0, from, c.w, to - from} : Box{from, 0, to - from, c.h});
    }
    return lines;
}

class GrowingLineComb : public GrowingLineTest, public ::testing::WithParamInterface<CombCase> {};

TEST_P(GrowingLineComb, EveryStepAddsTheLinesOfTheCombAndTheLastCompletesThePicture)
{
    const CombCase& c = GetParam();
    Stage stage(c.effect, c.w, c.h);
    std::vector<Box> sofar;
    FrameHook hook;
    hook.onEach = [&] {
        const std::vector<Box> lines = combLines(c, hook.frames - 1);
        sofar.insert(sofar.end(), lines.begin(), lines.end());
        EXPECT_TRUE(sameImage(stage.read(), stage.copied(sofar))) << "after step " << hook.frames;
    };
    SetFrameObserver(&hook);
    const WORD result = PlayTransition(stage.request(c.grain, c.subGrain));
    SetFrameObserver(nullptr);

    EXPECT_NE(result, 0);
    EXPECT_EQ(GetTransStatus(), TS_RUNNING);
    EXPECT_EQ(hook.frames, c.frames);
    EXPECT_TRUE(sameImage(stage.read(), stage.whole())) << "at the end";
}

const CombCase kCombCases[] = {
    // 100 rows, grain 12: spacing 12; thickness 1 gives 19 steps from 144 rows before the
    // target, thickness 5 gives 15.
    {100, 30, 100, 12, 1, 12, 1, 19},
    {100, 30, 100, 12, 5, 12, 5, 15},
    {101, 30, 100, 12, 1, 12, 1, 19},
    {101, 30, 100, 12, 5, 12, 5, 15},
    {102, 100, 30, 12, 1, 12, 1, 19},
    {103, 100, 30, 12, 5, 12, 5, 15},
    // Grain 1 and less: spacing 2; a subgrain beyond the spacing is the spacing.
    {100, 20, 21, 1, 1, 2, 1, 9},
    {101, 20, 21, 0, 7, 2, 2, 7},
    {102, 21, 20, -4, 0, 2, 1, 9},
    {103, 21, 20, 1, -1, 2, 1, 9},
    // A grain beyond the extent: a quarter of the extent.
    {100, 25, 40, 90, 3, 10, 3, 11},
    {103, 40, 25, 90, 3, 10, 3, 11},
    // Fewer than eight lines: the spacing is still 2.
    {101, 9, 3, 12, 1, 2, 1, 3},
    {102, 1, 5, 12, 2, 2, 2, 2},
};

INSTANTIATE_TEST_SUITE_P(Combs, GrowingLineComb, ::testing::ValuesIn(kCombCases));

class GrowingLineEachEffect : public GrowingLineTest, public ::testing::WithParamInterface<int> {};

TEST_P(GrowingLineEachEffect, PutsThePictureDownWithTheRasterOperation)
{
    Stage stage(GetParam(), 23, 17);
    PlayTransition(stage.request(3, 2, NOTSRCCOPY));
    EXPECT_TRUE(sameImage(stage.read(), stage.whole(NOTSRCCOPY)));
}

INSTANTIATE_TEST_SUITE_P(Effects, GrowingLineEachEffect, ::testing::Values(100, 101, 102, 103));

// ---------------------------------------------------------------------------------------
// Corner stretches.

struct StretchCase {
    int effect;
    int w;
    int h;
    int grain;
    int frames;
    // The part of the target covered after some steps: {step (1-based), box}.
    std::vector<std::pair<int, Box>> covered;
};

std::ostream& operator<<(std::ostream& os, const StretchCase& c)
{
    return os << "effect " << c.effect << " " << c.w << "x" << c.h << " grain " << c.grain;
}

class GrowingLineCorner : public GrowingLineTest, public ::testing::WithParamInterface<StretchCase> {};

// Each step scales the whole picture into a rectangle holding the one before, so what is
// not black after a step is exactly that step's rectangle.
TEST_P(GrowingLineCorner, EachStepFillsItsRectangleFromTheCorner)
{
    const StretchCase& c = GetParam();
    Stage stage(c.effect, c.w, c.h);
    std::vector<Box> boxes;
    FrameHook hook;
    hook.onEach = [&] { boxes.push_back(Stage::drawnBox(stage.read())); };
    SetFrameObserver(&hook);
    const WORD result = PlayTransition(stage.request(c.grain, 0));
    SetFrameObserver(nullptr);

    EXPECT_NE(result, 0);
    ASSERT_EQ(hook.frames, c.frames);
    for (const auto& [step, box] : c.covered)
        EXPECT_EQ(describe(boxes[std::size_t(step - 1)]), describe(box)) << "after step " << step;
    EXPECT_TRUE(sameImage(stage.read(), stage.whole())) << "at the end";
}

const Box kNothing{0, 0, 0, 0};

const StretchCase kStretchCases[] = {
    // 400 x 300, grain 12: 25 steps of 16 x 12 after an empty first frame.
    {104, 400, 300, 12, 26, {{1, kNothing}, {2, Box{0, 0, 16, 12}}, {14, Box{0, 0, 208, 156}}, {26, Box{0, 0, 400, 300}}}},
    {105, 400, 300, 12, 26, {{1, kNothing}, {2, Box{384, 0, 16, 12}}, {26, Box{0, 0, 400, 300}}}},
    {106, 400, 300, 12, 26, {{1, kNothing}, {2, Box{384, 288, 16, 12}}, {26, Box{0, 0, 400, 300}}}},
    {107, 400, 300, 12, 26, {{1, kNothing}, {2, Box{0, 288, 16, 12}}, {26, Box{0, 0, 400, 300}}}},
    // 100 x 300, grain 40: two steps of 40 x 150 from a 20 x 0 start at the lower right.
    {106, 100, 300, 40, 3, {{1, kNothing}, {2, Box{40, 150, 60, 150}}, {3, Box{0, 0, 100, 300}}}},
    // The remainder of the divisions is the first frame: 50 x 23 with grain 7 makes 3 steps
    // of 16 x 7 from 2 x 2.
    {104, 50, 23, 7, 4, {{1, Box{0, 0, 2, 2}}, {2, Box{0, 0, 18, 9}}, {3, Box{0, 0, 34, 16}}}},
    {105, 50, 23, 7, 4, {{1, Box{48, 0, 2, 2}}, {2, Box{32, 0, 18, 9}}}},
    {106, 50, 23, 7, 4, {{1, Box{48, 21, 2, 2}}, {3, Box{16, 7, 34, 16}}}},
    {107, 50, 23, 7, 4, {{1, Box{0, 21, 2, 2}}, {2, Box{0, 14, 18, 9}}}},
    // A grain beyond the shorter side is that side: one step from nothing to everything.
    {104, 30, 20, 50, 2, {{1, kNothing}}},
    {107, 20, 30, 50, 2, {{1, kNothing}}},
    // Grains of 0 and less are 1: four steps of one line along the shorter side, the
    // longer side by 6 / 4 = 1 and its remainder of 2 from the start.
    {105, 6, 4, 0, 5, {{1, kNothing}, {2, Box{3, 0, 3, 1}}, {4, Box{1, 0, 5, 3}}}},
    {106, 4, 6, -3, 5, {{1, kNothing}, {2, Box{3, 3, 1, 3}}}},
};

INSTANTIATE_TEST_SUITE_P(Corners, GrowingLineCorner, ::testing::ValuesIn(kStretchCases));

} // namespace
