// Showing a 24-megapixel JPEG (6000 x 4000) fitted into a 1920x1080 window, from the call to
// the end of its two-step transition on the screen, against decoding the JPEG alone at the
// scale the fit needs (1/2), row by row into one row buffer. The heap the showing holds at that frame is
// reported in units of 4 bytes per pixel of the shown picture, the 1920x1080 window it fills
// (target: at most 3; the full-size photo alone would be 46).
#include "FirstFrameMemory.h"
#include "RatioReport.h"

#include "demo/SlideList.h"
#include "demo/SlideShow.h"
#include "effects/EffectRegistry.h"
#include "engine/Pacing.h"
#include "images/JpegReader.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kPhotoWidth = 6000;
constexpr int kPhotoHeight = 4000;
constexpr int kWindowWidth = 1920;
constexpr int kWindowHeight = 1080;
constexpr double kShownPixels = double(kWindowWidth) * kWindowHeight;

// A photo-like picture: smooth shading with fine texture, at quality 90.
void writePhoto(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = kPhotoWidth;
    cinfo.image_height = kPhotoHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<std::uint8_t> row(std::size_t(kPhotoWidth) * 3);
    std::uint32_t noise = 12345;
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < kPhotoWidth; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int grain = int(noise >> 28) - 8;
            const double shade = 0.5 + 0.5 * std::sin(x * 0.003) * std::cos(y * 0.004);
            row[std::size_t(3 * x)] = std::uint8_t(std::clamp(int(200 * shade) + grain, 0, 255));
            row[std::size_t(3 * x + 1)] = std::uint8_t(std::clamp(int(120 + 100 * shade) + grain, 0, 255));
            row[std::size_t(3 * x + 2)] = std::uint8_t(std::clamp(int(255 - 180 * shade) + grain, 0, 255));
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
}

const std::string& photoFile()
{
    static const std::string path = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "plt-photo-bench-XXXXXX").string();
        std::string file = std::string(::mkdtemp(dir.data())) + "/photo.jpg";
        writePhoto(file);
        return file;
    }();
    return path;
}

void setUp()
{
    bench::startHeadlessScreen(kWindowWidth, kWindowHeight);
}

void decodeAtNeededScale(benchmark::State& state)
{
    // The scale the fit asks for: the photo fitted is 1620 x 1080.
    const int denom = images::JpegScaleFor(kPhotoWidth, kPhotoHeight, 1620, 1080);
    for (auto _ : state) {
        std::FILE* file = std::fopen(photoFile().c_str(), "rb");
        jpeg_decompress_struct cinfo{};
        jpeg_error_mgr errors{};
        cinfo.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, file);
        jpeg_read_header(&cinfo, TRUE);
        cinfo.scale_num = 1;
        cinfo.scale_denom = unsigned(denom);
        cinfo.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&cinfo);
        std::vector<std::uint8_t> row(std::size_t(cinfo.output_width) * 3);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW r = row.data();
            jpeg_read_scanlines(&cinfo, &r, 1);
        }
        benchmark::DoNotOptimize(row.data());
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        std::fclose(file);
    }
}

void showFittedPhoto(benchmark::State& state)
{
    setUp();
    const HDC screen = GetDC(0);
    bench::FirstFrameMemory observer;
    engine::SetFrameObserver(&observer);
    double memoryPerPixel = 0;
    for (auto _ : state) {
        const std::size_t idle = bench::memoryInUse();
        observer.seen = false;
        // Fitted to the window; effect 1 with a grain of half the window's height: two steps, so
        // the time holds the first frame and one more copy of half the window.
        const int result = demo::ShowBitmapFile(photoFile().c_str(), screen, 0, demo::SIZE_STRETCHED, 0, 0, kWindowWidth,
            kWindowHeight, 0, 0, 1, kWindowHeight / 2, 0, 0, 27, FALSE, 0, 0);
        if (result != 0 || !observer.seen) {
            state.SkipWithError(("the photo was not shown: " + std::to_string(result) + (observer.seen ? " seen" : " unseen")).c_str());
            break;
        }
        memoryPerPixel = double(observer.atFirstFrame - idle) / (4 * kShownPixels);
        demo::DeleteFilePalette();
    }
    engine::SetFrameObserver(nullptr);
    state.counters["memory_per_4N"] = memoryPerPixel;
    ReleaseDC(0, screen);
}

} // namespace

int main(int argc, char** argv)
{
    effects::RegisterEffectRoutines();
    photoFile();
    benchmark::RegisterBenchmark("decodeAtNeededScale", decodeAtNeededScale)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ShowBitmapFile_jpeg24MP_fit1920x1080/ref:decodeAtNeededScale", showFittedPhoto)
        ->Unit(benchmark::kMillisecond);
    const int result = runBenchmarksWithRatios(argc, argv);
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(photoFile()).parent_path(), error);
    return result;
}
