// peltrano-render against ffmpeg on the same jobs, and against the floor of its own job.
//
// The wipe: a one-second wipe between two 1920x1080 pictures at 30 frames a second, every
// frame produced raw and thrown away. Ours renders through the engine with --no-png (each
// frame is read off the screen, frames.csv written); ffmpeg decodes the same two BMP files
// and runs its xfade filter on one thread, writing raw frames to /dev/null. The ratio is
// ffmpeg's time over ours: how many times faster. The same wipe is also compared with its
// floor: the two pictures read, and per frame one full-frame BitBlt and one read of the
// frame; its ratio is the share of our time the floor takes (1 would be the floor itself).
//
// The pixel fade as a list of frames (--no-png: about a hundred thousand steps of twenty
// pixels each, none of them read as a picture) against the same transition to one final PNG:
// the list's work beyond the transition's is a line per step and the copy of the pixels each
// step draws, so the list should take at most three times the PNG's time (a ratio of 1/3 or
// more).
//
// A dissolve (the pixel fade), a mosaic and a growing circle against xfade's dissolve,
// pixelize and circleopen: each given --duration 1 and sampled at 30 frames a second into a
// sink that reads every frame it is handed, as ffmpeg's raw frames are written.
#include "BenchBmp.h"
#include "FullFrames.h"
#include "RatioReport.h"

#include "platform/gdi/GdiState.h"
#include "render/FrameTimeline.h"
#include "render/Picture.h"
#include "render/RenderMain.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A 24-bit BMP of noise: neither side can take a shortcut on flat colour.
void writeNoiseBmp(const std::filesystem::path& path, unsigned seed)
{
    std::mt19937 rng(seed);
    bench::writeBmp24(path.string(), kWidth, kHeight, [&](std::uint32_t) { return rng(); });
}

struct Pictures {
    Pictures()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "plt-render-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            folder = pattern;
        writeNoiseBmp(folder / "from.bmp", 1);
        writeNoiseBmp(folder / "to.bmp", 2);
    }
    ~Pictures()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
};

Pictures& pictures()
{
    static Pictures p;
    return p;
}

bool runFfmpeg(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ffmpegXfade(benchmark::State& state, const std::string& transition)
{
    const Pictures& p = pictures();
    const std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-loop", "1",
        "-framerate", "30", "-t", "1", "-i", (p.folder / "from.bmp").string(), "-loop", "1", "-framerate", "30", "-t",
        "1", "-i", (p.folder / "to.bmp").string(), "-filter_complex",
        "xfade=transition=" + transition + ":duration=1:offset=0", "-threads", "1", "-filter_complex_threads", "1", "-f",
        "rawvideo", "-pix_fmt", "bgr0", "-y", "/dev/null"};
    for (auto _ : state)
        if (!runFfmpeg(args)) {
            state.SkipWithError("ffmpeg is not installed or failed");
            break;
        }
}

// One read of a frame: every byte summed, so that no byte can be skipped.
std::uint64_t readFrame(const std::uint8_t* pixels, std::size_t bytes)
{
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i + 8 <= bytes; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, pixels + i, 8);
        sum += word;
    }
    return sum;
}

// The floor of the wipe's job: the two pictures read, then 31 frames (the screen before and
// 30 steps) each one full-frame BitBlt and one read of the frame.
void wipeFloor(benchmark::State& state)
{
    const Pictures& p = pictures();
    bench::FullFrames frames;
    const plt::gdi::Surface& target = plt::gdi::gdiState().dcs.get(frames.dc[1])->target();
    for (auto _ : state) {
        render::Picture from, to;
        if (from.load((p.folder / "from.bmp").string()) != 0 || to.load((p.folder / "to.bmp").string()) != 0) {
            state.SkipWithError("cannot read the pictures");
            break;
        }
        for (int frame = 0; frame < 31; ++frame) {
            frames.copy();
            benchmark::DoNotOptimize(readFrame(target.row(0), target.stride() * std::size_t(target.height())));
        }
    }
}

// Reads every frame it is handed at 30 frames a second, as a raw-video output would.
class ReadingSink : public render::FrameSink {
public:
    bool begin(const render::FrameImage& screen) override { return read(screen); }
    bool shows(const render::FrameStep& step) const override { return timeline_.shows(step.timeMs, step.delayMs); }
    bool frame(const render::FrameImage& image, const render::FrameStep&) override { return read(image); }
    bool end(const render::FrameImage& screen, long) override { return read(screen); }

private:
    bool read(const render::FrameImage& image)
    {
        benchmark::DoNotOptimize(readFrame(image.pixels.data(), image.pixels.size()));
        return true;
    }
    render::FrameTimeline timeline_{30};
};

// `effect` lasting one second, its frames sampled at 30 a second.
void renderSampled(benchmark::State& state, const std::string& effect)
{
    const Pictures& p = pictures();
    std::ostringstream out, err;
    ReadingSink sink;
    render::RenderIo io{out, err, false, &sink};
    const std::vector<std::string> args = {"--from", (p.folder / "from.bmp").string(), "--to",
        (p.folder / "to.bmp").string(), "--effect", effect, "--duration", "1", "--out", (p.folder / "unused.mp4").string()};
    for (auto _ : state)
        if (render::runRender(args, io) != 0) {
            state.SkipWithError(err.str().c_str());
            break;
        }
}

void renderWipe(benchmark::State& state)
{
    const Pictures& p = pictures();
    std::ostringstream out, err;
    render::RenderIo io{out, err, false};
    const std::filesystem::path frames = p.folder / "frames";
    // Effect 4 (Right to Left) with 66-pixel bands: 30 steps of 33 ms, one second.
    const std::vector<std::string> args = {"--from", (p.folder / "from.bmp").string(), "--to",
        (p.folder / "to.bmp").string(), "--effect", "4", "--grain", "66", "--delay", "33", "--no-png", "--out",
        frames.string()};
    for (auto _ : state) {
        if (render::runRender(args, io) != 0) {
            state.SkipWithError(err.str().c_str());
            break;
        }
        state.PauseTiming();
        std::filesystem::remove_all(frames);
        state.ResumeTiming();
    }
}

// The pixel fade from black, written as frames.csv alone or as the one picture at its end.
void renderPixelFade(benchmark::State& state, bool list)
{
    const Pictures& p = pictures();
    std::ostringstream out, err;
    render::RenderIo io{out, err, false};
    const std::filesystem::path output = p.folder / (list ? "fade-frames" : "fade.png");
    std::vector<std::string> args
        = {"--from-color", "000000", "--to", (p.folder / "to.bmp").string(), "--effect", "39", "--out", output.string()};
    if (list)
        args.push_back("--no-png");
    for (auto _ : state) {
        if (render::runRender(args, io) != 0) {
            state.SkipWithError(err.str().c_str());
            break;
        }
        state.PauseTiming();
        std::filesystem::remove_all(output);
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The ratio report compares wall-clock times, which include ffmpeg's child process.
    benchmark::RegisterBenchmark("FfmpegXfade_1080p_1s", ffmpegXfade, "wipeleft")->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RenderWipe_1080p_1s/ref:FfmpegXfade_1080p_1s", renderWipe)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WipeFloor_1080p_31frames", wipeFloor)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RenderWipe_1080p_1s/ref:WipeFloor_1080p_31frames", renderWipe)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RenderPixelFadePng_1080p", renderPixelFade, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RenderPixelFadeList_1080p/ref:RenderPixelFadePng_1080p", renderPixelFade, true)
        ->Unit(benchmark::kMillisecond);
    // Each effect against the xfade transition like it: the pixel fade (39), the mosaic (50)
    // and the growing circles from the centre (82).
    const std::pair<const char*, const char*> pairs[] = {{"39", "dissolve"}, {"50", "pixelize"}, {"82", "circleopen"}};
    for (const auto& [effect, transition] : pairs) {
        const std::string reference = std::string("FfmpegXfade_") + transition + "_1080p_1s";
        benchmark::RegisterBenchmark(reference.c_str(), ffmpegXfade, transition)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("RenderEffect" + std::string(effect) + "_1080p_1s/ref:" + reference).c_str(),
            renderSampled, effect)->Unit(benchmark::kMillisecond);
    }
    return runBenchmarksWithRatios(argc, argv);
}
