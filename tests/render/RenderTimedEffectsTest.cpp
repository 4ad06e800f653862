// Every registered effect asked to last 1.2 s: in the renderer's frame list the transition
// lasts the time within 2 %; it makes about a step per display frame of 60 Hz (at least half
// of them: where the grain is a number of lines, one more line a step can halve the steps; or
// as many as its finest setting makes where that is fewer); and a 60 Hz display sampling it
// shows as many different pictures as it would of steps spread evenly over the time: each of
// them where it makes fewer steps than display frames. The size keeps the suite quick; the
// effects bench gives the figures at 1920 x 1080.
#include "RenderTestSupport.h"

#include "effects/EffectRegistry.h"
#include "engine/EffectCatalogue.h"
#include "engine/StepModel.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

using namespace rendertest;

namespace {

constexpr long kDurationMs = 1200;
constexpr int kDisplayHz = 60;
constexpr long kDisplayFrames = kDurationMs * kDisplayHz / 1000;
// How far a random count lies from its model's expected value.
constexpr double kRandomCountTolerance = 0.2;

std::string contentsOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string frameFile(const std::string& folder, long index)
{
    std::string name = std::to_string(index);
    return folder + "/" + std::string(4 - std::min<std::size_t>(name.size(), 4), '0') + name + ".png";
}

// The most steps any grain and subgrain give the effect on a cx x cy target.
std::int64_t finestSteps(int effect, int cx, int cy)
{
    const engine::StepModel model = engine::GetStepModel(effect);
    const int side = std::max(cx, cy);
    const int grains = model.knobs == engine::StepKnobs::None ? 1 : model.grainLimit > 0 ? model.grainLimit : side;
    const int subGrains = model.knobs == engine::StepKnobs::GrainAndSubGrain
        ? (model.subGrainLimit > 0 ? model.subGrainLimit : side)
        : 1;
    const engine::EFFECTDEFAULTS d = engine::GetEffectDefaults(effect, cx, cy);
    std::int64_t most = 0;
    for (int g = 1; g <= grains; ++g)
        for (int s = 1; s <= subGrains; ++s)
            most = std::max(most, model.steps(model.knobs == engine::StepKnobs::None ? d.nGrain : g,
                model.knobs == engine::StepKnobs::GrainAndSubGrain ? s : d.nSubGrain, cx, cy));
    return most;
}

class TimedEffect : public RenderTest, public ::testing::WithParamInterface<int> {};

TEST_P(TimedEffect, LastsTheTimeAndShowsADifferentPictureEveryDisplayFrame)
{
    const int effect = GetParam();
    std::mt19937 rng{std::uint32_t(effect)};
    const std::string to
        = picture("to.bmp", Image::filled(160, 120, [&](int, int) { return (rng() & 0x00FEFEFEu) | 0x00404040u; }));
    const std::string out = dir / "frames";
    const RunResult r = run({"--from-color", "000000", "--to", to, "--effect", std::to_string(effect), "--duration",
        "1.2", "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<CsvFrame> frames = readCsv(out + "/frames.csv");
    ASSERT_FALSE(frames.empty());
    const long lasted = frames.back().time + frames.back().delay;
    EXPECT_LE(std::abs(lasted - kDurationMs) * 50, kDurationMs) << "lasted " << lasted << " ms";
    // The palette fades run as Random Rectangles on this display, of a fixed count.
    const int runs = effect >= 67 && effect <= 73 ? 36 : effect;
    const long steps = long(std::count_if(frames.begin(), frames.end(), [](const CsvFrame& f) { return f.delay > 0; }));
    EXPECT_GE(double(steps), std::min(0.5 * kDisplayFrames, double(finestSteps(runs, 160, 120))))
        << steps << " steps of some time";

    // What a display showing the frames at 60 Hz shows, from the start up to the end (the
    // picture as the effect left it), against what it would show of steps spread evenly over
    // the time: the pictures of steps 72 apart in the list.
    std::set<std::string> shown;
    std::set<std::string> even;
    std::size_t at = 0;
    for (long k = 0; k <= kDisplayFrames; ++k) {
        const long t = k * 1000 / kDisplayHz;
        while (at + 1 < frames.size() && frames[at + 1].time <= t)
            ++at;
        shown.insert(contentsOf(frameFile(out, frames[at].index)));
        const std::size_t step = std::min(frames.size() - 1, std::size_t(k) * frames.size() / kDisplayFrames);
        even.insert(contentsOf(frameFile(out, frames[step].index)));
    }
    // An effect that draws its count at random makes more or fewer steps than its model
    // expects: steps beyond the count come at the end with no time of their own.
    const double share = engine::GetStepModel(effect).expected ? 1 - kRandomCountTolerance : 1;
    // Of more steps than display frames, the samples in time and by number may fall one picture
    // apart.
    const double phase = frames.size() > std::size_t(kDisplayFrames) ? 1 : 0;
    EXPECT_GE(double(shown.size()) + phase, share * double(even.size())) << frames.size() << " frames";
    EXPECT_GE(shown.size(), std::min<std::size_t>(kDisplayFrames, frames.size()) / 2) << frames.size() << " frames";
}

std::vector<int> registeredEffects()
{
    std::vector<int> list;
    for (const effects::RegisteredEffect& e : effects::RegisteredEffects())
        list.push_back(e.nEffect);
    return list;
}

INSTANTIATE_TEST_SUITE_P(Registered, TimedEffect, ::testing::ValuesIn(registeredEffects()),
    [](const auto& test) { return "effect" + std::to_string(test.param); });

} // namespace
