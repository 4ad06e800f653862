// peltrano-render against ffmpeg on the same job: a one-second wipe between two 1920x1080
// pictures at 30 frames a second, every frame produced raw and thrown away. Ours renders
// through the engine with --no-png (each frame is read off the screen, frames.csv written);
// ffmpeg decodes the same two BMP files and runs its xfade filter on one thread, writing
// raw frames to /dev/null. The ratio is ffmpeg's time over ours: how many times faster.
#include "BenchBmp.h"
#include "RatioReport.h"

#include "render/RenderMain.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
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

void ffmpegXfade(benchmark::State& state)
{
    const Pictures& p = pictures();
    const std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-loop", "1",
        "-framerate", "30", "-t", "1", "-i", (p.folder / "from.bmp").string(), "-loop", "1", "-framerate", "30", "-t",
        "1", "-i", (p.folder / "to.bmp").string(), "-filter_complex", "xfade=transition=wipeleft:duration=1:offset=0",
        "-threads", "1", "-filter_complex_threads", "1", "-f", "rawvideo", "-pix_fmt", "bgr0", "-y", "/dev/null"};
    for (auto _ : state)
        if (!runFfmpeg(args)) {
            state.SkipWithError("ffmpeg is not installed or failed");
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

} // namespace

int main(int argc, char** argv)
{
    // The ratio report compares wall-clock times, which include ffmpeg's child process.
    benchmark::RegisterBenchmark("FfmpegXfade_1080p_1s", ffmpegXfade)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RenderWipe_1080p_1s/ref:FfmpegXfade_1080p_1s", renderWipe)->Unit(benchmark::kMillisecond);
    return runBenchmarksWithRatios(argc, argv);
}
