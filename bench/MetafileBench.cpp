// Metafile playback: 10,000 line and polygon records played into a full-frame bitmap,
// against the same primitives drawn with the drawing calls directly. Besides the ratio,
// each benchmark reports its time per record, and the playback what it adds to each.
#include "FullFrames.h"
#include "RatioReport.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/metafile/Metafile.h"
#include "tools/metafile-writer/MetafileWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <time.h>
#include <vector>

namespace {

constexpr int kRecords = 10000;

// Half the records are lines (a MoveTo and a LineTo count as one record each), half are
// small polygons; all inside the frame, 20 to 120 pixels across.
struct Primitive {
    bool polygon = false;
    std::vector<POINT> points;
};

std::vector<Primitive> primitives()
{
    std::mt19937 rng(7);
    auto coord = [&](int limit) { return int(rng() % unsigned(limit)); };
    std::vector<Primitive> list;
    int records = 0;
    while (records < kRecords) {
        const int x = 60 + coord(bench::kFrameWidth - 120);
        const int y = 60 + coord(bench::kFrameHeight - 120);
        const int size = 10 + coord(50);
        if (list.size() % 2 == 0) {
            list.push_back({false, {{x, y}, {x + size, y + coord(2 * size) - size}}});
            records += 2;
        } else {
            list.push_back({true, {{x, y}, {x + size, y + size / 2}, {x + size / 2, y + size}, {x - size / 3, y + size / 3}}});
            records += 1;
        }
    }
    return list;
}

void drawDirectly(HDC dc, const std::vector<Primitive>& list)
{
    for (const Primitive& p : list) {
        if (p.polygon) {
            Polygon(dc, p.points.data(), int(p.points.size()));
        } else {
            MoveTo(dc, p.points[0].x, p.points[0].y);
            LineTo(dc, p.points[1].x, p.points[1].y);
        }
    }
}

std::vector<std::uint8_t> recorded(const std::vector<Primitive>& list)
{
    plt::metafile::MetafileWriter w;
    for (const Primitive& p : list) {
        if (p.polygon) {
            w.polygon(p.points);
        } else {
            w.moveTo(p.points[0].x, p.points[0].y);
            w.lineTo(p.points[1].x, p.points[1].y);
        }
    }
    return w.standard();
}

// The frames with a solid brush selected into the target, as both sides draw with it.
struct Frames : bench::FullFrames {
    Frames() { SelectObject(dc[1], brush); }
    ~Frames()
    {
        SelectObject(dc[1], GetStockObject(WHITE_BRUSH));
        DeleteObject(brush);
    }
    Frames(const Frames&) = delete;
    Frames& operator=(const Frames&) = delete;
    HBRUSH brush = CreateSolidBrush(RGB(30, 120, 200));
};

void setPerRecord(benchmark::State& state)
{
    state.counters["per_record"] = benchmark::Counter(double(kRecords),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void directCalls(benchmark::State& state)
{
    Frames f;
    const std::vector<Primitive> list = primitives();
    for (auto _ : state) {
        drawDirectly(f.dc[1], list);
        benchmark::ClobberMemory();
    }
    setPerRecord(state);
}

// CPU time of this thread: other work on a shared machine does not count.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void playMetaFile(benchmark::State& state)
{
    Frames f;
    const std::vector<Primitive> list = primitives();
    const std::vector<std::uint8_t> bytes = recorded(list);
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size()));
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    const HMETAFILE mf = SetMetaFileBits(block);
    if (mf == 0) {
        state.SkipWithError("the metafile was refused");
        return;
    }
    // What playback adds to each record: every playback is paired with a direct drawing of
    // the same primitives, timed outside the benchmark's own clock.
    double played = 0;
    double direct = 0;
    for (auto _ : state) {
        const double start = threadSeconds();
        PlayMetaFile(f.dc[1], mf);
        played += threadSeconds() - start;
        benchmark::ClobberMemory();
        state.PauseTiming();
        const double directStart = threadSeconds();
        drawDirectly(f.dc[1], list);
        direct += threadSeconds() - directStart;
        state.ResumeTiming();
    }
    const double iterations = double(state.iterations());
    state.counters["overhead_per_record_ns"] = (played - direct) / iterations / kRecords * 1e9;
    setPerRecord(state);
    DeleteMetaFile(mf);
}

void registerAll()
{
    using benchmark::RegisterBenchmark;
    RegisterBenchmark("Direct_10k_lines_polygons", directCalls)->Unit(benchmark::kMillisecond);
    RegisterBenchmark("PlayMetaFile_10k_lines_polygons/ref:Direct_10k_lines_polygons", playMetaFile)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    registerAll();
    return runBenchmarksWithRatios(argc, argv);
}
