// Blit speed against memcpy of the same bytes, scattered pixel copies against the bare copies,
// scaling against pixman's nearest-neighbour scaling, and a crossfade step (two pictures
// blended into a third) against memcpy and against the same step done with pixman.
#include "FullFrames.h"
#include "RatioReport.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using plt::gdi::DisplayKind;

constexpr int kWidth = bench::kFrameWidth;
constexpr int kHeight = bench::kFrameHeight;

// The frames of the blits, with a solid brush in the target for the pattern operations.
struct Frames : bench::FullFrames {
    explicit Frames(DisplayKind kind) : FullFrames(kind)
    {
        brush = CreateSolidBrush(RGB(10, 200, 30));
        SelectObject(dc[1], brush);
    }
    HBRUSH brush = 0;
};

void memcpyFrame(benchmark::State& state, int bytesPerPixel)
{
    const std::size_t bytes = std::size_t(kWidth) * kHeight * std::size_t(bytesPerPixel);
    std::vector<std::uint8_t> a(bytes, 1), b(bytes, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

void bitBltFrame(benchmark::State& state, DisplayKind kind, DWORD rop)
{
    Frames f(kind);
    for (auto _ : state) {
        BitBlt(f.dc[1], 0, 0, kWidth, kHeight, f.dc[0], 0, 0, rop);
        benchmark::ClobberMemory();
    }
}

// MERGECOPY through an 8x8 pattern brush, against the same blit through a solid brush: the
// pattern is made ready once per blit, so the two should cost the same.
void bitBltPatternFrame(benchmark::State& state, DisplayKind kind)
{
    Frames f(kind);
    const WORD rows[8] = {0x55, 0xAA, 0x33, 0xCC, 0x0F, 0xF0, 0x81, 0x7E};
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = CreatePatternBrush(pattern);
    HGDIOBJ old = SelectObject(f.dc[1], brush);
    for (auto _ : state) {
        BitBlt(f.dc[1], 0, 0, kWidth, kHeight, f.dc[0], 0, 0, MERGECOPY);
        benchmark::ClobberMemory();
    }
    SelectObject(f.dc[1], old);
    DeleteObject(brush);
    DeleteObject(pattern);
}

void bitBlt1x1(benchmark::State& state)
{
    Frames f(DisplayKind::TrueColor);
    int x = 0;
    for (auto _ : state) {
        BitBlt(f.dc[1], x, 7, 1, 1, f.dc[0], x, 7, SRCCOPY);
        x = (x + 1) & 1023;
    }
}

// A 24-bit DIB of noise set into a 32-bit bitmap, as every 24-bit picture and photo is when
// it is loaded: three bytes in, four out per pixel, against copying the four.
void setDIBits24Frame(benchmark::State& state)
{
    Frames f(DisplayKind::TrueColor);
    const std::size_t stride = (std::size_t(kWidth) * 3 + 3) & ~std::size_t(3);
    std::vector<std::uint8_t> bits(stride * kHeight);
    std::mt19937 rng(3);
    for (std::uint8_t& b : bits)
        b = std::uint8_t(rng());
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    for (auto _ : state) {
        SetDIBits(f.dc[1], f.bitmap[1], 0, kHeight, bits.data(), &info, DIB_RGB_COLORS);
        benchmark::ClobberMemory();
    }
}

// Every pixel of a frame copied on its own in a shuffled order, as the pixel fade copies
// them: each copy's cost is the call's plus a miss in each frame. The reference is the same
// copies without the call.
std::vector<std::uint32_t> shuffledPixels()
{
    std::vector<std::uint32_t> order(std::size_t(kWidth) * kHeight);
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = std::uint32_t(i);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    return order;
}

void scatteredCopies(benchmark::State& state)
{
    Frames f(DisplayKind::TrueColor);
    const plt::gdi::Surface& from = plt::gdi::gdiState().dcs.get(f.dc[0])->target();
    plt::gdi::Surface& to = plt::gdi::gdiState().dcs.get(f.dc[1])->target();
    const std::vector<std::uint32_t> order = shuffledPixels();
    for (auto _ : state) {
        for (std::uint32_t v : order) {
            const int x = int(v % kWidth);
            const int y = int(v / kWidth);
            std::memcpy(to.row(y) + std::size_t(x) * 4, from.row(y) + std::size_t(x) * 4, 4);
        }
        benchmark::ClobberMemory();
    }
}

void bitBltScattered1x1(benchmark::State& state)
{
    Frames f(DisplayKind::TrueColor);
    const std::vector<std::uint32_t> order = shuffledPixels();
    for (auto _ : state) {
        for (std::uint32_t v : order) {
            const int x = int(v % kWidth);
            const int y = int(v / kWidth);
            BitBlt(f.dc[1], x, y, 1, 1, f.dc[0], x, y, SRCCOPY);
        }
    }
}

// The same copies twenty to a call, as the pixel fade hands them over between frame steps.
void bitBltPixelsScattered(benchmark::State& state)
{
    Frames f(DisplayKind::TrueColor);
    const std::vector<std::uint32_t> order = shuffledPixels();
    std::vector<POINT> points(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        points[i] = POINT{int(order[i] % kWidth), int(order[i] / kWidth)};
    constexpr std::size_t kStep = 20;
    for (auto _ : state) {
        for (std::size_t i = 0; i < points.size(); i += kStep)
            BitBltPixels(f.dc[1], 0, 0, f.dc[0], 0, 0, points.data() + i, int(std::min(kStep, points.size() - i)),
                SRCCOPY);
    }
}

// Scaled copies of a frame: from a source of half its size, and near 1:1, the scale of most
// steps of the stretches and mosaics: from a source a few pixels smaller (up) or larger
// (down) on each axis, or mirrored.
constexpr int kNearWidth = kWidth - 20;
constexpr int kNearHeight = kHeight - 12;

enum class Scale { Double, Up, Down, Mirror };

// The source's and the destination's sizes for a kind of scaling.
struct Sizes {
    int sw, sh, dw, dh;
};

Sizes sizesOf(Scale kind)
{
    switch (kind) {
    case Scale::Double: return {kWidth / 2, kHeight / 2, kWidth, kHeight};
    case Scale::Up: return {kNearWidth, kNearHeight, kWidth, kHeight};
    case Scale::Down: return {kWidth, kHeight, kNearWidth, kNearHeight};
    case Scale::Mirror: break;
    }
    return {kWidth, kHeight, kWidth, kHeight};
}

void stretchBltScaled(benchmark::State& state, Scale kind)
{
    Frames f(DisplayKind::TrueColor);
    SetStretchBltMode(f.dc[1], COLORONCOLOR);
    const Sizes z = sizesOf(kind);
    const bool mirror = kind == Scale::Mirror;
    for (auto _ : state) {
        StretchBlt(f.dc[1], 0, 0, z.dw, z.dh, f.dc[0], mirror ? kWidth - 1 : 0, 0, mirror ? -z.sw : z.sw, z.sh, SRCCOPY);
        benchmark::ClobberMemory();
    }
}

void pixmanNearest(benchmark::State& state, Scale kind)
{
    const auto [sw, sh, dw, dh] = sizesOf(kind);
    std::vector<std::uint32_t> src(std::size_t(sw) * std::size_t(sh), 0x123456);
    std::vector<std::uint32_t> dst(std::size_t(kWidth) * kHeight);
    pixman_image_t* s = pixman_image_create_bits(PIXMAN_x8r8g8b8, sw, sh, src.data(), sw * 4);
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, dst.data(), kWidth * 4);
    pixman_transform_t t;
    if (kind == Scale::Mirror) {
        pixman_transform_init_scale(&t, pixman_int_to_fixed(-1), pixman_int_to_fixed(1));
        pixman_transform_translate(&t, nullptr, pixman_int_to_fixed(kWidth), 0);
    } else {
        pixman_transform_init_scale(&t, pixman_double_to_fixed(double(sw) / dw), pixman_double_to_fixed(double(sh) / dh));
    }
    pixman_image_set_transform(s, &t);
    pixman_image_set_filter(s, PIXMAN_FILTER_NEAREST, nullptr, 0);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, dw, dh);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
}

// One step of a crossfade, a third of the way: BlendBlt of two frames into a third in one pass.
void blendBltFrame(benchmark::State& state)
{
    Frames f(DisplayKind::TrueColor);
    HDC third = CreateCompatibleDC(f.dc[1]);
    HBITMAP bitmap = CreateCompatibleBitmap(f.dc[1], kWidth, kHeight);
    HGDIOBJ old = SelectObject(third, bitmap);
    for (auto _ : state) {
        BlendBlt(third, 0, 0, kWidth, kHeight, f.dc[0], 0, 0, f.dc[1], 0, 0, 1, 3);
        benchmark::ClobberMemory();
    }
    SelectObject(third, old);
    DeleteObject(bitmap);
    DeleteDC(third);
}

// The same step the way pixman composites it: the old frame copied, the new one laid over it
// through a constant 8-bit mask (two passes, and the weight rounded to 1/255).
void pixmanCrossfadeFrame(benchmark::State& state)
{
    std::vector<std::uint32_t> from(std::size_t(kWidth) * kHeight, 0x123456);
    std::vector<std::uint32_t> to(std::size_t(kWidth) * kHeight, 0x654321);
    std::vector<std::uint32_t> out(std::size_t(kWidth) * kHeight);
    pixman_image_t* a = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, from.data(), kWidth * 4);
    pixman_image_t* b = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, to.data(), kWidth * 4);
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, out.data(), kWidth * 4);
    const pixman_color_t third{0, 0, 0, 0x5555};
    pixman_image_t* mask = pixman_image_create_solid_fill(&third);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, a, nullptr, d, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        pixman_image_composite32(PIXMAN_OP_OVER, b, mask, d, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(mask);
    pixman_image_unref(a);
    pixman_image_unref(b);
    pixman_image_unref(d);
}

void registerAll()
{
    using benchmark::RegisterBenchmark;
    RegisterBenchmark("memcpy32", memcpyFrame, 4)->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("memcpy8", memcpyFrame, 1)->Unit(benchmark::kMicrosecond);
    struct Rop {
        const char* name;
        DWORD code;
    };
    const Rop rops[] = {{"SRCCOPY", SRCCOPY}, {"SRCINVERT", SRCINVERT}, {"SRCAND", SRCAND}, {"SRCPAINT", SRCPAINT},
        {"MERGECOPY", MERGECOPY}, {"PATCOPY", PATCOPY}, {"DPSDxax_E2", 0x00E20746}, {"PSDPxax_B8", 0x00B8074A}};
    for (const Rop& r : rops) {
        RegisterBenchmark((std::string("BitBlt32_") + r.name + "/ref:memcpy32").c_str(), bitBltFrame,
            DisplayKind::TrueColor, r.code)->Unit(benchmark::kMicrosecond);
        RegisterBenchmark((std::string("BitBlt8_") + r.name + "/ref:memcpy8").c_str(), bitBltFrame,
            DisplayKind::Palette256, r.code)->Unit(benchmark::kMicrosecond);
    }
    RegisterBenchmark("BitBlt32_MERGECOPY_pattern/ref:BitBlt32_MERGECOPY", bitBltPatternFrame,
        DisplayKind::TrueColor)->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("BitBlt8_MERGECOPY_pattern/ref:BitBlt8_MERGECOPY", bitBltPatternFrame,
        DisplayKind::Palette256)->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("SetDIBits24_frame/ref:memcpy32", setDIBits24Frame)->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("BitBlt_1x1", bitBlt1x1);
    RegisterBenchmark("scatteredCopies", scatteredCopies)->Unit(benchmark::kMillisecond);
    RegisterBenchmark("BitBlt_1x1_scattered/ref:scatteredCopies", bitBltScattered1x1)->Unit(benchmark::kMillisecond);
    RegisterBenchmark("BitBltPixels_scattered/ref:scatteredCopies", bitBltPixelsScattered)
        ->Unit(benchmark::kMillisecond);
    const std::pair<const char*, Scale> scales[] = {
        {"Nearest2x", Scale::Double}, {"NearUp", Scale::Up}, {"NearDown", Scale::Down}, {"Mirror", Scale::Mirror}};
    for (const auto& [name, kind] : scales) {
        RegisterBenchmark((std::string("pixman") + name).c_str(), pixmanNearest, kind)->Unit(benchmark::kMicrosecond);
        RegisterBenchmark((std::string("StretchBlt") + name + "_COLORONCOLOR/ref:pixman" + name).c_str(),
            stretchBltScaled, kind)->Unit(benchmark::kMicrosecond);
    }
    RegisterBenchmark("BlendBlt32_frame/ref:memcpy32", blendBltFrame)->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("pixmanCrossfade32_frame/ref:memcpy32", pixmanCrossfadeFrame)->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv)
{
    registerAll();
    return runBenchmarksWithRatios(argc, argv);
}
