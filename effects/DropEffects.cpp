// The growing shapes and the drops: a circle or an eight-pointed star grown from the middle of
// the target (effects 82 and 83), and small shapes that grow at the points of a grid in
// scrambled order (effects 84 to 89).
//
// Every copy is a plain copy with dwRop from the same place of the picture (Drawing::Copy)
// through a clip region of the target DC, which has none of its own while an effect runs;
// transparency for these effects is the driver's work. No final full copy is made: the last
// frame completes the picture.
#include "effects/EffectKit.h"
#include "effects/Families.h"
#include "effects/ShapeOutlines.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace effects {

namespace {

template <std::size_t N>
HRGN polygonRegion(const std::array<POINT, N>& outline)
{
    return CreatePolygonRgn(outline.data(), int(N), WINDING);
}

// GrowingCircles and GrowingStars: shape(cx, cy, r) gives the region of radius r around the
// centre, lying within the target (an owner of 0 when it cannot be had). The radius grows by
// s, at least 1, and s by a, at least 0, after every frame.
template <class Shape>
WORD growFromCentre(const EffectCall& c, const Shape& shape)
{
    FrameDrawer draw(c, Drawing::Copy);
    const Rect& tg = draw.target();
    if (tg.empty())
        return draw.result();
    // What the frames so far have drawn, and what the frame of the moment adds to it.
    scoped::Object drawn(CreateRectRgn(0, 0, 0, 0));
    scoped::Object fresh(CreateRectRgn(0, 0, 0, 0));
    if (!drawn || !fresh)
        return OutOfMemory();
    int s = atLeastOne(c.nGrain);
    const int a = std::max(int(c.nSubGrain), 0);
    const int hw = tg.cx / 2;
    const int hh = tg.cy / 2;
    const int cx = tg.x + hw;
    const int cy = tg.y + hh;
    // The radius passes the distance to the farthest corner, so the last shape covers the target.
    const int limit = int(std::sqrt(double(hh) * hh + double(hw) * hw) + 2.0);
    for (int r = 0; r <= limit;) {
        r += s;
        // Each frame copies only what its shape adds to the shapes before. The screen then
        // shows the picture within every shape so far, as copying the whole shape again would,
        // while a frame costs what it uncovers and each pixel is put down once, whatever dwRop
        // is. (The truncated star corners do not always hold the star before, hence the union.)
        // A shape that cannot be had leaves its part to the next frame's.
        const scoped::Object now = shape(cx, cy, r);
        if (now && CombineRgn(fresh.get(), now.get(), drawn.get(), RGN_DIFF) != ERROR
            && CombineRgn(drawn.get(), drawn.get(), fresh.get(), RGN_OR) != ERROR) {
            scoped::ClipRegion clip(c.hdcDest, fresh.get());
            draw.copy(tg);
        }
        if (engine::FrameStep())
            break;
        s += a;
    }
    return draw.result();
}

// GrowingCircles: circles cut to the target.
WORD growingCircles(const EffectCall& c)
{
    const Rect tg{c.xDest, c.yDest, c.cxDest, c.cyDest};
    scoped::Object target(CreateRectRgn(tg.x, tg.y, tg.right(), tg.bottom()));
    if (!target)
        return OutOfMemory();
    return growFromCentre(c, [&](int cx, int cy, int r) {
        scoped::Object circle(CreateEllipticRgn(cx - r, cy - r, cx + r, cy + r));
        if (circle && CombineRgn(circle.get(), circle.get(), target.get(), RGN_AND) == ERROR)
            circle.reset();
        return circle;
    });
}

// GrowingStars: stars whose vertices are moved into the target.
WORD growingStars(const EffectCall& c)
{
    const Rect tg{c.xDest, c.yDest, c.cxDest, c.cyDest};
    return growFromCentre(c, [&](int cx, int cy, int r) {
        return scoped::Object(polygonRegion(growingStarOutline(tg.x, tg.y, tg.right(), tg.bottom(), cx, cy, r)));
    });
}

// The drop shapes (DropShape): a new region of radius r around (a, b), or 0.
using DropShape = HRGN (*)(int a, int b, int r);

HRGN circleRegion(int a, int b, int r) { return CreateEllipticRgn(a - r, b - r, a + r, b + r); }
HRGN starRegion(int a, int b, int r) { return polygonRegion(starOutline(a, b, r)); }
HRGN octagonRegion(int a, int b, int r) { return polygonRegion(octagonOutline(a, b, r)); }
HRGN diamondRegion(int a, int b, int r) { return polygonRegion(diamondOutline(a, b, r)); }
HRGN fourPointStarRegion(int a, int b, int r) { return polygonRegion(fourPointStarOutline(a, b, r)); }
HRGN xRegion(int a, int b, int r) { return polygonRegion(xOutline(a, b, r)); }

// Largest drops at the four corners of a grid cell need not cover it: where neighbours would
// meet point to point (the inner corners of the stars and the X shapes), the truncated
// constants leave pinholes between them. The largest drop, lying at (0, 0), takes in the
// pixels of its own cell (right of and below its centre) that the four leave open. Every
// cell that meets the target has grid points at all four corners, so the drops then cover
// every pixel of it. False when a region cannot be had.
bool takeInCellGaps(HRGN largest, int cell)
{
    scoped::Object covered(CreateRectRgn(0, 0, 0, 0));
    scoped::Object gaps(CreateRectRgn(0, 0, cell, cell));
    if (!covered || !gaps)
        return false;
    constexpr POINT kCorners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    POINT at{0, 0};
    bool made = true;
    for (const POINT& corner : kCorners) {
        OffsetRgn(largest, corner.x * cell - at.x, corner.y * cell - at.y);
        at = {corner.x * cell, corner.y * cell};
        made = made && CombineRgn(covered.get(), covered.get(), largest, RGN_OR) != ERROR;
    }
    OffsetRgn(largest, -at.x, -at.y);
    return made && CombineRgn(gaps.get(), gaps.get(), covered.get(), RGN_DIFF) != ERROR
        && CombineRgn(largest, largest, gaps.get(), RGN_OR) != ERROR;
}

// The drops' sizes and grid: k sizes g apart, at the points of a grid of cells.
struct DropGrid {
    int g;
    int k;
    int cell;
    std::uint32_t columns;
    std::uint32_t rows;
};

DropGrid dropGridFor(int grain, int subGrain, int cx, int cy, int divisor)
{
    int g = std::max(grain, 3);
    int k = std::min(std::max(subGrain, 4), 65535 / g);
    const int m = std::min(cx, cy);
    g = std::min(g, m);
    if (k * g > m)
        k = 1;
    const int largest = k * g;
    // A target whose smaller side is 1 or 2 pixels makes 2R / divisor 0 for divisors 3 and 4:
    // the grid then steps 1 pixel.
    const int cell = std::max(2 * largest / divisor, 1);
    return DropGrid{g, k, cell, std::uint32_t(cx / cell + 2), std::uint32_t(cy / cell + 2)};
}

// Drops. Every drop grows through the same k sizes, so each size's region is made once, at
// (0, 0), and moved from drop to drop: a frame costs the square it copies, not the making of
// a shape. A size whose region cannot be had (for the largest, with the gaps it takes in)
// skips that one copy, not its frame step, and is tried again at the next drop.
WORD drops(const EffectCall& c, DropShape shape, int divisor)
{
    FrameDrawer draw(c, Drawing::Copy);
    const Rect& tg = draw.target();
    if (tg.empty())
        return draw.result();
    // Drops answers 0 until it has made a copy.
    draw.record(FALSE);
    const auto [g, k, cell, columns, rows] = dropGridFor(c.nGrain, c.nSubGrain, tg.cx, tg.cy, divisor);

    // The region of each size, and where it lies: at the last drop that used it.
    struct Size {
        scoped::Object region;
        POINT at{0, 0};
    };
    std::vector<Size> sizes;
    sizes.resize(std::size_t(k));
    auto regionOf = [&](int j) {
        Size& size = sizes[std::size_t(j)];
        if (!size.region) {
            size.region.reset(shape(0, 0, (j + 1) * g));
            size.at = POINT{0, 0};
            if (size.region && j == k - 1 && !takeInCellGaps(size.region.get(), cell))
                size.region.reset();
        }
        return size.region ? &size : nullptr;
    };

    RandomOrder order(columns * rows);
    for (std::uint32_t i = 0; i < columns * rows; ++i) {
        const std::uint32_t v = order.next();
        const int cx = tg.x + int(v % columns) * cell;
        const int cy = tg.y + int(v / columns) * cell;
        for (int j = 0; j < k; ++j) {
            if (Size* size = regionOf(j)) {
                OffsetRgn(size->region.get(), cx - size->at.x, cy - size->at.y);
                size->at = POINT{cx, cy};
                const int r = (j + 1) * g;
                scoped::ClipRegion clip(c.hdcDest, size->region.get());
                draw.copy(Rect{cx - r, cy - r, 2 * r, 2 * r});
            }
            if (engine::FrameStep())
                return draw.result();
        }
    }
    return draw.result();
}

// ---- step models ------------------------------------------------------------------------

// The radius grows by s, and s by a, a frame at a time, until it is past the farthest corner.
std::int64_t growSteps(int grain, int subGrain, int cx, int cy)
{
    if (cx < 1 || cy < 1)
        return 0;
    int s = atLeastOne(grain);
    const int a = std::max(subGrain, 0);
    const int hw = cx / 2;
    const int hh = cy / 2;
    const int limit = int(std::sqrt(double(hh) * hh + double(hw) * hw) + 2.0);
    std::int64_t steps = 0;
    for (int r = 0; r <= limit; s += a) {
        r += s;
        ++steps;
    }
    return steps;
}

// A frame per size of every drop.
template <int Divisor>
constexpr engine::StepModel kDropModel{.steps = [](int g, int s, int cx, int cy) -> std::int64_t {
    if (cx < 1 || cy < 1)
        return 0;
    const DropGrid d = dropGridFor(g, s, cx, cy, Divisor);
    return std::int64_t(d.columns) * d.rows * d.k;
}, .knobs = engine::StepKnobs::GrainAndSubGrain, .keepsShapes = true};

// The subgrain, how much faster the shape grows each frame, may be 0.
constexpr engine::StepModel kGrowModel{
    .steps = growSteps, .knobs = engine::StepKnobs::GrainAndSubGrain, .subGrainFloor = 0};

using Call = const EffectCall&;
constexpr RegisteredEffect kDrops[] = {
    {82, CallingShape::SubGrain, growingCircles, kGrowModel},
    {83, CallingShape::SubGrain, growingStars, kGrowModel},
    // RainDrops, StarDrops, OctagonDrops, DiamondDrops, FourPointStarDrops, XDrops
    {84, CallingShape::SubGrain, [](Call c) { return drops(c, circleRegion, 2); }, kDropModel<2>, true},
    {85, CallingShape::SubGrain, [](Call c) { return drops(c, starRegion, 2); }, kDropModel<2>, true},
    {86, CallingShape::SubGrain, [](Call c) { return drops(c, octagonRegion, 2); }, kDropModel<2>, true},
    {87, CallingShape::SubGrain, [](Call c) { return drops(c, diamondRegion, 2); }, kDropModel<2>, true},
    {88, CallingShape::SubGrain, [](Call c) { return drops(c, fourPointStarRegion, 4); }, kDropModel<4>, true},
    {89, CallingShape::SubGrain, [](Call c) { return drops(c, xRegion, 3); }, kDropModel<3>, true},
};

} // namespace

std::span<const RegisteredEffect> DropFamily() { return kDrops; }

} // namespace effects
