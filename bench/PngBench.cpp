// The renderer's PNG encoder on one 1920x1080 frame against libpng at its default settings
// (zlib level 6, the adaptive choice of filters), measured in the same run. The frame is
// photograph-like: smooth colour fields with a little noise, which neither encoder can
// shortcut the way it can a flat screen. Each benchmark reports the file's size; the ratio
// is libpng's time over ours.
#include "RatioReport.h"

#include "render/FrameImage.h"
#include "render/PngEncoder.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

const std::vector<std::uint8_t>& photoPixels()
{
    static const std::vector<std::uint8_t> pixels = [] {
        std::vector<std::uint8_t> p(std::size_t(kWidth) * kHeight * 4);
        std::mt19937 rng(5);
        auto clamp = [](double v) { return std::uint8_t(std::lround(std::fmin(255.0, std::fmax(0.0, v)))); };
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const double noise = double(rng() % 7) - 3;
                std::uint8_t* px = p.data() + (std::size_t(y) * kWidth + std::size_t(x)) * 4;
                px[0] = clamp(128 + 60 * std::sin(x / 97.0) + 40 * std::cos(y / 53.0 + x / 300.0) + noise);
                px[1] = clamp(110 + 70 * std::sin((x + y) / 150.0) + noise);
                px[2] = clamp(140 + 50 * std::cos(x / 41.0) * std::sin(y / 77.0) + 30 * ((x / 240 + y / 135) % 2) + noise);
                px[3] = 0;
            }
        return p;
    }();
    return pixels;
}

render::FrameImage photo() { return render::FrameImage{kWidth, kHeight, photoPixels()}; }

void appendTo(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void noFlush(png_structp) {}

std::size_t libpngDefault(const render::FrameImage& image, std::vector<std::uint8_t>& out)
{
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return 0;
    }
    png_set_write_fn(png, &out, appendTo, noFlush);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.row(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out.size();
}

void libpngDefaultBench(benchmark::State& state)
{
    const render::FrameImage image = photo();
    std::vector<std::uint8_t> out;
    for (auto _ : state)
        benchmark::DoNotOptimize(libpngDefault(image, out));
    state.counters["bytes"] = double(out.size());
}

void rendererPng(benchmark::State& state)
{
    const render::FrameImage image = photo();
    render::PngEncoder encoder;
    for (auto _ : state)
        if (!encoder.encode(image)) {
            state.SkipWithError("the encoder failed");
            break;
        }
    std::vector<std::uint8_t> reference;
    state.counters["bytes"] = double(encoder.bytes().size());
    state.counters["size_vs_default"] = double(encoder.bytes().size()) / double(libpngDefault(image, reference));
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("LibpngDefault_1080p", libpngDefaultBench)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RendererPng_1080p/ref:LibpngDefault_1080p", rendererPng)->Unit(benchmark::kMillisecond);
    return runBenchmarksWithRatios(argc, argv);
}
