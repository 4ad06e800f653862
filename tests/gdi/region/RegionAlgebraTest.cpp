// Region algebra against the per-pixel model, on random regions.
#include "platform/gdi/region/Region.h"
#include "tests/gdi/region/PixelGrid.h"
#include "tests/gdi/region/Seeds.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace plt::gdi {
namespace {

using test::PixelGrid;

// Shapes lie in [0, 32)²; the window leaves a margin to catch pixels outside.
constexpr Rect kWindow{-4, -4, 36, 36};

// Both ends are inclusive, so 32 can come up as an exclusive right or bottom edge while the pixels
// themselves stay in 0..31.
int coord(std::mt19937& rng) { return std::uniform_int_distribution<int>(0, 32)(rng); }

// One random shape held twice: as the Region under test and as a pixel grid worked out separately
// from the same rectangles.
struct Sample {
    Region region;
    PixelGrid model{kWindow};
};

// A union of up to six rectangles, some with corners the other way round, some empty, with
// up to two rectangles cut out: bands, holes and merges of every kind.
Sample randomSample(std::mt19937& rng)
{
    Sample s;
    std::vector<Rect> added;
    const int adds = std::uniform_int_distribution<int>(0, 6)(rng);
    for (int i = 0; i < adds; ++i)
        added.push_back({coord(rng), coord(rng), coord(rng), coord(rng)});
    std::vector<Rect> cut;
    const int cuts = std::uniform_int_distribution<int>(0, 2)(rng);
    for (int i = 0; i < cuts; ++i)
        cut.push_back({coord(rng), coord(rng), coord(rng), coord(rng)});

    // Alternate between building by single unions and all at once.
    if (rng() % 2 == 0) {
        s.region = Region::fromRects(added);
    } else {
        // Corners go in unsorted, since Region sorts them itself. Both ways of building have to
        // give the same shape, as the one model below serves either.
        for (const Rect& r : added)
            s.region.unite(Region{r});
    }
    for (const Rect& r : cut)
        s.region.subtract(Region{r});

    auto in = [](const Rect& r, int x, int y) { return normalizedRect(r).contains(x, y); };
    // The model replays the building order, additions first and cuts last, so a pixel in both an
    // added and a cut rectangle ends up outside. With nothing added, the cuts leave it empty.
    s.model = PixelGrid::where(kWindow, [&](int x, int y) {
        bool inside = false;
        for (const Rect& r : added)
            inside = inside || in(r, x, y);
        for (const Rect& r : cut)
            inside = inside && !in(r, x, y);
        return inside;
    });
    return s;
}

Complexity expectedComplexity(const PixelGrid& model)
{
    // One rectangle fills its bounds exactly, so a pixel count decides: a 10 by 10 square with a 4
    // by 4 hole covers 84 of 100 pixels and is Complex.
    const Rect b = model.bounds();
    if (b.empty())
        return Complexity::Null;
    return model.covered() == long(b.width()) * b.height() ? Complexity::Simple : Complexity::Complex;
}

// Everything a region answers must agree with the model of its pixels.
void expectMatches(const Region& region, const PixelGrid& model, std::mt19937& rng)
{
    // A failed ASSERT returns from this helper only; the calling loop goes on with its next mode
    // or seed.
    ASSERT_TRUE(region.wellFormed());
    const PixelGrid actual = PixelGrid::of(region, kWindow);
    ASSERT_EQ(actual, model) << "region:" << actual << "\nmodel:" << model;
    EXPECT_EQ(actual.outside(), 0);
    EXPECT_EQ(region, model.toRegion()) << "the same pixels must have the same rectangles";
    EXPECT_EQ(region.complexity(), expectedComplexity(model));
    EXPECT_EQ(region.bounds(), model.bounds());
    EXPECT_EQ(region.isEmpty(), model.covered() == 0);
    for (int y = kWindow.top; y < kWindow.bottom; ++y)
        for (int x = kWindow.left; x < kWindow.right; ++x)
            ASSERT_EQ(region.contains(x, y), model.has(x, y)) << x << ',' << y;
    for (int i = 0; i < 20; ++i) {
        // Left and top fall in -2..30, right and bottom in 2..34, so a probe can be reversed or
        // empty yet stays inside kWindow. Braces evaluate the draws left to right, which keeps a
        // seed repeatable.
        const Rect probe{coord(rng) - 2, coord(rng) - 2, coord(rng) + 2, coord(rng) + 2};
        const Rect n = normalizedRect(probe);
        bool any = false;
        for (int y = n.top; y < n.bottom; ++y)
            for (int x = n.left; x < n.right; ++x)
                any = any || model.has(x, y);
        EXPECT_EQ(region.intersects(probe), any)
            << probe.left << ',' << probe.top << ',' << probe.right << ',' << probe.bottom;
    }
}

TEST(RegionAlgebra, AgreesWithPixelModel)
{
    struct Op {
        CombineMode mode;
        bool (*pixel)(bool a, bool b);
    };
    const Op ops[] = {
        {CombineMode::And, [](bool a, bool b) { return a && b; }},
        {CombineMode::Or, [](bool a, bool b) { return a || b; }},
        {CombineMode::Xor, [](bool a, bool b) { return a != b; }},
        {CombineMode::Diff, [](bool a, bool b) { return a && !b; }},
        {CombineMode::Copy, [](bool a, bool) { return a; }},
    };
    for (unsigned seed : test::seeds(300)) {
        SCOPED_TRACE(testing::Message() << "PLT_REGION_SEED=" << seed);
        // One generator feeds both samples and then the probes, so adding or removing a draw
        // changes what the later steps of a seed see.
        std::mt19937 rng(seed);
        const Sample a = randomSample(rng);
        const Sample b = randomSample(rng);
        expectMatches(a.region, a.model, rng);
        for (const Op& op : ops) {
            SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(op.mode));
            const PixelGrid expected = PixelGrid::where(kWindow,
                [&](int x, int y) { return op.pixel(a.model.has(x, y), b.model.has(x, y)); });
            Region result;
            const Complexity code = result.combine(a.region, b.region, op.mode);
            EXPECT_EQ(code, result.complexity());
            expectMatches(result, expected, rng);
        }
    }
}

TEST(RegionAlgebra, OperatorsAgreeWithCombine)
{
    for (unsigned seed : test::seeds(50)) {
        SCOPED_TRACE(testing::Message() << "PLT_REGION_SEED=" << seed);
        std::mt19937 rng(seed);
        const Sample a = randomSample(rng);
        const Sample b = randomSample(rng);
        // r is reused, so each combine() must replace the former result. The test above checks
        // combine() against pixels, which lets it serve as the reference here.
        Region r;
        r.combine(a.region, b.region, CombineMode::Or);
        EXPECT_EQ(a.region | b.region, r);
        r.combine(a.region, b.region, CombineMode::And);
        EXPECT_EQ(a.region & b.region, r);
        r.combine(a.region, b.region, CombineMode::Diff);
        EXPECT_EQ(a.region - b.region, r);
        r.combine(a.region, b.region, CombineMode::Xor);
        EXPECT_EQ(a.region ^ b.region, r);
    }
}

TEST(RegionAlgebra, OffsetShiftsEveryPixel)
{
    for (unsigned seed : test::seeds(100)) {
        SCOPED_TRACE(testing::Message() << "PLT_REGION_SEED=" << seed);
        std::mt19937 rng(seed);
        const Sample s = randomSample(rng);
        // A shift of at most 4 takes shapes from [0, 32) no further than [-4, 36), just what
        // kWindow covers. A wider range needs a wider window.
        const int dx = std::uniform_int_distribution<int>(-4, 4)(rng);
        const int dy = std::uniform_int_distribution<int>(-4, 4)(rng);
        Region moved = s.region;
        const Complexity code = moved.offset(dx, dy);
        EXPECT_EQ(code, s.region.complexity());
        // A moved pixel is looked up where it came from: with dx = 3, x = 5 reads 2. Lookups can
        // leave the window, as x = -4 with dx = 4 reads -8, so has() must accept such points.
        const PixelGrid expected = PixelGrid::where(kWindow, [&](int x, int y) { return s.model.has(x - dx, y - dy); });
        expectMatches(moved, expected, rng);
    }
}

} // namespace
} // namespace plt::gdi
