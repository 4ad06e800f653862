// Every registered effect at 1920x1080 with its default grain, subgrain and delay, in pacing
// mode 2 (no waiting): the whole transition's time against one full-frame BitBlt, and as
// counters the steps and the mean and worst step as multiples of that BitBlt. A full-frame
// StretchBlt is measured beside it, the unit of the stretched effects' steps.
#include "RatioReport.h"

#include "effects/EffectRegistry.h"
#include "engine/Pacing.h"
#include "engine/TransInfo.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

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

void oneStretchBlt(benchmark::State& state)
{
    Frames f;
    SetStretchBltMode(f.dc[1], COLORONCOLOR);
    for (auto _ : state) {
        StretchBlt(f.dc[1], 0, 0, kWidth, kHeight, f.dc[0], 0, 0, kWidth - 1, kHeight - 1, SRCCOPY);
        benchmark::ClobberMemory();
    }
}

void oneBitBlt(benchmark::State& state)
{
    Frames f;
    for (auto _ : state) {
        BitBlt(f.dc[1], 0, 0, kWidth, kHeight, f.dc[0], 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
}

// Times every step of a transition: from one FrameStep to the next (the first from the start).
struct StepClock : engine::FrameObserver {
    using Clock = std::chrono::steady_clock;
    Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    long steps = 0;
    double worstUs = 0;
    void onFrame(HDC, int) override
    {
        const Clock::time_point now = Clock::now();
        worstUs = std::max(worstUs, std::chrono::duration<double, std::micro>(now - last).count());
        last = now;
        ++steps;
    }
};

// One full-frame BitBlt in microseconds, the best of a few: the unit of the step counters.
double frameBlitUs(const Frames& f)
{
    double best = 1e300;
    for (int i = 0; i < 20; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        BitBlt(f.dc[1], 0, 0, kWidth, kHeight, f.dc[0], 0, 0, SRCCOPY);
        best = std::min(best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// The effect at its default grain, subgrain and delay. Counters: steps, and the mean and the
// worst step of the last run as multiples of one full-frame BitBlt.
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
    StepClock clock;
    double totalUs = 0;
    for (auto _ : state) {
        clock = StepClock{};
        engine::SetFrameObserver(&clock);
        engine::PlayTransition(r);
        engine::SetFrameObserver(nullptr);
        totalUs = std::chrono::duration<double, std::micro>(StepClock::Clock::now() - clock.start).count();
        benchmark::ClobberMemory();
    }
    const double blitUs = frameBlitUs(f);
    state.counters["steps"] = double(clock.steps);
    state.counters["mean_step_x_blit"] = totalUs / double(std::max(clock.steps, 1L)) / blitUs;
    state.counters["worst_step_x_blit"] = clock.worstUs / blitUs;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("BitBlt32_frame", oneBitBlt)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("StretchBlt32_frame", oneStretchBlt)->Unit(benchmark::kMicrosecond);
    for (const effects::RegisteredEffect& e : effects::RegisteredEffects()) {
        const std::string name = "Effect" + std::to_string(e.nEffect) + "/ref:BitBlt32_frame";
        benchmark::RegisterBenchmark(name.c_str(), playEffect, e.nEffect)->Unit(benchmark::kMicrosecond);
    }
    effects::RegisterEffectRoutines();
    return runBenchmarksWithRatios(argc, argv);
}
