// Showing a 1920x1080 24-bit bitmap slide from its file, from the call to the first frame of
// its transition on the screen, against reading and converting the picture alone (load the
// DIB block, make a screen bitmap, set its bits). The transition is one step, so the call
// ends right after its first frame. The heap the showing holds at that frame is reported in
// units of 4 bytes per pixel (target: at most 3).
#include "BenchBmp.h"
#include "FirstFrameMemory.h"
#include "RatioReport.h"

#include "demo/SlideShow.h"
#include "effects/EffectRegistry.h"
#include "engine/Pacing.h"
#include "images/DibFile.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr double kPixels = double(kWidth) * kHeight;

const std::string& pictureFile()
{
    static const std::string path = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "plt-slide-bench-XXXXXX").string();
        std::string file = std::string(::mkdtemp(dir.data())) + "/picture.bmp";
        bench::writeBmp24(file, kWidth, kHeight, [](std::uint32_t i) { return i * 7; });
        return file;
    }();
    return path;
}

void setUp()
{
    bench::startHeadlessScreen(kWidth, kHeight);
}

void readAndConvert(benchmark::State& state)
{
    setUp();
    const HDC screen = GetDC(0);
    for (auto _ : state) {
        const HGLOBAL dib = images::LoadDibFile(pictureFile().c_str(), FALSE);
        const HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
        images::DibBitsToBitmap(screen, bitmap, kHeight, dib, DIB_RGB_COLORS);
        GlobalFree(dib);
        DeleteObject(bitmap);
    }
    ReleaseDC(0, screen);
}

void showBitmapSlide(benchmark::State& state)
{
    setUp();
    const HDC screen = GetDC(0);
    bench::FirstFrameMemory observer;
    engine::SetFrameObserver(&observer);
    double memoryPerPixel = 0;
    for (auto _ : state) {
        const std::size_t idle = bench::memoryInUse();
        observer.seen = false;
        // Effect 1 with a grain of the picture's height: one step.
        demo::ShowBitmapFile(pictureFile().c_str(), screen, 0, 1, 0, 0, kWidth, kHeight, 0, 0, 1, kHeight, 0, 0, 27,
            FALSE, 0, 0);
        memoryPerPixel = double(observer.atFirstFrame - idle) / (4 * kPixels);
        demo::DeleteFilePalette();
    }
    engine::SetFrameObserver(nullptr);
    state.counters["memory_per_4N"] = memoryPerPixel;
    ReleaseDC(0, screen);
}

} // namespace

int main(int argc, char** argv)
{
    effects::RegisterEffectRoutines(); // the slide's transition draws its frames
    benchmark::RegisterBenchmark("readAndConvert", readAndConvert)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ShowBitmapFile_1920x1080x24/ref:readAndConvert", showBitmapSlide)
        ->Unit(benchmark::kMicrosecond);
    const int result = runBenchmarksWithRatios(argc, argv);
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(pictureFile()).parent_path(), error);
    return result;
}
