// The crossfades (108 to 110) through PlayTransition. On true colour every frame is compared,
// pixel by pixel, with the blend computed here: step k of n shows each channel
// (old x (n - k) + new x k) / n inside the target and the old screen outside it, or through a
// colour the old screen blended into the colour (2k <= n) and the colour into the picture;
// "new" being what the target ends on (the picture through the raster operation, the old
// screen under the transparent colour, nothing where the clip keeps the old screen). On the
// palette display they are the palette cross-fade of effect 67: its number of steps for the
// grain, and through a colour a frame that shows only that colour.
#include "../engine/EngineTestSupport.h"

#include "EffectsTestSupport.h"
#include "effects/EffectRegistry.h"
#include "engine/EffectCatalogue.h"
#include "tests/support/PixelImage.h"

#include <random>
#include <vector>

using namespace enginetest;
using namespace engine;
using effectstest::Box;
using effectstest::effectRequest;
using effectstest::FrameHook;
using testsupport::PixelImage;
using testsupport::sameImage;

namespace {

constexpr int kScreenW = 60;
constexpr int kScreenH = 40;
constexpr Box kTarget{7, 5, 23, 17};
constexpr COLORREF kTransparent = RGB(255, 0, 255);

std::uint32_t blend(std::uint32_t from, std::uint32_t to, int k, int n)
{
    std::uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        const std::uint32_t a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
        out |= ((a * std::uint32_t(n - k) + b * std::uint32_t(k)) / std::uint32_t(n)) << shift;
    }
    return out;
}

struct FadeCase {
    int effect;
    int grain;
    int steps;
    DWORD rop = SRCCOPY;
    bool transparent = false;
    bool clipped = false; // a band across the target kept out by the clip
};

std::ostream& operator<<(std::ostream& os, const FadeCase& c)
{
    return os << "effect " << c.effect << " grain " << c.grain << (c.rop != SRCCOPY ? " SRCINVERT" : "")
              << (c.transparent ? " transparent" : "") << (c.clipped ? " clipped" : "");
}

class TrueColorCrossfade : public EngineTest, public ::testing::WithParamInterface<FadeCase> {
protected:
    void SetUp() override
    {
        start(DisplayKind::TrueColor);
        effects::RegisterEffectRoutines();
    }
    void TearDown() override
    {
        picture.reset();
        EngineTest::TearDown();
    }

    static bool inTarget(int x, int y)
    {
        return x >= kTarget.x && x < kTarget.right() && y >= kTarget.y && y < kTarget.bottom();
    }
    static bool inClipBand(int x, int y) { return x >= kTarget.x + 4 && x < kTarget.x + 9 && inTarget(x, y); }

    std::unique_ptr<MemoryDc> picture;
};

TEST_P(TrueColorCrossfade, EveryStepIsTheBlendOfTheOldScreenAndThePicture)
{
    const FadeCase c = GetParam();
    std::mt19937 rng(std::uint32_t(c.effect * 1000 + c.grain));
    auto colour = [&] { return std::uint32_t(rng() & 0xFFFFFF); };
    // The old screen and the picture (at (3, 2) of its DC), of random colours; one pixel in
    // five of the picture has the transparent colour.
    {
        MemoryDc old(kScreenW, kScreenH, false);
        for (int y = 0; y < kScreenH; ++y)
            for (int x = 0; x < kScreenW; ++x)
                old.surface().setPixel(x, y, colour());
        BitBlt(dc, 0, 0, kScreenW, kScreenH, old.dc, 0, 0, SRCCOPY);
    }
    picture = std::make_unique<MemoryDc>(kTarget.cx + 5, kTarget.cy + 4, false);
    for (int y = 0; y < kTarget.cy + 4; ++y)
        for (int x = 0; x < kTarget.cx + 5; ++x)
            picture->surface().setPixel(x, y, rng() % 5 == 0 ? 0xFF00FFu : colour());
    const PixelImage old = readDc(dc, kScreenW, kScreenH);

    // What the target ends on, and the colour a fade goes through.
    PixelImage end = old;
    for (int y = kTarget.y; y < kTarget.bottom(); ++y)
        for (int x = kTarget.x; x < kTarget.right(); ++x) {
            const std::uint32_t p = picture->surface().pixel(x - kTarget.x + 3, y - kTarget.y + 2);
            if (c.clipped && inClipBand(x, y))
                continue;
            if (c.transparent && p == 0xFF00FFu)
                continue;
            end.set(x, y, c.rop == SRCINVERT ? old.at(x, y) ^ p : p);
        }
    const std::uint32_t through = c.effect == kFadeThroughBlack ? 0x000000u : 0xFFFFFFu;
    auto expectedStep = [&](int k, int n) {
        PixelImage e = old;
        for (int y = kTarget.y; y < kTarget.bottom(); ++y)
            for (int x = kTarget.x; x < kTarget.right(); ++x) {
                if (c.clipped && inClipBand(x, y))
                    continue;
                std::uint32_t v;
                if (c.effect == kCrossfade)
                    v = blend(old.at(x, y), end.at(x, y), k, n);
                else if (2 * k <= n)
                    v = blend(old.at(x, y), through, 2 * k, n);
                else
                    v = blend(through, end.at(x, y), 2 * k - n, n);
                e.set(x, y, v);
            }
        return e;
    };

    if (c.clipped)
        ExcludeClipRect(dc, kTarget.x + 4, 0, kTarget.x + 9, kScreenH);
    std::vector<PixelImage> frames;
    FrameHook hook;
    hook.onEach = [&] { frames.push_back(readDc(dc, kScreenW, kScreenH)); };
    SetFrameObserver(&hook);
    TRANSINFO r = effectRequest(c.effect, dc, kTarget, picture->dc, 3, 2, c.grain);
    r.dwRop = c.rop;
    r.bTransparent = c.transparent ? 1 : 0;
    r.crTransparent = kTransparent;
    EXPECT_NE(PlayTransition(r), 0);
    SetFrameObserver(nullptr);
    EXPECT_EQ(GetTransStatus(), TS_RUNNING);

    ASSERT_EQ(int(frames.size()), c.steps);
    for (int i = 0; i < c.steps; ++i)
        ASSERT_TRUE(sameImage(frames[std::size_t(i)], expectedStep(i + 1, c.steps))) << "step " << i + 1;
    EXPECT_TRUE(sameImage(readDc(dc, kScreenW, kScreenH), end)) << "nothing after the last step";
}

INSTANTIATE_TEST_SUITE_P(Steps, TrueColorCrossfade,
    ::testing::Values(FadeCase{kCrossfade, 1, 1}, FadeCase{kCrossfade, 0, 1}, FadeCase{kCrossfade, 2, 2},
        FadeCase{kCrossfade, 7, 7}, FadeCase{kCrossfade, -1, 30}, FadeCase{kCrossfade, 300, 255},
        FadeCase{kFadeThroughBlack, 7, 7}, FadeCase{kFadeThroughBlack, 8, 8}, FadeCase{kFadeThroughBlack, 1, 1},
        FadeCase{kFadeThroughWhite, 5, 5}, FadeCase{kFadeThroughWhite, -1, 30},
        FadeCase{kCrossfade, 6, 6, SRCINVERT}, FadeCase{kFadeThroughWhite, 6, 6, SRCINVERT},
        FadeCase{kCrossfade, 6, 6, SRCCOPY, true}, FadeCase{kFadeThroughBlack, 6, 6, SRCCOPY, true},
        FadeCase{kCrossfade, 6, 6, SRCCOPY, false, true}, FadeCase{kFadeThroughWhite, 4, 4, SRCCOPY, true, true}),
    [](const auto& test) { return "case" + std::to_string(test.index); });

// On the palette display: the palette cross-fade of effect 67 with the grain that gives at
// least the steps asked for (100 / n; through a colour 100 / (n / 2) for each of its two
// fades), ending on the picture, and through a colour a frame of that colour alone.
class PaletteCrossfade : public EngineTest {
protected:
    void SetUp() override
    {
        start(DisplayKind::Palette256);
        effects::RegisterEffectRoutines();
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }
    void TearDown() override
    {
        picture.reset();
        EngineTest::TearDown();
    }
    std::unique_ptr<MemoryDc> picture;
};

TEST_F(PaletteCrossfade, IsThePaletteFadeOfEffect67)
{
    // Static colours, which the display shows exactly.
    const COLORREF oldColours[] = {RGB(255, 0, 0), RGB(0, 0, 255)};
    const COLORREF newColours[] = {RGB(0, 255, 0), RGB(255, 255, 0)};
    struct Case {
        int effect;
        int grain;
        int frames;
        int solidFrame; // the end of the first fade (1-based), and the start of the second: the
                        // colour alone; 0: no such frame
        COLORREF solid;
    };
    const Case cases[] = {
        {kCrossfade, 30, 34, 0, 0},       // grain 3: 0, 3 ... 99
        {kCrossfade, 1, 2, 0, 0},         // grain 100: the old colours, the new ones
        {kFadeThroughBlack, 30, 34, 17, RGB(0, 0, 0)},      // grain 6 twice: 0, 6 ... 96
        {kFadeThroughWhite, 10, 12, 6, RGB(255, 255, 255)}, // grain 20 twice: 0, 20 ... 100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect << " grain " << c.grain);
        for (int y = 0; y < kScreenH; ++y)
            for (int x = 0; x < kScreenW; ++x)
                SetPixel(dc, x, y, oldColours[(x + y) % 2]);
        picture = std::make_unique<MemoryDc>(kTarget.cx, kTarget.cy, false);
        for (int y = 0; y < kTarget.cy; ++y)
            for (int x = 0; x < kTarget.cx; ++x)
                SetPixel(picture->dc, x, y, newColours[(x / 3) % 2]);
        std::vector<PixelImage> frames;
        std::vector<bool> solid;
        FrameHook hook;
        hook.onEach = [&] {
            bool all = true;
            for (int y = kTarget.y; y < kTarget.bottom(); ++y)
                for (int x = kTarget.x; x < kTarget.right(); ++x)
                    all = all && GetPixel(dc, x, y) == c.solid;
            solid.push_back(all);
        };
        SetFrameObserver(&hook);
        PlayTransition(effectRequest(c.effect, dc, kTarget, picture->dc, 0, 0, c.grain));
        SetFrameObserver(nullptr);
        EXPECT_EQ(hook.frames, c.frames);
        for (int i = 0; i < int(solid.size()); ++i)
            EXPECT_EQ(solid[std::size_t(i)], c.solidFrame && (i + 1 == c.solidFrame || i == c.solidFrame))
                << "frame " << i + 1;
        for (int y = 0; y < kScreenH; ++y)
            for (int x = 0; x < kScreenW; ++x) {
                const bool inside = x >= kTarget.x && x < kTarget.right() && y >= kTarget.y && y < kTarget.bottom();
                ASSERT_EQ(GetPixel(dc, x, y), inside ? newColours[((x - kTarget.x) / 3) % 2] : oldColours[(x + y) % 2])
                    << x << "," << y;
            }
        picture.reset();
    }
}

// Without a transition time a crossfade lasts about a second, whatever the screen.
TEST(CrossfadeDefaults, LastAboutASecondAtEverySize)
{
    for (int effect : {kCrossfade, kFadeThroughBlack, kFadeThroughWhite})
        for (const auto& [cx, cy] : {std::pair{640, 480}, std::pair{1920, 1080}, std::pair{320, 200}}) {
            const EFFECTDEFAULTS d = GetEffectDefaults(effect, cx, cy);
            EXPECT_NEAR(d.nGrain * d.nDelay, 1000, 50) << effect << " at " << cx << "x" << cy;
        }
}

} // namespace
