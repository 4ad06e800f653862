// Clip regions: a full-frame blit cut to a large ellipse against the same blit unclipped, and
// the making, cutting and selecting of one jigsaw-piece polygon region as a transition does it.
#include "FullFrames.h"
#include "RatioReport.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {


constexpr int kWidth = bench::kFrameWidth;
constexpr int kHeight = bench::kFrameHeight;

using Frames = bench::FullFrames;

void blitUnclipped(benchmark::State& state)
{
    Frames f;
    for (auto _ : state) {
        f.copy();
        benchmark::ClobberMemory();
    }
}

void blitEllipseClip(benchmark::State& state)
{
    Frames f;
    HRGN ellipse = CreateEllipticRgn(0, 0, kWidth, kHeight);
    SelectClipRgn(f.dc[1], ellipse);
    DeleteObject(ellipse);
    for (auto _ : state) {
        f.copy();
        benchmark::ClobberMemory();
    }
}

// The outline of a 60x60 jigsaw piece: a square whose sides each carry a round knob or socket,
// 25 points per side.
std::vector<POINT> jigsawPiece(int x0, int y0)
{
    std::vector<POINT> pts;
    const double side = 44;
    const double knob = 8;
    auto edge = [&](double ax, double ay, double dx, double dy, double outwardX, double outwardY, int sign) {
        for (int i = 0; i < 25; ++i) {
            const double t = i / 25.0;
            double bump = 0;
            if (t > 0.3 && t < 0.7)
                bump = sign * knob * std::sin((t - 0.3) / 0.4 * std::numbers::pi);
            pts.push_back({int(std::lround(ax + dx * t * side + outwardX * bump)),
                int(std::lround(ay + dy * t * side + outwardY * bump))});
        }
    };
    const double l = x0 + 8, t = y0 + 8;
    edge(l, t, 1, 0, 0, -1, 1);
    edge(l + side, t, 0, 1, 1, 0, -1);
    edge(l + side, t + side, -1, 0, 0, 1, 1);
    edge(l, t + side, 0, -1, -1, 0, -1);
    return pts;
}

void jigsawRegion(benchmark::State& state)
{
    Frames f;
    const std::vector<POINT> piece = jigsawPiece(600, 400);
    for (auto _ : state) {
        HRGN poly = CreatePolygonRgn(piece.data(), int(piece.size()), ALTERNATE);
        HRGN cell = CreateRectRgn(600, 400, 656, 456);
        CombineRgn(poly, poly, cell, RGN_AND);
        SelectClipRgn(f.dc[1], poly);
        DeleteObject(cell);
        DeleteObject(poly);
    }
}

void registerAll()
{
    using benchmark::RegisterBenchmark;
    RegisterBenchmark("BitBlt32_unclipped", blitUnclipped)->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("BitBlt32_ellipseClip/ref:BitBlt32_unclipped", blitEllipseClip)->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("JigsawRegion_make_and_select", jigsawRegion)->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv)
{
    registerAll();
    return runBenchmarksWithRatios(argc, argv);
}
