// The random and patterned shapes: many small shapes on a grid over the target, visited in
// the engine's scrambled order, each followed by a frame step.
//
// The ellipses, polygons and diamonds are clip regions: the whole target is copied from the
// picture through each (Drawing::Copy, with dwRop), so a shape reaching over the target's edge
// draws nothing outside it. The rectangles copy their cells directly. RandomCircles and
// RandomPolygons seed the C library generator behind RandomBelow with the time of day, so
// every run draws other shapes.
#include "effects/EffectKit.h"
#include "effects/Families.h"
#include "platform/kernel/CRand.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace effects {

namespace {

// Copies the whole target through a region made for one shape; the region is the caller's.
void copyThrough(FrameDrawer& draw, HDC hdcDest, HRGN region)
{
    scoped::ClipRegion clip(hdcDest, region);
    draw.copy(draw.target());
}

// RandomCircles (34). Ellipses of cw x ch on a grid of half their size, so that neighbours
// overlap and together cover the target; a grain (subgrain) of 0 picks the width (height) at
// random. A size below 2 counts as 2: the grid needs half sizes of at least 1, and a 1-pixel
// ellipse placed by the same rule would leave the first column (row) of the target uncovered.
// Returns OutOfMemory() when a region cannot be had.
WORD randomCircles(const EffectCall& c)
{
    FrameDrawer draw(c, Drawing::Copy);
    const Rect t = draw.target();
    if (t.empty())
        return draw.result();
    plt::crt::srand(engine::SeedSeconds());
    const int cw = c.nGrain == 0 ? engine::RandomBelow(t.cx / 4) + 2 : std::max<int>(c.nGrain, 2);
    const int ch = c.nSubGrain == 0 ? engine::RandomBelow(t.cy / 4) + 2 : std::max<int>(c.nSubGrain, 2);
    const int hx = cw / 2;
    const int hy = ch / 2;
    const std::uint32_t cols = std::uint32_t(t.cx / hx + 2);
    const std::uint32_t n = cols * std::uint32_t(t.cy / hy + 2);
    RandomOrder order(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t v = order.next();
        const int left = t.x + int(v % cols) * hx - cw / 2 + 1;
        const int top = t.y + int(v / cols) * hy - ch / 2 + 1;
        const scoped::Object region(CreateEllipticRgn(left, top, left + cw, top + ch));
        if (!region)
            return OutOfMemory();
        copyThrough(draw, c.hdcDest, region.get());
        if (engine::FrameStep())
            break;
    }
    return draw.result();
}

constexpr int kMinVertices = 3;
constexpr int kMaxVertices = 16;
constexpr int kCoverage = 20;

// RandomPolygons (35). Polygons of k vertices (grain limited to 3..16, 0: at random) keep
// coming until their bounding boxes add up to twenty times the area of the target; the final
// copy fills what they left uncovered, unless the user stopped them. The first vertices lie
// on a grid of 4 pixels over the target, the others up to half its size beyond.
//
// A target narrower or lower than 4 pixels has no such grid and gets the final copy alone.
// A polygon whose region is empty counts as one pixel, so that thin polygons (a target a few
// pixels high leaves them almost no height) still bring the loop to its end.
WORD randomPolygons(const EffectCall& c)
{
    FrameDrawer draw(c, Drawing::Copy);
    const Rect t = draw.target();
    if (t.empty())
        return draw.result();
    const std::int64_t budget = std::int64_t(t.cx) * t.cy * kCoverage;
    plt::crt::srand(engine::SeedSeconds());
    const int q = t.cx / 4;
    const std::uint32_t corners = std::uint32_t(q) * std::uint32_t(t.cy / 4);
    RandomOrder order(corners);
    std::int64_t covered = corners == 0 ? budget : 0;
    std::array<POINT, kMaxVertices> points;
    while (covered < budget) {
        const int k = c.nGrain == 0 ? engine::RandomBelow(kMaxVertices - kMinVertices) + kMinVertices
                                    : std::clamp<int>(c.nGrain, kMinVertices, kMaxVertices);
        const std::uint32_t v = order.next();
        points[0] = POINT{4 * int(v % std::uint32_t(q)), 4 * int(v / std::uint32_t(q))};
        for (int j = 1; j < k; ++j) {
            const int dx = engine::RandomBelow(t.cx / 2);
            const int dy = engine::RandomBelow(t.cy / 2);
            points[std::size_t(j)] = POINT{points[0].x + dx, points[0].y + dy};
        }
        const scoped::Object region(CreatePolygonRgn(points.data(), k, WINDING));
        if (!region)
            break;
        OffsetRgn(region.get(), t.x - t.cx / 6, t.y - t.cy / 6);
        copyThrough(draw, c.hdcDest, region.get());
        RECT box{};
        GetRgnBox(region.get(), &box);
        covered += std::max<std::int64_t>(std::int64_t(box.right - box.left) * (box.bottom - box.top), 1);
        if (engine::FrameStep())
            return draw.result();
    }
    draw.copy(t);
    return draw.result();
}

// RandomRectangles (36): the cells of grain x subgrain (each at least 1), cut at the right
// and bottom edges, each copied directly. Also what the driver runs in place of a palette
// fade on a display without a palette.
WORD randomRectangles(const EffectCall& c)
{
    FrameDrawer draw(c, Drawing::Copy);
    const CellGrid grid(draw.target(), c.nGrain, c.nSubGrain);
    const std::uint32_t n = std::uint32_t(grid.count());
    RandomOrder order(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        draw.copy(grid.cell(int(order.next())));
        if (engine::FrameStep())
            break;
    }
    return draw.result();
}

// One shape of the patterned effects: the region for the cell at (left, top) of cw x ch in
// pass 0 (on the cell's top-left corner) or pass 1 (in the cell).
using PatternShape = HRGN (*)(int left, int top, int cw, int ch, int pass);

HRGN patternCircle(int left, int top, int cw, int ch, int pass)
{
    if (pass == 0) {
        left -= cw / 2;
        top -= ch / 2;
    }
    return CreateEllipticRgn(left, top, left + cw + pass, top + ch + pass);
}

HRGN patternDiamond(int left, int top, int cw, int ch, int pass)
{
    const int hw = cw / 2;
    const int hh = ch / 2;
    if (pass == 0) {
        left -= hw + 1;
        top -= hh + 1;
    }
    const POINT points[] = {{left, top + hh + 1}, {left + hw + 1, top}, {left + cw + 2, top + hh + 1},
        {left + hw + 1, top + ch + 2}};
    return CreatePolygonRgn(points, 4, ALTERNATE);
}

constexpr int kMinPatternCell = 4;

// PatternCircles (37) and PatternDiamonds (38): cells of grain x subgrain (each at least 4)
// from the target's top-left corner, one more column and row than the target holds whole
// (two more when it ends inside a cell). Pass 0 puts a shape on every cell's top-left corner,
// pass 1 one into every cell, each pass in an order of its own; together they cover the
// target, and there is no final copy. A shape whose region cannot be had is left out (the
// transition goes on, marked out of memory).
WORD patternShapes(const EffectCall& c, PatternShape shape)
{
    FrameDrawer draw(c, Drawing::Copy);
    const Rect t = draw.target();
    if (t.empty())
        return draw.result();
    const int cw = std::max<int>(c.nGrain, kMinPatternCell);
    const int ch = std::max<int>(c.nSubGrain, kMinPatternCell);
    const std::uint32_t cols = std::uint32_t(t.cx / cw + (t.cx % cw != 0 ? 2 : 1));
    const std::uint32_t n = cols * std::uint32_t(t.cy / ch + (t.cy % ch != 0 ? 2 : 1));
    for (int pass = 0; pass < 2; ++pass) {
        RandomOrder order(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t v = order.next();
            const scoped::Object region(
                shape(t.x + cw * int(v % cols), t.y + ch * int(v / cols), cw, ch, pass));
            if (region)
                copyThrough(draw, c.hdcDest, region.get());
            else
                engine::TRANSSTATUS = engine::TS_NOMEMORY;
            if (engine::FrameStep())
                return draw.result();
        }
    }
    return draw.result();
}

// ---- step models: a frame per shape ------------------------------------------------------

// A grain (subgrain) of 0 is a size drawn at random from 2 up to a quarter of the side and
// counts here as the middle of that range.
std::int64_t circleSteps(int grain, int subGrain, int cx, int cy)
{
    if (cx < 1 || cy < 1)
        return 0;
    const int cw = grain == 0 ? cx / 8 + 2 : std::max(grain, 2);
    const int ch = subGrain == 0 ? cy / 8 + 2 : std::max(subGrain, 2);
    return std::int64_t(cx / (cw / 2) + 2) * (cy / (ch / 2) + 2);
}

// Polygons of k vertices, the first on the grid and k - 1 up to half the target's width and
// height beyond (offsets 0 to half - 1): the farthest of k - 1 offsets lies on average
// (k - 1) / k of the way, and the region's box falls short of its vertices by about a pixel
// each way. Boxes come until they add up to twenty targets.
std::int64_t polygonSteps(int grain, int, int cx, int cy)
{
    if (cx < 4 || cy < 4)
        return 0;
    const double k
        = grain == 0 ? (kMinVertices + kMaxVertices - 1) / 2.0 : std::clamp(grain, kMinVertices, kMaxVertices);
    const double share = (k - 1) / k;
    const double width = std::max(share * (cx / 2 - 1) - 1, 1.0);
    const double height = std::max(share * (cy / 2 - 1) - 1, 1.0);
    return std::int64_t(double(cx) * cy * kCoverage / (width * height) + 0.5);
}

std::int64_t rectangleSteps(int grain, int subGrain, int cx, int cy)
{
    return CellGrid(Rect{0, 0, cx, cy}, grain, subGrain).count();
}

// Two passes over the corners and the insides of the cells.
std::int64_t patternSteps(int grain, int subGrain, int cx, int cy)
{
    if (cx < 1 || cy < 1)
        return 0;
    const int cw = std::max(grain, kMinPatternCell);
    const int ch = std::max(subGrain, kMinPatternCell);
    return 2 * std::int64_t(cx / cw + (cx % cw != 0 ? 2 : 1)) * (cy / ch + (cy % ch != 0 ? 2 : 1));
}

constexpr engine::StepModel kCircleModel{
    .steps = circleSteps, .knobs = engine::StepKnobs::GrainAndSubGrain, .keepsShapes = true};
constexpr engine::StepModel kPolygonModel{polygonSteps, engine::StepKnobs::None, 0, 0, true,
    "polygons come until their boxes add up to twenty targets: about 80 x (k / (k - 1))^2 of them "
    "at any size, the grain k being their vertices"};
constexpr engine::StepModel kRectangleModel{
    .steps = rectangleSteps, .knobs = engine::StepKnobs::GrainAndSubGrain, .keepsShapes = true};
constexpr engine::StepModel kPatternModel{
    .steps = patternSteps, .knobs = engine::StepKnobs::GrainAndSubGrain, .keepsShapes = true};

using Call = const EffectCall&;
constexpr RegisteredEffect kRandomShapes[] = {
    {34, CallingShape::SubGrain, randomCircles, kCircleModel, true},
    {35, CallingShape::SubGrain, randomPolygons, kPolygonModel, true},
    {36, CallingShape::SubGrain, randomRectangles, kRectangleModel, true},
    {37, CallingShape::SubGrain, [](Call c) { return patternShapes(c, patternCircle); }, kPatternModel, true},
    {38, CallingShape::SubGrain, [](Call c) { return patternShapes(c, patternDiamond); }, kPatternModel, true},
};

} // namespace

std::span<const RegisteredEffect> RandomShapeFamily() { return kRandomShapes; }

} // namespace effects
