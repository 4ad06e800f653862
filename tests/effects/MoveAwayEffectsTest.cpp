// The move-away effects through PlayTransition. The old screen is a gradient in which every
// pixel names its own place, so a frame tells where the old screen stands: each frame must
// be exactly the old screen moved whole to that place and cut to the target, with the
// picture on the rest of the target. The paths are checked against positions written out
// here; a second play with SRCINVERT over a black old screen shows that every frame puts the
// picture only on what the old screen has just left.
#include "../engine/EngineTestSupport.h"

#include "EffectStage.h"
#include "EffectsTestSupport.h"
#include "engine/TransInfo.h"
#include "platform/core/CreationFaults.h"
#include "tests/support/PixelImage.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

using namespace enginetest;
using namespace engine;

namespace {

using Image = testsupport::PixelImage;
using testsupport::sameImage;

// Where the old screen's top-left corner stands, relative to the target's.
struct Offset {
    int dx = 0;
    int dy = 0;
    bool operator==(const Offset&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Offset& o) { return os << "(" << o.dx << ", " << o.dy << ")"; }

// Old-screen pixels carry bit 23 and their own place; picture pixels never carry bit 23.
constexpr std::uint32_t kOldMark = 0x800000u;
std::uint32_t oldPixel(int x, int y) { return kOldMark | std::uint32_t(x) << 11 | std::uint32_t(y); }

// A memory screen with a w x h target at (6, 6) and a picture of random colours at (3, 5) of
// its source. The old screen is the gradient, or black.
constexpr effectstest::StageLayout kLayout{.x = 6, .y = 6, .pictureMarginX = 6, .pictureMarginY = 8};

class Stage : public effectstest::Stage {
public:
    Stage(int w, int h, bool blackOldScreen) : effectstest::Stage(w, h, kLayout, Unpainted{})
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                screen.surface().setPixel(x, y, blackOldScreen ? 0u : oldPixel(x, y));
        std::mt19937 rng(std::uint32_t(w * 1009 + h));
        for (int y = 0; y < h + kLayout.pictureMarginY; ++y)
            for (int x = 0; x < w + kLayout.pictureMarginX; ++x)
                picture.surface().setPixel(x, y, (rng() & 0x7FFFFFu) | 0x010101u);
        old = read();
        source = readDc(picture.dc, w + kLayout.pictureMarginX, h + kLayout.pictureMarginY);
    }

    // Plays the effect and returns the screen after every frame step.
    std::vector<Image> play(const TRANSINFO& r)
    {
        std::vector<Image> shots;
        effectstest::FrameHook hook;
        hook.onEach = [&] { shots.push_back(read()); };
        SetFrameObserver(&hook);
        result = PlayTransition(r);
        SetFrameObserver(nullptr);
        return shots;
    }

    // The old screen with the picture in the target and the old screen's own target part at
    // `at` over it, cut to the target; no offset: the picture alone.
    Image compose(std::optional<Offset> at) const
    {
        const int w = target.cx, h = target.cy;
        Image image = old;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int sx = x - (at ? at->dx : 0), sy = y - (at ? at->dy : 0);
                const bool underOld = at && sx >= 0 && sx < w && sy >= 0 && sy < h;
                image.set(target.x + x, target.y + y,
                    underOld ? old.at(target.x + sx, target.y + sy) : source.at(xs + x, ys + y));
            }
        return image;
    }

    // Where a frame shows the old screen's corner, read off the first old-screen pixel inside
    // the target; nothing when none shows.
    std::optional<Offset> oldScreenAt(const Image& frame) const
    {
        for (int y = target.y; y < target.bottom(); ++y)
            for (int x = target.x; x < target.right(); ++x)
                if (const std::uint32_t p = frame.at(x, y); p & kOldMark)
                    return Offset{x - int(p >> 11 & 0x7FFu), y - int(p & 0x7FFu)};
        return std::nullopt;
    }

    Image source;
    WORD result = 0;
};

// ---------------------------------------------------------------------------------------
// Paths: the old screen's place after every frame step.

struct PathCase {
    int effect;
    int w;
    int h;
    int grain;
    int subGrain;
    std::vector<Offset> path;
};

std::ostream& operator<<(std::ostream& os, const PathCase& c)
{
    return os << "effect " << c.effect << " " << c.w << "x" << c.h << " grain " << c.grain;
}

// The path with its x and y turned by the signs.
std::vector<Offset> mirrored(std::vector<Offset> path, int sx, int sy)
{
    for (Offset& o : path)
        o = Offset{o.dx * sx, o.dy * sy};
    return path;
}

// 100 x 50 by 10: ten frames of 10 right and 5 down, ending on the far corner.
const std::vector<Offset> kLine100x50{
    {10, 5}, {20, 10}, {30, 15}, {40, 20}, {50, 25}, {60, 30}, {70, 35}, {80, 40}, {90, 45}, {100, 50}};
// 400 x 300 with grain 90 and subgrain 100: 45 degrees a frame, the radius from 45 on by
// min(100, 300 / 4) = 75; the sixth position lies wholly above the target and ends the path.
const std::vector<Offset> kSpiral400x300{{31, 31}, {0, 119}, {-137, 137}, {-269, 0}, {-244, -243}, {0, -419}};

class MoveAwayPaths : public EngineTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(MoveAwayPaths, EachFrameShowsTheOldScreenAtTheNextPlaceOfItsPath)
{
    const PathCase& c = GetParam();
    Stage stage(c.w, c.h, false);
    const std::vector<Image> shots = stage.play(stage.request(c.effect, c.grain, c.subGrain));
    ASSERT_EQ(shots.size(), c.path.size()) << "frame steps";
    for (std::size_t k = 0; k < shots.size(); ++k)
        ASSERT_TRUE(sameImage(shots[k], stage.compose(c.path[k]))) << "after step " << k + 1 << " at " << c.path[k];
    EXPECT_TRUE(sameImage(stage.read(), stage.compose(std::nullopt)));
    EXPECT_EQ(GetTransStatus(), TS_RUNNING);
}

INSTANTIATE_TEST_SUITE_P(MoveAway, MoveAwayPaths,
    ::testing::Values(
        // Straight by 30 over 100: the fourth frame uncovers everything, the fifth call ends.
        PathCase{90, 100, 20, 30, 0, {{30, 0}, {60, 0}, {90, 0}, {120, 0}}},
        PathCase{94, 100, 20, 30, 0, {{-30, 0}, {-60, 0}, {-90, 0}, {-120, 0}}},
        PathCase{92, 20, 100, 30, 0, {{0, 30}, {0, 60}, {0, 90}, {0, 120}}},
        PathCase{96, 20, 100, 30, 0, {{0, -30}, {0, -60}, {0, -90}, {0, -120}}},
        // Uneven: the last step takes the old screen 2 beyond the edge.
        PathCase{90, 7, 5, 3, 0, {{3, 0}, {6, 0}, {9, 0}}},
        // A grain of 0 moves one pixel a frame.
        PathCase{96, 4, 3, 0, 0, {{0, -1}, {0, -2}, {0, -3}, {0, -4}}},
        PathCase{91, 100, 50, 10, 0, kLine100x50}, PathCase{93, 100, 50, 10, 0, mirrored(kLine100x50, -1, 1)},
        PathCase{95, 100, 50, 10, 0, mirrored(kLine100x50, -1, -1)},
        PathCase{97, 100, 50, 10, 0, mirrored(kLine100x50, 1, -1)},
        // Diagonals whose sides do not divide: the shorter side's moves fall between the
        // longer's, and the last frame makes only what is left, landing on the corner.
        PathCase{91, 7, 3, 2, 0, {{2, 1}, {4, 2}, {6, 2}, {7, 3}}},
        PathCase{93, 3, 7, 3, 0, {{-1, 3}, {-2, 6}, {-3, 7}}},
        // Spirals: the grain is cut to 45 degrees.
        PathCase{98, 400, 300, 90, 100, kSpiral400x300}, PathCase{99, 400, 300, 90, 100, mirrored(kSpiral400x300, -1, 1)},
        // A target smaller than half the step: the radius starts at 2 x max(w, h) = 10, so the
        // one frame puts the old screen off the target instead of none leaving it in place.
        PathCase{98, 5, 4, 45, 1, {{7, 7}}}, PathCase{99, 5, 4, 45, 1, {{-7, 7}}}));

// ---------------------------------------------------------------------------------------
// Every effect at odd, narrow and tiny sizes: the old screen moves whole, in its direction,
// the picture fills the rest, and each newly uncovered pixel is drawn once.

struct RunCase {
    int effect;
    int w;
    int h;
    int grain;
    int subGrain;
};

std::ostream& operator<<(std::ostream& os, const RunCase& c)
{
    return os << "effect " << c.effect << " " << c.w << "x" << c.h << " grain " << c.grain << "/" << c.subGrain;
}

std::vector<RunCase> runCases()
{
    std::vector<RunCase> cases;
    for (int effect = 90; effect <= 99; ++effect)
        for (auto [w, h] : {std::pair{37, 23}, std::pair{2, 31}, std::pair{1, 1}})
            for (int grain : {1, 7})
                // Spirals also with a radius that grows by 1: the old screen circles close to
                // the corner, passing back over what it has uncovered.
                cases.push_back(RunCase{effect, w, h, grain, effect >= 98 && grain == 7 ? 1 : 8});
    return cases;
}

// The direction of effects 90 to 97, as signs of x and y.
Offset directionOf(int effect)
{
    constexpr Offset kDirections[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    return kDirections[effect - 90];
}

// Whether a coordinate of the path lies on the side s of the start (on the axis when s is 0).
bool towards(int v, int s) { return s == 0 ? v == 0 : v * s >= 0; }

class MoveAwayRuns : public EngineTest, public ::testing::WithParamInterface<RunCase> {
protected:
    // The old screen's place in every frame, each frame checked to be exactly that place over
    // the picture; the last frame shows the picture alone.
    std::vector<std::optional<Offset>> pathOf(const RunCase& c)
    {
        Stage stage(c.w, c.h, false);
        const std::vector<Image> shots = stage.play(stage.request(c.effect, c.grain, c.subGrain));
        std::vector<std::optional<Offset>> path;
        for (const Image& shot : shots) {
            path.push_back(stage.oldScreenAt(shot));
            EXPECT_TRUE(sameImage(shot, stage.compose(path.back()))) << "after step " << path.size();
        }
        EXPECT_FALSE(path.empty());
        EXPECT_TRUE(sameImage(stage.read(), stage.compose(std::nullopt)));
        return path;
    }
};

TEST_P(MoveAwayRuns, TheOldScreenMovesWholeInItsDirectionUntilThePictureFillsTheTarget)
{
    const RunCase& c = GetParam();
    const std::vector<std::optional<Offset>> path = pathOf(c);
    if (c.effect >= 98 || path.empty())
        return;
    const Offset d = directionOf(c.effect);
    Offset before;
    for (const std::optional<Offset>& at : path) {
        if (!at)
            continue;
        EXPECT_TRUE(towards(at->dx, d.dx) && towards(at->dy, d.dy)) << *at;
        EXPECT_GE(std::abs(at->dx), std::abs(before.dx)) << *at;
        EXPECT_GE(std::abs(at->dy), std::abs(before.dy)) << *at;
        before = *at;
    }
}

// SRCINVERT over a black old screen leaves the picture only where it is drawn an odd number
// of times after the old screen last lay there: every frame must show the picture exactly
// where the old screen is not, as a frame of the same path over the gradient does.
TEST_P(MoveAwayRuns, EachFrameDrawsThePictureOnlyOnWhatTheOldScreenHasJustLeft)
{
    const RunCase& c = GetParam();
    const std::vector<std::optional<Offset>> path = pathOf(c);
    Stage black(c.w, c.h, true);
    const std::vector<Image> shots = black.play(black.request(c.effect, c.grain, c.subGrain, SRCINVERT));
    ASSERT_EQ(shots.size(), path.size());
    for (std::size_t k = 0; k < shots.size(); ++k)
        ASSERT_TRUE(sameImage(shots[k], black.compose(path[k]))) << "after step " << k + 1;
}

INSTANTIATE_TEST_SUITE_P(MoveAway, MoveAwayRuns, ::testing::ValuesIn(runCases()));

// ---------------------------------------------------------------------------------------
// Whichever creation fails (the snapshot's DC, palette or bitmap among them), the picture
// still comes in whole: without a snapshot the old screen is not moved, but every part of the
// target it leaves is drawn.

class MoveAwayFaults : public EngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(MoveAwayFaults, WithoutItsSnapshotTheEffectStillEndsOnThePicture)
{
    const int effect = GetParam();
    Stage stage(23, 17, false);
    plt::failCreationAt(0);
    PlayTransition(stage.request(effect, 4, 2));
    const long creations = plt::creationsMade();
    ASSERT_GT(creations, 0);
    for (long n = 1; n <= creations; ++n) {
        PatBlt(stage.screen.dc, 0, 0, stage.width, stage.height, BLACKNESS);
        plt::failCreationAt(n);
        PlayTransition(stage.request(effect, 4, 2));
        plt::failCreationAt(0);
        Image expected = stage.compose(std::nullopt);
        for (std::uint32_t& p : expected.pixels)
            if (p & kOldMark)
                p = 0;
        EXPECT_TRUE(sameImage(stage.read(), expected)) << "creation " << n << " of " << creations << " failed";
    }
}

INSTANTIATE_TEST_SUITE_P(MoveAway, MoveAwayFaults, ::testing::Range(90, 100));

} // namespace
