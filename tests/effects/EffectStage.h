// The stage most effect tests play on: a black memory "screen" with a target rectangle on it,
// and a picture of random colours that are never black, so every pixel an effect puts down
// shows, and a picture pixel can never be mistaken for an untouched one. A test that needs
// another old screen or picture (pixels that encode their own place, say) derives a stage that
// paints them itself and keeps the geometry, the request and the reading of the screen.
#pragma once

#include "../engine/EngineTestSupport.h"
#include "EffectsTestSupport.h"

#include "engine/TransInfo.h"
#include "engine/TransStatus.h"
#include "tests/support/PixelImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace effectstest {

// Where a stage puts the target and its picture. The screen and the picture are larger than
// the target, so that drawing outside the target, or reading the source beyond the target's
// part, changes what the tests see; the target and its part of the source sit at different
// odd places so that mixing up the two origins shows too.
struct StageLayout {
    int x = 6; // the target's top-left corner on the screen
    int y = 4;
    int xs = 3; // the top-left corner of the target's part of the picture
    int ys = 5;
    int screenMarginX = 12; // how much wider and taller than the target the screen is...
    int screenMarginY = 12;
    int pictureMarginX = 8; // ...and the picture
    int pictureMarginY = 10;
    int screenWidth = 0; // a fixed screen size in place of the target's plus the margins (0: none)
    int screenHeight = 0;
};

// Fills a surface row by row with random colours that are never black: every channel has its
// lowest bit clear and a middle bit set, so no colour is white, black or pure magenta or blue.
inline void fillNeverBlack(plt::gdi::Surface& s, std::mt19937& rng)
{
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            s.setPixel(x, y, (rng() & 0x00FEFEFEu) | 0x00404040u);
}

class Stage {
public:
    // A w x h target; the picture's colours depend on w and h only, so a case is reproducible.
    Stage(int w, int h, const StageLayout& layout = {}) : Stage(w, h, layout, Unpainted{})
    {
        PatBlt(screen.dc, 0, 0, width, height, BLACKNESS);
        std::mt19937 rng(std::uint32_t(w * 1000 + h));
        fillNeverBlack(picture.surface(), rng);
        old = read();
    }

protected:
    // For stages that paint the screen and the picture (and set `old`) themselves.
    struct Unpainted {};
    Stage(int w, int h, const StageLayout& layout, Unpainted)
        : target{layout.x, layout.y, w, h}, xs(layout.xs), ys(layout.ys),
          width(layout.screenWidth > 0 ? layout.screenWidth : w + layout.screenMarginX),
          height(layout.screenHeight > 0 ? layout.screenHeight : h + layout.screenMarginY), screen(width, height, false),
          picture(w + layout.pictureMarginX, h + layout.pictureMarginY, false)
    {
    }

public:
    // A request for the target; a grain or subgrain of -1 takes the catalogue's.
    engine::TRANSINFO request(int effect, int grain, int subGrain = -1, DWORD rop = SRCCOPY) const
    {
        engine::TRANSINFO r = effectRequest(effect, screen.dc, target, picture.dc, xs, ys, grain, subGrain);
        r.dwRop = rop;
        return r;
    }

    testsupport::PixelImage read() const { return enginetest::readDc(screen.dc, width, height); }

    // The black screen with the picture put down 1:1 with rop in the given parts of the target
    // (relative to the target), in order.
    testsupport::PixelImage copied(const std::vector<Box>& parts, DWORD rop = SRCCOPY) const
    {
        gditest::MemoryDc ref(width, height, false);
        PatBlt(ref.dc, 0, 0, width, height, BLACKNESS);
        for (const Box& b : parts)
            BitBlt(ref.dc, target.x + b.x, target.y + b.y, b.cx, b.cy, picture.dc, xs + b.x, ys + b.y, rop);
        return enginetest::readDc(ref.dc, width, height);
    }
    testsupport::PixelImage whole(DWORD rop = SRCCOPY) const { return copied({Box{0, 0, target.cx, target.cy}}, rop); }

    const Box target;
    const int xs;
    const int ys;
    const int width;  // of the screen
    const int height;
    gditest::MemoryDc screen;
    gditest::MemoryDc picture;
    testsupport::PixelImage old; // the screen before any effect ran
};

// Which pixels differ between two reads of a screen, row by row.
inline std::vector<bool> changedPixels(const testsupport::PixelImage& before, const testsupport::PixelImage& after)
{
    std::vector<bool> set(before.pixels.size());
    for (std::size_t i = 0; i < set.size(); ++i)
        set[i] = before.pixels[i] != after.pixels[i];
    return set;
}

// Plays a request that must run to its end and returns the screen after every frame step.
template <class AnyStage>
std::vector<testsupport::PixelImage> framesOf(const AnyStage& stage, const engine::TRANSINFO& request)
{
    std::vector<testsupport::PixelImage> frames;
    FrameHook hook;
    hook.onEach = [&] { frames.push_back(stage.read()); };
    engine::SetFrameObserver(&hook);
    EXPECT_NE(engine::PlayTransition(request), 0);
    engine::SetFrameObserver(nullptr);
    EXPECT_EQ(engine::GetTransStatus(), engine::TS_RUNNING);
    return frames;
}

// Plays a request that must run to its end and returns what diff(before, after) makes of the
// screen around every frame step.
template <class AnyStage, class Diff>
auto stepsOf(const AnyStage& stage, const engine::TRANSINFO& request, Diff diff)
{
    std::vector<decltype(diff(stage.read(), stage.read()))> steps;
    testsupport::PixelImage previous = stage.read();
    FrameHook hook;
    hook.onEach = [&] {
        testsupport::PixelImage now = stage.read();
        steps.push_back(diff(previous, now));
        previous = std::move(now);
    };
    engine::SetFrameObserver(&hook);
    const WORD result = engine::PlayTransition(request);
    engine::SetFrameObserver(nullptr);
    EXPECT_NE(result, 0);
    EXPECT_EQ(engine::GetTransStatus(), engine::TS_RUNNING);
    return steps;
}

} // namespace effectstest
