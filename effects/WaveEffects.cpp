// The waves: one algorithm for four effects, written once along an Axis and a direction.
//
// A band of up to eight lines of cells travels across the target. Each line runs its own copy
// of the engine's scrambled order over the cells of a line: the order's mask, taps and count
// are shared, and the line keeps only its 32-bit register, swapped in and out around every
// NextRandomIndex(). A line stays in the band for exactly K band steps and draws P cells in
// each, K x P >= cells per line, so every cell of it is drawn (some twice when K x P exceeds
// the count).
//
// Every cell is a plain copy with dwRop from the same place of the picture (Drawing::Copy);
// the last frame completes the picture. A routine that copies nothing returns 1.
#include "effects/EffectKit.h"
#include "effects/Families.h"

#include <array>
#include <cstdint>

namespace effects {

namespace {

constexpr int kMaxBand = 8;

// Wave. Lines are numbered 0.. in the direction of travel; line index l lies at
// ax.o() + l x lineSize going forwards, at the mirrored place going backwards. Going forwards
// the front steps once beyond the last line (a line with nothing inside the target, which
// draws nothing); going backwards it stops at the last line.
WORD wave(const EffectCall& c, bool rows, bool forwards)
{
    const Axis ax(rows, c);
    FrameDrawer draw(c, Drawing::Copy);
    if (draw.target().empty())
        return draw.result();
    const int cw = atLeastOne(c.nGrain);
    const int ch = atLeastOne(c.nSubGrain);
    // Along the axis a line is lineSize thick; across it a line holds cells of cellSize.
    const int lineSize = rows ? ch : cw;
    const int cellSize = rows ? cw : ch;
    const int crossOrigin = rows ? draw.target().x : draw.target().y;
    const int crossExtent = rows ? draw.target().cx : draw.target().cy;
    const int lines = (ax.n() + lineSize - 1) / lineSize;
    const int cells = (crossExtent + cellSize - 1) / cellSize;
    const int depth = std::min(lines, kMaxBand);
    const int passes = (cells + depth - 1) / depth;

    engine::BeginRandomOrder(std::uint32_t(cells));
    std::uint32_t seed = engine::GetRandomOrderRegister();
    std::array<std::uint32_t, kMaxBand> reg{};
    reg[0] = seed;

    auto position = [&](int l) { return forwards ? ax.o() + l * lineSize : ax.o() + (lines - 1 - l) * lineSize; };
    const int lastFront = forwards ? lines : lines - 1;
    int front = 0; // the newest line, table index j
    int first = 0; // the oldest line still in the band, table index i
    int j = 0;
    int i = 0;
    while (first < lines) {
        for (int pass = 0; pass < passes; ++pass) {
            int k = i;
            for (int l = first; l <= front; ++l, k = (k + 1) % depth) {
                engine::SetRandomOrderRegister(reg[std::size_t(k)]);
                const int v = int(engine::NextRandomIndex());
                reg[std::size_t(k)] = engine::GetRandomOrderRegister();
                if (l >= lines)
                    continue;
                const int t = position(l);
                const int a = crossOrigin + v * cellSize;
                draw.copy(rows ? Rect{a, t, cellSize, lineSize} : Rect{t, a, lineSize, cellSize});
                if (engine::FrameStep())
                    return draw.result();
            }
        }
        if (front < lastFront) {
            ++front;
            j = (j + 1) % depth;
            seed += 65;
            reg[std::size_t(j)] = seed & 0x1FFFFEu;
            if (first + depth <= front) {
                ++first;
                i = (i + 1) % depth;
            }
        } else {
            ++first;
            i = (i + 1) % depth;
        }
    }
    return draw.result();
}

// Every line is in the band for `depth` band steps of `passes` cells each.
std::int64_t waveSteps(int grain, int subGrain, int cx, int cy, bool rows)
{
    if (cx < 1 || cy < 1)
        return 0;
    const int lineSize = rows ? atLeastOne(subGrain) : atLeastOne(grain);
    const int cellSize = rows ? atLeastOne(grain) : atLeastOne(subGrain);
    const std::int64_t lines = ((rows ? cy : cx) + lineSize - 1) / lineSize;
    const std::int64_t cells = ((rows ? cx : cy) + cellSize - 1) / cellSize;
    const std::int64_t depth = std::min<std::int64_t>(lines, kMaxBand);
    return lines * depth * ((cells + depth - 1) / depth);
}

template <bool Rows>
constexpr engine::StepModel kWaveModel{
    .steps = [](int g, int s, int cx, int cy) { return waveSteps(g, s, cx, cy, Rows); },
    .knobs = engine::StepKnobs::GrainAndSubGrain,
    .keepsShapes = true,
};

constexpr bool kRows = true;
constexpr bool kColumns = false;
constexpr bool kForwards = true;
constexpr bool kBackwards = false;

using Call = const EffectCall&;
constexpr RegisteredEffect kWaves[] = {
    // top to bottom, bottom to top, left to right, right to left
    {40, CallingShape::SubGrain, [](Call c) { return wave(c, kRows, kForwards); }, kWaveModel<kRows>, true},
    {41, CallingShape::SubGrain, [](Call c) { return wave(c, kRows, kBackwards); }, kWaveModel<kRows>, true},
    {42, CallingShape::SubGrain, [](Call c) { return wave(c, kColumns, kForwards); }, kWaveModel<kColumns>, true},
    {43, CallingShape::SubGrain, [](Call c) { return wave(c, kColumns, kBackwards); }, kWaveModel<kColumns>, true},
};

} // namespace

std::span<const RegisteredEffect> WaveFamily() { return kWaves; }

} // namespace effects
