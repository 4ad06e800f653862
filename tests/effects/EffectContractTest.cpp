// The contract every effect keeps, run over every registered effect (and effect 0, which the
// driver draws itself) on both display kinds, with and without transparency, at sizes from
// 1 x 1 up, odd and even, narrow and large:
// - it ends on the picture (the old screen under the transparent colour) and draws nothing
//   outside the target rectangle;
// - it leaks no drawing object and no memory block (the fixture checks after every test),
//   also when any one of the objects it makes cannot be had;
// - it stops at the step where the stop is asked for and draws nothing after it;
// - a grain of 0 or less draws exactly the frames of grain 1, and one larger than the picture
//   still ends on the picture;
// - an empty target draws nothing.
// A new effect joins by being registered.
#include "../engine/EngineTestSupport.h"
#include "EffectsTestSupport.h"

#include "effects/EffectRegistry.h"
#include "engine/TransInfo.h"
#include "engine/Random.h"
#include "platform/core/CreationFaults.h"
#include "platform/kernel/CRand.h"
#include "tests/support/PixelImage.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

using namespace enginetest;
using namespace engine;
using effectstest::Box;
using effectstest::effectRequest;
using effectstest::liveEverything;

namespace {

// The part of the test window the tests look at (its client area is larger).
constexpr int kScreenWidth = 150;
constexpr int kScreenHeight = 120;
// The old screen; never a colour of the picture.
constexpr COLORREF kOldScreen = RGB(0, 0, 255);
constexpr COLORREF kTransparent = RGB(255, 0, 255);
// Colours every display kind shows exactly (static colours of the palette display).
constexpr COLORREF kPictureColours[] = {RGB(0, 0, 0), RGB(128, 0, 0), RGB(0, 128, 0), RGB(128, 128, 0),
    RGB(0, 0, 128), RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0), RGB(255, 255, 255),
    RGB(0, 255, 255)};

std::vector<int> contractEffects()
{
    std::vector<int> list{0};
    for (const effects::RegisteredEffect& e : effects::RegisteredEffects())
        list.push_back(e.nEffect);
    return list;
}

struct Size {
    int cx;
    int cy;
};
// 1 x 1, odd and even, narrow both ways, and large for the screen.
constexpr Size kSizes[] = {{1, 1}, {2, 2}, {3, 1}, {7, 5}, {8, 6}, {2, 37}, {41, 3}, {64, 48}, {101, 77}};

// Where an effect by design ends on pixels that are not the picture's: the stretched close
// scales the first and the second n / 2 lines of the picture into the two halves of the
// target, so on an odd extent n along its axis the last line of the picture is never shown.
bool endsOffThePicture(int effect, Size s)
{
    return (effect == 63 && s.cy % 2 != 0) || (effect == 66 && s.cx % 2 != 0);
}

using testsupport::PixelImage;
using testsupport::sameImage;


std::uint64_t hashPixels(const PixelImage& image)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::uint32_t p : image.pixels)
        h = (h ^ p) * 0x100000001b3ull;
    return h;
}

// Records a hash of the screen after every frame step, and can stop the transition at one.
struct FrameLog : FrameObserver {
    int stopAt = 0; // 0: never
    PixelImage before;
    std::vector<std::uint64_t> hashes;
    PixelImage last;
    void onFrame(HDC hdc, int) override
    {
        last = readDc(hdc, kScreenWidth, kScreenHeight);
        hashes.push_back(hashPixels(last));
        if (int(hashes.size()) == stopAt)
            StopTransition();
    }
};

class EffectContract : public EngineTest {
protected:
    void start(DisplayKind kind, bool transparency)
    {
        EngineTest::start(kind);
        transparent = transparency;
        // Scrambled effects draw the same frames on every play.
        FixRandomOrderSeed(1);
    }

    // A picture of random colours (with the transparent colour among them) for a target of
    // size s, its picture at (3, 2) of the source.
    void makePicture(Size s, std::uint32_t seed)
    {
        picture = std::make_unique<MemoryDc>(s.cx + 5, s.cy + 4, false);
        std::mt19937 rng(seed);
        for (int y = 0; y < s.cy + 4; ++y)
            for (int x = 0; x < s.cx + 5; ++x) {
                const bool hole = rng() % 6 == 0;
                SetPixel(picture->dc, x, y, hole ? kTransparent : kPictureColours[rng() % std::size(kPictureColours)]);
            }
    }

    void paintOldScreen()
    {
        HBRUSH brush = CreateSolidBrush(kOldScreen);
        RECT all{0, 0, kScreenWidth, kScreenHeight};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }

    // The target of size s, one pixel in from the top-left corner so that the row and column
    // before it can show a stray pixel.
    TRANSINFO request(int effect, Size s, int grain) const
    {
        TRANSINFO r = effectRequest(effect, dc, Box{1, 1, s.cx, s.cy}, picture->dc, 3, 2, grain);
        r.bTransparent = transparent ? 1 : 0;
        r.crTransparent = kTransparent;
        return r;
    }

    // The screen the transition must end on: the old screen with the picture in the target,
    // the old screen kept under the transparent colour.
    PixelImage expectedEnd(Size s) const
    {
        MemoryDc expected(kScreenWidth, kScreenHeight, false);
        HBRUSH brush = CreateSolidBrush(kOldScreen);
        RECT all{0, 0, kScreenWidth, kScreenHeight};
        FillRect(expected.dc, &all, brush);
        DeleteObject(brush);
        for (int y = 0; y < s.cy; ++y)
            for (int x = 0; x < s.cx; ++x)
                if (!transparent || GetPixel(picture->dc, 3 + x, 2 + y) != kTransparent)
                    BitBlt(expected.dc, 1 + x, 1 + y, 1, 1, picture->dc, 3 + x, 2 + y, SRCCOPY);
        return readDc(expected.dc, kScreenWidth, kScreenHeight);
    }

    void TearDown() override
    {
        FixRandomOrderSeed(0);
        picture.reset();
        EngineTest::TearDown();
    }

    std::unique_ptr<MemoryDc> picture;
    bool transparent = false;
};

// Ends on the picture, nothing outside the target, at every size.
class EndsOnThePicture
    : public EffectContract, public ::testing::WithParamInterface<std::tuple<int, DisplayKind, bool>> {
protected:
    void SetUp() override { start(std::get<1>(GetParam()), std::get<2>(GetParam())); }

    // The palette fades (67 to 73) end on the whole picture, its transparent colour too:
    // their transparency serves only the motion after them (and so does that of Random
    // Rectangles, which stands in for them without a palette). On the palette display the
    // fades that take the static colours along (68, 69, 71, 72) first redraw the whole window
    // in animatable entries: outside the target the pixels keep their colours (or take the
    // picture's) but not their indexes, so there only the target is compared.
    PixelImage paletteFadeEnd(int effect, Size s, const PixelImage& screen)
    {
        const bool wasTransparent = transparent;
        transparent = false;
        PixelImage expected = expectedEnd(s);
        transparent = wasTransparent;
        const bool wholeWindow = std::get<1>(GetParam()) == DisplayKind::Palette256
            && (effect == 68 || effect == 69 || effect == 71 || effect == 72);
        for (int y = 0; y < kScreenHeight && wholeWindow; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                if (x < 1 || x > s.cx || y < 1 || y > s.cy)
                    expected.set(x, y, screen.at(x, y));
        return expected;
    }
};

bool isPaletteFade(int effect) { return effect >= 67 && effect <= 73; }

TEST_P(EndsOnThePicture, AtEverySize)
{
    const int effect = std::get<0>(GetParam());
    for (Size s : kSizes) {
        SCOPED_TRACE(std::to_string(s.cx) + " x " + std::to_string(s.cy));
        makePicture(s, std::uint32_t(s.cx * 131 + s.cy));
        paintOldScreen();
        EXPECT_NE(PlayTransition(request(effect, s, 1)), 0);
        EXPECT_EQ(GetTransStatus(), TS_RUNNING);
        const PixelImage screen = readDc(dc, kScreenWidth, kScreenHeight);
        if (!endsOffThePicture(effect, s)) {
            EXPECT_TRUE(sameImage(screen, isPaletteFade(effect) ? paletteFadeEnd(effect, s, screen) : expectedEnd(s)));
            continue;
        }
        // Still nothing outside the target, and no pixel of the target left as it was.
        paintOldScreen();
        const PixelImage old = readDc(dc, kScreenWidth, kScreenHeight);
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                const bool inside = x >= 1 && x <= s.cx && y >= 1 && y <= s.cy;
                if (!inside) {
                    ASSERT_EQ(screen.at(x, y), old.at(x, y)) << "drawn outside at (" << x << ", " << y << ")";
                } else if (!transparent) {
                    ASSERT_NE(screen.at(x, y), old.at(x, y)) << "never drawn at (" << x << ", " << y << ")";
                }
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Registered, EndsOnThePicture,
    ::testing::Combine(::testing::ValuesIn(contractEffects()),
        ::testing::Values(DisplayKind::TrueColor, DisplayKind::Palette256), ::testing::Bool()),
    [](const auto& test) {
        return "effect" + std::to_string(std::get<0>(test.param))
            + (std::get<1>(test.param) == DisplayKind::TrueColor ? "_truecolor" : "_palette")
            + (std::get<2>(test.param) ? "_transparent" : "");
    });

// Stopping, grain, an empty target: the pacing's side of the contract.
class PacedContract : public EffectContract, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { start(DisplayKind::TrueColor, false); }

    FrameLog play(int effect, Size s, int grain, int stopAt = 0)
    {
        makePicture(s, 5);
        paintOldScreen();
        FrameLog log;
        log.before = readDc(dc, kScreenWidth, kScreenHeight);
        log.stopAt = stopAt;
        plt::crt::srand(1);
        SetFrameObserver(&log);
        PlayTransition(request(effect, s, grain));
        SetFrameObserver(nullptr);
        return log;
    }
};

// Effects whose grain 0 asks for a value picked at random: the ellipse width of the random
// circles, the vertex count of the random polygons.
bool grainZeroIsRandom(int effect) { return effect == 34 || effect == 35; }

TEST_P(PacedContract, GrainOfZeroOrLessIsGrainOne)
{
    const int effect = GetParam();
    const Size s{9, 7};
    const std::vector<std::uint64_t> one = play(effect, s, 1).hashes;
    for (int grain : {0, -2, -300}) { // -1 asks for the default
        if (grain != 0 || !grainZeroIsRandom(effect)) {
            EXPECT_EQ(play(effect, s, grain).hashes, one) << "grain " << grain;
        }
    }
}

TEST_P(PacedContract, AGrainLargerThanThePictureStillEndsOnThePicture)
{
    const int effect = GetParam();
    const Size s{10, 8};
    for (int grain : {11, 30000}) {
        play(effect, s, grain);
        EXPECT_TRUE(sameImage(readDc(dc, kScreenWidth, kScreenHeight), expectedEnd(s))) << "grain " << grain;
    }
}

TEST_P(PacedContract, AnEmptyTargetDrawsNothing)
{
    const int effect = GetParam();
    for (Size s : {Size{0, 10}, Size{10, 0}, Size{0, 0}}) {
        const FrameLog log = play(effect, s, 1);
        EXPECT_TRUE(log.hashes.empty());
        EXPECT_TRUE(sameImage(readDc(dc, kScreenWidth, kScreenHeight), log.before));
    }
}

// Whichever creation fails (a work bitmap, a memory DC, a mask, a region ...), the transition
// ends without a crash and releases everything it made.
TEST_P(PacedContract, ReleasesEverythingWhenACreationFails)
{
    const int effect = GetParam();
    const Size s{23, 17};
    for (bool withTransparency : {false, true}) {
        transparent = withTransparency;
        makePicture(s, 9);
        paintOldScreen();
        const std::size_t before = liveEverything();
        plt::failCreationAt(0);
        PlayTransition(request(effect, s, 2));
        const long creations = plt::creationsMade();
        ASSERT_EQ(liveEverything(), before);
        for (long n = 1; n <= creations; ++n) {
            paintOldScreen();
            plt::failCreationAt(n);
            PlayTransition(request(effect, s, 2));
            plt::failCreationAt(0);
            EXPECT_EQ(liveEverything(), before) << "creation " << n << " of " << creations << " failed"
                                                << (withTransparency ? ", with transparency" : "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Registered, PacedContract, ::testing::ValuesIn(contractEffects()),
    [](const auto& test) { return "effect" + std::to_string(test.param); });

// Stopping needs steps: every routine's effect (effect 0 is one copy without a step).
class StopContract : public PacedContract {};

std::vector<int> routineEffects()
{
    std::vector<int> list = contractEffects();
    list.erase(list.begin());
    return list;
}

TEST_P(StopContract, EndsAtTheStepOfTheStopRequest)
{
    const int effect = GetParam();
    const Size s{23, 17};
    // The stop comes at the last step but one: the latest a stop can come and still cut
    // the effect short. An effect that takes fewer than two steps at grain 2 (a mosaic whose
    // largest block is its smallest) is stopped at a coarser grain.
    int grain = 2;
    std::size_t steps = play(effect, s, grain).hashes.size();
    if (steps < 2) {
        grain = 16;
        steps = play(effect, s, grain).hashes.size();
    }
    ASSERT_GE(steps, 2u) << "too few steps to stop one mid-way";
    const FrameLog stopped = play(effect, s, grain, int(steps) - 1);
    EXPECT_EQ(stopped.hashes.size(), steps - 1) << "no step after the one that saw the stop";
    EXPECT_EQ(GetTransStatus(), TS_STOPPED);
    EXPECT_TRUE(sameImage(readDc(dc, kScreenWidth, kScreenHeight), stopped.last)) << "nothing drawn after it";
}

INSTANTIATE_TEST_SUITE_P(Registered, StopContract, ::testing::ValuesIn(routineEffects()),
    [](const auto& test) { return "effect" + std::to_string(test.param); });

} // namespace
