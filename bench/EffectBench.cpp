// The wipes, the explode and their stretched forms at 1920x1080 with grain 4 and no pacing,
// each a whole PlayTransition against one full-frame BitBlt. A plain effect copies each
// pixel once spread over many bands, so its budget is a small multiple of the one BitBlt
// plus a fixed cost per frame step ("steps" says how many); a stretched effect scales the
// picture once per step and is reported, not held to that budget.
#include "RatioReport.h"

#include "engine/Pacing.h"
#include "engine/TransInfo.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kGrain = 4;

struct Frames {
    Frames()
    {
        plt::gdi::DisplayConfig config;
        config.width = kWidth;
        config.height = kHeight;
        plt::gdi::resetGdi(config);
        HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        for (int i = 0; i < 2; ++i) {
            dc[i] = CreateCompatibleDC(screen);
            bitmap[i] = CreateCompatibleBitmap(screen, kWidth, kHeight);
            SelectObject(dc[i], bitmap[i]);
        }
        DeleteDC(screen);
        PatBlt(dc[0], 0, 0, kWidth, kHeight, WHITENESS);
        engine::SetPacingMode(engine::PACING_NONE, 0);
    }
    HDC dc[2] = {};
    HBITMAP bitmap[2] = {};
};

void oneBitBlt(benchmark::State& state)
{
    Frames f;
    for (auto _ : state) {
        BitBlt(f.dc[1], 0, 0, kWidth, kHeight, f.dc[0], 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
}

struct StepCounter : engine::FrameObserver {
    long steps = 0;
    void onFrame(HDC, int) override { ++steps; }
};

void playEffect(benchmark::State& state, int effect)
{
    Frames f;
    engine::TRANSINFO r;
    r.hdcDest = f.dc[1];
    r.cxDest = kWidth;
    r.cyDest = kHeight;
    r.hdcSrc = f.dc[0];
    r.dwRop = SRCCOPY;
    r.nEffect = std::int16_t(effect);
    r.nGrain = kGrain;
    r.nSubGrain = 0;
    r.nDelay = 0;
    StepCounter counter;
    engine::SetFrameObserver(&counter);
    engine::PlayTransition(r); // counts the steps of one run
    const long steps = counter.steps;
    engine::SetFrameObserver(nullptr);
    for (auto _ : state) {
        engine::PlayTransition(r);
        benchmark::ClobberMemory();
    }
    state.counters["steps"] = double(steps);
}

struct Named {
    int effect;
    const char* name;
};

constexpr Named kEffects[] = {
    {1, "TopToBottom"},
    {2, "BottomToTop"},
    {3, "LeftToRight"},
    {4, "RightToLeft"},
    {5, "Close"},
    {6, "Open"},
    {7, "CurtainClose"},
    {8, "CurtainOpen"},
    {11, "Explode"},
    {58, "StretchExplode"},
    {59, "StretchTopToBottom"},
    {60, "StretchBottomToTop"},
    {61, "StretchLeftToRight"},
    {62, "StretchRightToLeft"},
    {63, "StretchClose"},
    {64, "StretchOpen"},
    {65, "StretchCurtainOpen"},
    {66, "StretchCurtainClose"},
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("BitBlt32_frame", oneBitBlt)->Unit(benchmark::kMicrosecond);
    for (const Named& e : kEffects) {
        const std::string name = "Effect" + std::to_string(e.effect) + "_" + e.name + "/ref:BitBlt32_frame";
        benchmark::RegisterBenchmark(name.c_str(), playEffect, e.effect)->Unit(benchmark::kMicrosecond);
    }
    return runBenchmarksWithRatios(argc, argv);
}
