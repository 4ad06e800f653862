// Effects 9, 10, 48 and 49 through PlayTransition: which lines every frame step copies and
// how many steps there are (with the last, shorter slat or band, a grain beyond the extent
// and grains of 1 and less), the final picture, the raster operation without a picture, a
// failed copy, and stopping. The fixture checks that no drawing object or memory block
// outlives a test.
#include "../engine/EngineTestSupport.h"
#include "EffectStage.h"
#include "EffectsTestSupport.h"

#include "effects/EffectRegistry.h"
#include "engine/TransInfo.h"
#include "tests/support/PixelImage.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

using namespace enginetest;
using namespace engine;
using effectstest::Box;
using effectstest::FrameHook;

namespace {

using Image = testsupport::PixelImage;
using testsupport::sameImage;

bool alongRows(int effect) { return effect == 9 || effect == 48; }

// Lines [from, to) along the effect's axis, relative to the target.
struct Span {
    int from;
    int to;
};
using Frame = std::vector<Span>;

// The shared stage for one effect: a black screen of 130 x 130 whatever the target, the
// target of w x h at (7, 9), its picture at (5, 3) of a source 10 larger; it puts the
// picture down, and reads the screen, line by line along the effect's axis.
constexpr effectstest::StageLayout kLayout{
    .x = 7, .y = 9, .xs = 5, .ys = 3, .pictureMarginX = 10, .pictureMarginY = 10, .screenWidth = 130, .screenHeight = 130};

class Stage : public effectstest::Stage {
public:
    Stage(int effect, int w, int h) : effectstest::Stage(w, h, kLayout), effect_(effect) {}

    TRANSINFO request(int grain, DWORD rop = SRCCOPY) const
    {
        return effectstest::Stage::request(effect_, grain, -1, rop);
    }

    // The black screen with the picture put down with rop in the given lines of the target.
    Image expected(const std::vector<Span>& spans, DWORD rop = SRCCOPY) const
    {
        const bool rows = alongRows(effect_);
        std::vector<Box> parts;
        for (const Span& s : spans)
            parts.push_back(rows ? Box{0, s.from, target.cx, s.to - s.from} : Box{s.from, 0, s.to - s.from, target.cy});
        return copied(parts, rop);
    }

    // The lines of the target (along the effect's axis) in which two screens differ.
    std::vector<int> linesChanged(const Image& before, const Image& after) const
    {
        const bool rows = alongRows(effect_);
        std::vector<int> lines;
        for (int l = 0; l < (rows ? target.cy : target.cx); ++l)
            for (int a = 0; a < (rows ? target.cx : target.cy); ++a) {
                const int x = target.x + (rows ? a : l), y = target.y + (rows ? l : a);
                if (before.at(x, y) != after.at(x, y)) {
                    lines.push_back(l);
                    break;
                }
            }
        return lines;
    }

private:
    int effect_;
};

using BlindTest = EngineTest;

// ---------------------------------------------------------------------------------------
// Which lines every frame step copies.

struct BandCase {
    int effect;
    int w;
    int h;
    int grain;
    std::vector<Frame> frames; // the lines each step copies
};

std::ostream& operator<<(std::ostream& os, const BandCase& c)
{
    return os << "effect " << c.effect << " " << c.w << "x" << c.h << " grain " << c.grain;
}

std::vector<int> linesOf(const Frame& f)
{
    std::vector<int> lines;
    for (const Span& s : f)
        for (int l = s.from; l < s.to; ++l)
            lines.push_back(l);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// One-line frames: each step copies the lines listed.
std::vector<Frame> slats(std::initializer_list<std::initializer_list<int>> perFrame)
{
    std::vector<Frame> frames;
    for (const auto& lines : perFrame) {
        Frame f;
        for (int l : lines)
            f.push_back(Span{l, l + 1});
        frames.push_back(f);
    }
    return frames;
}

// Every line of the extent n, one per step.
std::vector<Frame> oneLineEach(int n)
{
    std::vector<Frame> frames;
    for (int l = 0; l < n; ++l)
        frames.push_back(Frame{Span{l, l + 1}});
    return frames;
}

class BlindBandFrames : public BlindTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(BlindBandFrames, EveryStepCopiesItsLinesAndTheLastCompletesThePicture)
{
    const BandCase& c = GetParam();
    Stage stage(c.effect, c.w, c.h);
    std::vector<std::vector<int>> drawn;
    Image previous = stage.read();
    std::vector<Span> sofar;
    FrameHook hook;
    hook.onEach = [&] {
        const Image now = stage.read();
        const std::size_t k = drawn.size();
        drawn.push_back(stage.linesChanged(previous, now));
        if (k < c.frames.size()) {
            sofar.insert(sofar.end(), c.frames[k].begin(), c.frames[k].end());
            EXPECT_TRUE(sameImage(now, stage.expected(sofar))) << "after step " << k + 1;
        }
        previous = now;
    };
    SetFrameObserver(&hook);
    const WORD result = PlayTransition(stage.request(c.grain));
    SetFrameObserver(nullptr);

    EXPECT_NE(result, 0);
    EXPECT_EQ(GetTransStatus(), TS_RUNNING);
    ASSERT_EQ(drawn.size(), c.frames.size());
    for (std::size_t k = 0; k < drawn.size(); ++k)
        EXPECT_EQ(drawn[k], linesOf(c.frames[k])) << "step " << k + 1;
    EXPECT_TRUE(sameImage(stage.read(), stage.whole())) << "at the end";
}

const BandCase kBandCases[] = {
    // Blinds: a period of 8 over 21 lines, the last slat 5 lines short.
    {9, 30, 21, 8, slats({{0, 8, 16}, {1, 9, 17}, {2, 10, 18}, {3, 11, 19}, {4, 12, 20}, {5, 13}, {6, 14}, {7, 15}})},
    {10, 21, 30, 8, slats({{0, 8, 16}, {1, 9, 17}, {2, 10, 18}, {3, 11, 19}, {4, 12, 20}, {5, 13}, {6, 14}, {7, 15}})},
    // A grain beyond the extent: the period is the extent, one line per step.
    {9, 20, 12, 50, oneLineEach(12)},
    {10, 12, 20, 13, oneLineEach(12)},
    // Grains of 1 and less: period 2.
    {9, 20, 5, 1, slats({{0, 2, 4}, {1, 3}})},
    {9, 20, 5, 0, slats({{0, 2, 4}, {1, 3}})},
    {10, 5, 20, -3, slats({{0, 2, 4}, {1, 3}})},
    // One line: the period is still 2, and the second step copies nothing.
    {9, 20, 1, 8, slats({{0}, {}})},
    {10, 1, 20, 1, slats({{0}, {}})},
    // Skip lines: 35 lines in bands of 10, bands 0 and 3, then 2 and 1.
    {48, 40, 35, 10, {{{0, 10}, {30, 35}}, {{20, 30}, {10, 20}}}},
    {49, 35, 40, 10, {{{0, 10}, {30, 35}}, {{20, 30}, {10, 20}}}},
    // 30 lines: bands 0 and 1, then band 2 alone.
    {48, 40, 30, 10, {{{0, 10}, {10, 20}}, {{20, 30}}}},
    {49, 30, 40, 10, {{{0, 10}, {10, 20}}, {{20, 30}}}},
    // 45 lines: the last, short band is even and comes alone in the third step.
    {48, 40, 45, 10, {{{0, 10}, {30, 40}}, {{20, 30}, {10, 20}}, {{40, 45}}}},
    {49, 9, 20, 4, {{{0, 4}, {4, 8}}, {{8, 9}}}},
    // Grain 1 over 7 lines: four steps, the even lines downward, the odd ones upward.
    {48, 20, 7, 1, {{{0, 1}, {5, 6}}, {{2, 3}, {3, 4}}, {{4, 5}, {1, 2}}, {{6, 7}}}},
    {49, 7, 20, -2, {{{0, 1}, {5, 6}}, {{2, 3}, {3, 4}}, {{4, 5}, {1, 2}}, {{6, 7}}}},
    // A grain at least the extent: the whole picture in one step.
    {48, 40, 12, 50, {{{0, 12}}}},
    {49, 12, 20, 12, {{{0, 12}}}},
    {48, 40, 1, 5, {{{0, 1}}}},
};

INSTANTIATE_TEST_SUITE_P(Blinds, BlindBandFrames, ::testing::ValuesIn(kBandCases));

// The horizontal blinds on 100 rows with grain 8: eight steps, step i copies rows i, i + 8,
// ..., 13 rows in the first four steps and 12 in the last four.
TEST_F(BlindTest, HorizontalBlindsOnAHundredRowsTakeEightStepsOfAtMostThirteenRows)
{
    Stage stage(9, 40, 100);
    std::vector<std::vector<int>> drawn;
    Image previous = stage.read();
    FrameHook hook;
    hook.onEach = [&] {
        const Image now = stage.read();
        drawn.push_back(stage.linesChanged(previous, now));
        previous = now;
    };
    SetFrameObserver(&hook);
    PlayTransition(stage.request(8));
    SetFrameObserver(nullptr);

    ASSERT_EQ(drawn.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const std::vector<int>& rows = drawn[std::size_t(i)];
        EXPECT_EQ(rows.size(), i < 4 ? 13u : 12u) << "step " << i + 1;
        for (std::size_t k = 0; k < rows.size(); ++k)
            EXPECT_EQ(rows[k], i + 8 * int(k)) << "step " << i + 1;
    }
    EXPECT_TRUE(sameImage(stage.read(), stage.whole()));
}

// ---------------------------------------------------------------------------------------
// The raster operation, a missing picture, a failed copy, stopping.

class BlindEachEffect : public BlindTest, public ::testing::WithParamInterface<int> {};

TEST_P(BlindEachEffect, PutsThePictureDownWithTheRasterOperation)
{
    Stage stage(GetParam(), 23, 17);
    PlayTransition(stage.request(3, NOTSRCCOPY));
    EXPECT_TRUE(sameImage(stage.read(), stage.whole(NOTSRCCOPY)));
}

// Without a picture a raster operation that needs none still fills the target.
TEST_P(BlindEachEffect, WithoutAPictureDrawsWithTheRasterOperationAlone)
{
    Stage stage(GetParam(), 23, 17);
    TRANSINFO r = stage.request(3, WHITENESS);
    r.hdcSrc = 0;
    EXPECT_NE(PlayTransition(r), 0);
    EXPECT_TRUE(sameImage(stage.read(), stage.whole(WHITENESS)));
}

// A copy that fails (a raster operation that needs the missing picture) does not end the
// effect: every step still comes, and the result is the failure of the last copy.
TEST_P(BlindEachEffect, AFailedCopyDoesNotStopTheStepsAndIsTheResult)
{
    Stage stage(GetParam(), 23, 17);
    FrameHook hook;
    SetFrameObserver(&hook);
    PlayTransition(stage.request(4));
    const int steps = hook.frames;
    hook.frames = 0;
    TRANSINFO r = stage.request(4);
    r.hdcSrc = 0;
    EXPECT_EQ(PlayTransition(r), 0);
    SetFrameObserver(nullptr);
    EXPECT_EQ(hook.frames, steps);
    EXPECT_GT(steps, 1);
}

TEST_P(BlindEachEffect, AStopEndsTheEffectAtThatStep)
{
    Stage stage(GetParam(), 23, 17);
    Image atSecond;
    FrameHook hook;
    hook.stopAt = 2;
    hook.onEach = [&] { atSecond = stage.read(); };
    SetFrameObserver(&hook);
    PlayTransition(stage.request(4));
    SetFrameObserver(nullptr);
    EXPECT_EQ(hook.frames, 2);
    EXPECT_EQ(GetTransStatus(), TS_STOPPED);
    EXPECT_TRUE(sameImage(stage.read(), atSecond)) << "nothing is drawn after the stop";
    EXPECT_FALSE(sameImage(stage.read(), stage.whole())) << "the picture is not complete yet";
}

INSTANTIATE_TEST_SUITE_P(Effects, BlindEachEffect, ::testing::Values(9, 10, 48, 49));

} // namespace
