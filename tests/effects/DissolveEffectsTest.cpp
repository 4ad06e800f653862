// The pattern dissolves and the pixel fade through PlayTransition.
//
// The dissolves are followed frame by frame against the listing of their patterns below: a
// frame shows the new picture wherever a pattern so far had its bit set (counted from the
// target's top-left corner), the old screen elsewhere. The pixel fade is put down with
// SRCINVERT on black, so a pixel shows the picture exactly when it was copied an odd number
// of times, and each frame step changes exactly the pixels it copied.
#include "../engine/EngineTestSupport.h"

#include "EffectStage.h"
#include "EffectsTestSupport.h"
#include "effects/EffectRegistry.h"
#include "engine/Random.h"
#include "engine/TransInfo.h"
#include "platform/core/CreationFaults.h"
#include "tests/support/PixelImage.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace enginetest;
using namespace engine;
using effectstest::FrameHook;
using effectstest::framesOf;

namespace {

using Image = testsupport::PixelImage;
using testsupport::sameImage;

// Colours every display kind shows exactly; the old screen and the picture draw from
// different sets, so each pixel tells which of the two it shows.
constexpr COLORREF kOldColours[] = {RGB(0, 0, 128), RGB(128, 0, 0), RGB(0, 128, 0), RGB(128, 128, 128)};
constexpr COLORREF kNewColours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0), RGB(255, 255, 255),
    RGB(0, 255, 255)};

// A screen and a picture; the target is w x h at (5, 3), an odd place so that a pattern counted
// from the screen's corner would show, and its picture comes from (2, 7).
constexpr effectstest::StageLayout kLayout{
    .x = 5, .y = 3, .xs = 2, .ys = 7, .screenMarginX = 10, .screenMarginY = 8, .pictureMarginX = 4, .pictureMarginY = 9};

class Stage : public effectstest::Stage {
public:
    // blackScreen: the old screen is black, else of random old colours.
    Stage(int w, int h, bool blackScreen) : effectstest::Stage(w, h, kLayout, Unpainted{})
    {
        std::mt19937 rng(std::uint32_t(w * 977 + h));
        PatBlt(screen.dc, 0, 0, width, height, BLACKNESS);
        if (!blackScreen)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    SetPixel(screen.dc, x, y, kOldColours[rng() % std::size(kOldColours)]);
        for (int y = 0; y < h + kLayout.pictureMarginY; ++y)
            for (int x = 0; x < w + kLayout.pictureMarginX; ++x)
                SetPixel(picture.dc, x, y, kNewColours[rng() % std::size(kNewColours)]);
        old = read();
    }

    TRANSINFO request(int effect, DWORD rop) const { return effectstest::Stage::request(effect, -1, -1, rop); }

    // The screen as it is now with the whole picture copied into the target.
    Image withPicture() const
    {
        MemoryDc ref(width, height, false);
        BitBlt(ref.dc, 0, 0, width, height, screen.dc, 0, 0, SRCCOPY);
        BitBlt(ref.dc, target.x, target.y, target.cx, target.cy, picture.dc, xs, ys, SRCCOPY);
        return readDc(ref.dc, width, height);
    }
};

// ---------------------------------------------------------------------------------------
// The pattern dissolves, against the listing: one pattern per group, rows 0 to 7 in hex, a
// row's bit 7 its leftmost pixel.

struct DissolveCase {
    int effect;
    const char* patterns;
};

constexpr DissolveCase kListing[] = {
    {28, "00 00 00 10 00 00 00 00 | 00 00 00 18 18 00 00 00 | 00 00 18 3C 3C 18 00 00 | "
         "00 18 3C 7E 7E 3C 18 00 | 18 3C 7E FF FF 7E 3C 18 | 3C 7E FF FF FF FF 7E 3C | "
         "7E FF FF FF FF FF FF 7E | FF FF FF FF FF FF FF FF"},
    {29, "80 01 80 01 80 01 80 01 | C0 03 C0 03 C0 03 C0 03 | E0 07 E0 07 E0 07 E0 07 | "
         "F0 0F F0 0F F0 0F F0 0F | F8 1F F8 1F F8 1F F8 1F | FC 3F FC 3F FC 3F FC 3F | "
         "FE 7F FE 7F FE 7F FE 7F | FF FF FF FF FF FF FF FF"},
    {30, "80 00 00 00 00 00 00 00 | C0 80 00 00 00 00 00 00 | E0 C0 80 00 00 00 00 00 | "
         "F0 E0 C0 80 00 00 00 00 | F8 F0 E0 C0 80 00 00 00 | FC F8 F0 E0 C0 80 00 00 | "
         "FE FC F8 F0 E0 C0 80 00 | FF FE FC F8 F0 E0 C0 80 | FF FF FE FC F8 F0 E0 C0 | "
         "FF FF FF FE FC F8 F0 E0 | FF FF FF FF FE FC F8 F0 | FF FF FF FF FF FE FC F8 | "
         "FF FF FF FF FF FF FE FC | FF FF FF FF FF FF FF FE | FF FF FF FF FF FF FF FF"},
    {31, "88 00 00 00 88 00 00 00 | 88 00 22 00 88 00 22 00 | AA 00 AA 00 AA 00 AA 00 | "
         "AA 55 AA 55 AA 55 AA 55 | AA FF AA FF AA FF AA FF | FF FF FF FF FF FF FF FF"},
    {32, "00 00 00 18 18 00 00 00 | 00 00 24 18 18 24 00 00 | 00 42 24 18 18 24 42 00 | "
         "81 42 24 18 18 24 42 81 | 99 42 24 99 99 24 42 99 | BD 5A A5 DB DB A5 5A BD | "
         "FF FF FF FF FF FF FF FF"},
    {33, "10 10 10 10 00 00 10 00 | 38 38 10 38 28 00 38 00 | 7C 7C 54 7C 28 44 7C 00 | "
         "7C FE D6 FE BA C6 7C 00 | FD FF D7 FF BB C7 FD 81 | FF FF D7 FF EB C7 FF C3 | "
         "FF FF F7 FF EF E7 FF E7 | FF FF FF FF FF FF FF FF"},
};

using Pattern = std::array<unsigned, 8>;

std::vector<Pattern> parsePatterns(const char* text)
{
    std::vector<Pattern> patterns;
    std::istringstream in(text);
    std::string word;
    Pattern p{};
    int row = 0;
    while (in >> word) {
        if (word == "|")
            continue;
        p[std::size_t(row)] = unsigned(std::stoul(word, nullptr, 16));
        if (++row == 8) {
            patterns.push_back(p);
            row = 0;
        }
    }
    return patterns;
}

class PatternDissolveTest : public EngineTest,
                            public ::testing::WithParamInterface<std::tuple<DissolveCase, DisplayKind>> {
protected:
    void SetUp() override { start(std::get<1>(GetParam())); }
};

// One frame per pattern (15 for the triangles, 6 for the hatch ...); frame i shows the new
// picture wherever one of the patterns 0..i has its bit set, so a pixel once showing the new
// picture keeps it even where a later pattern clears the bit (the smiles' fifth and sixth),
// and the last frame is the whole picture. The request's SRCINVERT changes nothing: the
// dissolves compose with raster operations of their own.
TEST_P(PatternDissolveTest, EachFrameShowsThePatternsSoFarFromTheTargetsCorner)
{
    const DissolveCase& c = std::get<0>(GetParam());
    const std::vector<Pattern> patterns = parsePatterns(c.patterns);
    Stage stage(19, 11, false);
    const Image before = stage.read();
    const Image after = stage.withPicture();
    const std::vector<Image> frames = framesOf(stage, stage.request(c.effect, SRCINVERT));
    ASSERT_EQ(frames.size(), patterns.size());
    Pattern shown{};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        for (std::size_t row = 0; row < 8; ++row)
            shown[row] |= patterns[i][row];
        Image expected = before;
        for (int y = 0; y < stage.target.cy; ++y)
            for (int x = 0; x < stage.target.cx; ++x)
                if (shown[std::size_t(y % 8)] & (0x80u >> (x % 8)))
                    expected.set(kLayout.x + x, kLayout.y + y, after.at(kLayout.x + x, kLayout.y + y));
        EXPECT_TRUE(sameImage(frames[i], expected)) << "frame " << i + 1;
    }
    EXPECT_TRUE(sameImage(stage.read(), after));
}

INSTANTIATE_TEST_SUITE_P(Dissolves, PatternDissolveTest,
    ::testing::Combine(::testing::ValuesIn(kListing), ::testing::Values(DisplayKind::TrueColor, DisplayKind::Palette256)),
    [](const auto& test) {
        return "effect" + std::to_string(std::get<0>(test.param).effect)
            + (std::get<1>(test.param) == DisplayKind::TrueColor ? "_truecolor" : "_palette");
    });

// The dissolve makes its two work DCs and bitmaps, then a pattern bitmap and a brush for every
// frame. Whichever creation fails, it keeps nothing: without its work DCs or bitmaps it draws
// nothing and returns 0; without a frame's pattern or brush its frames end there, the screen
// as the frame before left it, and it returns 1. Both report out of memory.
using PatternDissolveFailures = EngineTest;

TEST_F(PatternDissolveFailures, WithoutItsWorkObjectsOrABrush)
{
    constexpr int kWork = 4;
    const std::vector<Pattern> patterns = parsePatterns(kListing[2].patterns); // effect 30
    Stage usual(19, 11, false);
    const std::vector<Image> frames = framesOf(usual, usual.request(30, SRCCOPY));
    ASSERT_EQ(frames.size(), patterns.size());
    const long creations = kWork + 2 * long(patterns.size());
    for (long n = 1; n <= creations; ++n) {
        SCOPED_TRACE("creation " + std::to_string(n) + " of " + std::to_string(creations) + " fails");
        Stage stage(19, 11, false);
        const std::size_t live = effectstest::liveEverything();
        FrameHook hook;
        SetFrameObserver(&hook);
        plt::failCreationAt(n);
        const WORD result = PlayTransition(stage.request(30, SRCCOPY));
        const bool failed = plt::creationsMade() >= n;
        plt::failCreationAt(0);
        SetFrameObserver(nullptr);
        ASSERT_TRUE(failed) << "fewer creations than work objects and brushes";
        EXPECT_EQ(effectstest::liveEverything(), live);
        EXPECT_EQ(GetTransStatus(), TS_NOMEMORY);
        const int framesDrawn = n <= kWork ? 0 : int(n - kWork - 1) / 2;
        EXPECT_EQ(result, n <= kWork ? 0 : 1);
        EXPECT_EQ(hook.frames, framesDrawn);
        EXPECT_TRUE(sameImage(stage.read(), framesDrawn == 0 ? stage.old : frames[std::size_t(framesDrawn - 1)]));
    }
}

// ---------------------------------------------------------------------------------------
// The pixel fade.

class PixelFadeTest : public EngineTest {
protected:
    void TearDown() override
    {
        FixRandomOrderSeed(0);
        EngineTest::TearDown();
    }

    static int changedPixels(const Image& a, const Image& b)
    {
        int n = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i)
            n += a.pixels[i] != b.pixels[i];
        return n;
    }
};

// 37 x 23 = 851 pixels: 42 frame steps of 20 pixels each, the last 11 pixels after them; every
// pixel copied exactly once, in an order that changes with the time of day.
TEST_F(PixelFadeTest, EachStepCopiesTwentyPixelsAndEveryPixelOnce)
{
    std::vector<Image> firstFrames;
    for (std::uint32_t seconds : {1000u, 1357u}) {
        FixRandomOrderSeed(seconds);
        Stage stage(37, 23, true);
        const Image before = stage.read();
        const std::vector<Image> frames = framesOf(stage, stage.request(39, SRCINVERT));
        ASSERT_EQ(frames.size(), 42u);
        const Image* previous = &before;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(changedPixels(*previous, frames[i]), 20) << "frame " << i + 1;
            previous = &frames[i];
        }
        EXPECT_EQ(changedPixels(frames.back(), stage.read()), 11);
        EXPECT_TRUE(sameImage(stage.read(), stage.withPicture()));
        firstFrames.push_back(frames.front());
    }
    EXPECT_NE(firstFrames[0], firstFrames[1]) << "two times of day, one order";
}

// 640 x 480: 307,200 pixels each copied once, and 15,360 frame steps.
TEST_F(PixelFadeTest, AFullScreenTakesOneStepPerTwentyPixels)
{
    Stage stage(640, 480, true);
    FrameHook hook;
    SetFrameObserver(&hook);
    EXPECT_NE(PlayTransition(stage.request(39, SRCINVERT)), 0);
    SetFrameObserver(nullptr);
    EXPECT_EQ(hook.frames, 15360);
    EXPECT_TRUE(sameImage(stage.read(), stage.withPicture()));
}

// 2048 x 1025 = 2,099,200 pixels, more than one scrambled order visits (it stops below
// 2,097,151): still every pixel exactly once.
TEST_F(PixelFadeTest, APictureBeyondOneOrderStillCopiesEveryPixelOnce)
{
    Stage stage(2048, 1025, true);
    FrameHook hook;
    SetFrameObserver(&hook);
    EXPECT_NE(PlayTransition(stage.request(39, SRCINVERT)), 0);
    SetFrameObserver(nullptr);
    EXPECT_EQ(hook.frames, 104960);
    EXPECT_TRUE(sameImage(stage.read(), stage.withPicture()));
}

// The routine itself, on an empty rectangle (the driver never passes one): 1, no step, no
// pixel drawn.
TEST_F(PixelFadeTest, AnEmptyRectangleReturnsOneWithoutDrawing)
{
    Stage stage(8, 8, true);
    const Image before = stage.read();
    const effects::RegisteredEffect* fade = effects::FindRegisteredEffect(39);
    ASSERT_NE(fade, nullptr);
    FrameHook hook;
    SetFrameObserver(&hook);
    for (auto [cx, cy] : {std::pair{0, 8}, std::pair{8, 0}, std::pair{-3, 8}}) {
        EffectCall call;
        call.hdcDest = stage.screen.dc;
        call.xDest = kLayout.x;
        call.yDest = kLayout.y;
        call.cxDest = std::int16_t(cx);
        call.cyDest = std::int16_t(cy);
        call.hdcSrc = stage.picture.dc;
        call.dwRop = SRCCOPY;
        call.nEffect = 39;
        EXPECT_EQ(fade->routine(call), 1) << cx << " x " << cy;
    }
    SetFrameObserver(nullptr);
    EXPECT_EQ(hook.frames, 0);
    EXPECT_TRUE(sameImage(stage.read(), before));
}

} // namespace
