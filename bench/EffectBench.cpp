// Every registered effect at 1920x1080 with its default grain, subgrain and delay, in pacing
// mode 2 (no waiting): the whole transition's time against one full-frame BitBlt, and as
// counters the steps and the mean and worst step as multiples of that BitBlt. A full-frame
// StretchBlt is measured beside it, the unit of the stretched effects' steps.
//
// And every effect asked to last 1.2 s (Timed1200ms/EffectN): the grain and subgrain the
// engine chooses for 1920x1080 at 60 Hz, the steps, how long the frames last together and
// how far that is from 1.2 s, how many different pictures a 60 Hz display shows of them
// (sampled at each display frame from the start to the end, of a noise picture), and how long
// the choice of the grains takes.
#include "RatioReport.h"

#include "effects/EffectRegistry.h"
#include "engine/EffectCatalogue.h"
#include "engine/GrainChoice.h"
#include "engine/Pacing.h"
#include "engine/TransInfo.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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
// A step is timed with the screen read, as a window system or the renderer reads it: drawing
// the platform keeps back until the screen is read counts in the step that drew it.
struct StepClock : engine::FrameObserver {
    using Clock = std::chrono::steady_clock;
    Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    long steps = 0;
    double worstUs = 0;
    void onFrame(HDC hdcTarget, int) override
    {
        GetPixel(hdcTarget, 0, 0);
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

constexpr DWORD kTimedMs = 1200;
constexpr int kDisplayHz = 60; // the headless display's

// The pictures a 60 Hz display shows of the frames: each frame is on the screen from its
// time for its delay; a display frame shows the one on the screen at its start.
struct DisplaySampler : engine::FrameObserver {
    explicit DisplaySampler(HBITMAP target) : bitmap(target), pixels(std::size_t(kWidth) * kHeight) {}
    void onFrame(HDC, int nDelay) override
    {
        ++steps;
        const long end = timeMs + std::max(nDelay, 0);
        while (nextSampleMs() < end)
            sample();
        timeMs = end;
    }
    // The screen at the end, and the display frames up to it.
    void finish()
    {
        while (nextSampleMs() <= long(kTimedMs))
            sample();
    }
    long nextSampleMs() const { return long(samples) * 1000 / kDisplayHz; }
    void sample()
    {
        GetBitmapBits(bitmap, LONG(pixels.size() * 4), pixels.data());
        shown.insert(std::hash<std::string_view>{}(
            std::string_view(reinterpret_cast<const char*>(pixels.data()), pixels.size() * 4)));
        ++samples;
    }

    HBITMAP bitmap;
    std::vector<std::uint32_t> pixels;
    std::set<std::size_t> shown;
    long steps = 0;
    long timeMs = 0;
    int samples = 0;
};

void playTimed(benchmark::State& state, int effect)
{
    Frames f;
    // Noise on the screen before and in the picture: every step that moves or uncovers
    // something shows.
    std::mt19937 rng{std::uint32_t(effect)};
    std::vector<std::uint32_t> before(std::size_t(kWidth) * kHeight);
    std::vector<std::uint32_t> picture(before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        before[i] = rng() & 0x00FFFFFFu;
        picture[i] = rng() & 0x00FFFFFFu;
    }
    SetBitmapBits(f.bitmap[0], LONG(picture.size() * 4), picture.data());
    engine::TRANSINFO r;
    r.hdcDest = f.dc[1];
    r.cxDest = kWidth;
    r.cyDest = kHeight;
    r.hdcSrc = f.dc[0];
    r.nEffect = std::int16_t(effect);
    r.dwDuration = kTimedMs;
    DisplaySampler sampler(f.bitmap[1]);
    for (auto _ : state) {
        SetBitmapBits(f.bitmap[1], LONG(before.size() * 4), before.data());
        sampler = DisplaySampler(f.bitmap[1]);
        engine::SetFrameObserver(&sampler);
        engine::PlayTransition(r);
        engine::SetFrameObserver(nullptr);
        sampler.finish();
    }
    // What the driver chose: the palette fades run as Random Rectangles of 2 x 2 here.
    const bool standIn = effect >= 67 && effect <= 73;
    const engine::EFFECTDEFAULTS d = engine::GetEffectDefaults(effect, kWidth, kHeight);
    const auto choosing = std::chrono::steady_clock::now();
    const engine::GRAINCHOICE choice = standIn
        ? engine::GRAINCHOICE{2, 2, 0}
        : engine::ChooseGrains(
            effect, kWidth, kHeight, kTimedMs * kDisplayHz / 1000, d.nGrain, d.nSubGrain, true, true);
    state.counters["choose_ms"]
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - choosing).count();
    state.counters["grain"] = choice.nGrain;
    state.counters["subgrain"] = choice.nSubGrain;
    state.counters["steps"] = double(sampler.steps);
    state.counters["lasted_ms"] = double(sampler.timeMs);
    state.counters["error_pct"] = 100.0 * (double(sampler.timeMs) - kTimedMs) / kTimedMs;
    state.counters["shown"] = double(sampler.shown.size());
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
    for (const effects::RegisteredEffect& e : effects::RegisteredEffects()) {
        const std::string name = "Timed1200ms/Effect" + std::to_string(e.nEffect);
        benchmark::RegisterBenchmark(name.c_str(), playTimed, e.nEffect)->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    effects::RegisterEffectRoutines();
    return runBenchmarksWithRatios(argc, argv);
}
