// The transition engine's overhead: a whole PlayTransition of effect 0 against the one
// BitBlt it comes down to, and one frame step with an observer attached.
#include "FullFrames.h"
#include "RatioReport.h"

#include "engine/Pacing.h"
#include "engine/TransInfo.h"
#include "platform/gdi/Gdi.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = bench::kFrameWidth;
constexpr int kHeight = bench::kFrameHeight;

struct Frames : bench::FullFrames {
    Frames() { engine::SetPacingMode(engine::PACING_NONE, 0); }
};

void oneBitBlt(benchmark::State& state)
{
    Frames f;
    for (auto _ : state) {
        f.copy();
        benchmark::ClobberMemory();
    }
}

void playEffectZero(benchmark::State& state)
{
    Frames f;
    engine::TRANSINFO r;
    r.hdcDest = f.dc[1];
    r.cxDest = kWidth;
    r.cyDest = kHeight;
    r.hdcSrc = f.dc[0];
    r.nEffect = 0;
    for (auto _ : state) {
        engine::PlayTransition(r);
        benchmark::ClobberMemory();
    }
}

struct NothingObserver : engine::FrameObserver {
    void onFrame(HDC, int) override {}
};

void frameStepWithObserver(benchmark::State& state)
{
    NothingObserver observer;
    engine::SetPacingMode(engine::PACING_NONE, 0);
    engine::SetFrameObserver(&observer);
    engine::BeginPacing(0, 27);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::FrameStep());
    engine::EndPacing();
    engine::SetFrameObserver(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("BitBlt32_frame", oneBitBlt)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("PlayTransition_effect0/ref:BitBlt32_frame", playEffectZero)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("FrameStep_noWait_observer", frameStepWithObserver);
    return runBenchmarksWithRatios(argc, argv);
}
