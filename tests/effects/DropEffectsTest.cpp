// Effects 82 to 89 through PlayTransition, on a black memory screen and a picture of colours
// that are never black. Every frame is compared with regions made here from the shapes'
// defining coordinates: the growing circle and star frame by frame, and each drop's sizes at
// the grid point it is found at (drawn with SRCINVERT, a frame step shows exactly the pixels
// it copied). The drops together visit every grid point once, and the shapes cover every
// pixel of the target, also where truncated corners would leave pinholes between neighbours.
// The fixture checks that no drawing object or memory block outlives a test.
#include "../engine/EngineTestSupport.h"

#include "EffectStage.h"
#include "EffectsTestSupport.h"
#include "effects/ShapeOutlines.h"
#include "engine/Random.h"
#include "engine/TransInfo.h"
#include "platform/core/CreationFaults.h"
#include "tests/support/PixelImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

using namespace enginetest;
using namespace engine;
using effectstest::FrameHook;
using effectstest::Box;
using effectstest::changedPixels;
using effectstest::framesOf;

namespace {

using Image = testsupport::PixelImage;
using testsupport::sameImage;

// A region owned by the test.
class Rgn {
public:
    explicit Rgn(HRGN h) : h_(h) {}
    ~Rgn() { DeleteObject(h_); }
    Rgn(const Rgn&) = delete;
    Rgn& operator=(const Rgn&) = delete;
    HRGN get() const { return h_; }

private:
    HRGN h_;
};

HRGN polygon(std::initializer_list<POINT> points)
{
    return CreatePolygonRgn(points.begin(), int(points.size()), WINDING);
}

// The drop shapes around (a, b) with radius r, from their defining vertices.
enum class Shape { Circle, Star, Octagon, Diamond, FourPointStar, X };

HRGN shapeRegion(Shape shape, int a, int b, int r)
{
    switch (shape) {
    case Shape::Circle:
        return CreateEllipticRgn(a - r, b - r, a + r, b + r);
    case Shape::Star: {
        const int d = int(r * 0.7071);
        return polygon({{a - d, b - d}, {a + r, b}, {a - d, b + d}, {a, b - r}, {a + d, b + d}, {a - r, b},
            {a + d, b - d}, {a, b + r}, {a - d, b - d}});
    }
    case Shape::Octagon: {
        const int d = int(float(5 * r) * 0.0833333f);
        return polygon({{a - d, b - r}, {a + d, b - r}, {a + r, b - d}, {a + r, b + d}, {a + d, b + r},
            {a - d, b + r}, {a - r, b + d}, {a - r, b - d}, {a - d, b - r}});
    }
    case Shape::Diamond:
        return polygon({{a, b - r}, {a + r, b}, {a, b + r}, {a - r, b}, {a, b - r}});
    case Shape::FourPointStar: {
        const int d = int(float(r) * 0.3333333f);
        return polygon({{a, b - r}, {a + d, b - d}, {a + r, b}, {a + d, b + d}, {a, b + r}, {a - d, b + d},
            {a - r, b}, {a - d, b - d}, {a, b - r}});
    }
    case Shape::X: {
        const int d = int(r * 0.3333333);
        return polygon({{a - r, b - r}, {a, b - d}, {a + r, b - r}, {a + d, b}, {a + r, b + r}, {a, b + d},
            {a - r, b + r}, {a - d, b}, {a - r, b - r}});
    }
    }
    return 0;
}

// The growing star of radius r around (cx, cy): points 2r out, inner corners r out, every
// vertex clamped into the target [l, rt] x [t, b].
HRGN growingStarRegion(int l, int t, int rt, int b, int cx, int cy, int r)
{
    const int p = int(2 * r * 0.7071), q = int(r * 0.3827), u = int(r * 0.9239);
    const POINT offsets[] = {{-p, -p}, {-q, -u}, {0, -2 * r}, {q, -u}, {p, -p}, {u, -q}, {2 * r, 0}, {u, q}, {p, p},
        {q, u}, {0, 2 * r}, {-q, u}, {-p, p}, {-u, q}, {-2 * r, 0}, {-u, -q}, {-p, -p}};
    std::vector<POINT> v;
    for (const POINT& o : offsets)
        v.push_back({std::clamp(cx + o.x, l, rt), std::clamp(cy + o.y, t, b)});
    return CreatePolygonRgn(v.data(), int(v.size()), WINDING);
}

// The shared stage, which can also show the picture within a region of the target.
constexpr effectstest::StageLayout kLayout{};

class Stage : public effectstest::Stage {
public:
    Stage(int cx, int cy) : effectstest::Stage(cx, cy, kLayout) {}

    // The black screen with the picture in the part of the target within the region (all of
    // the target for 0).
    Image within(HRGN region) const
    {
        MemoryDc ref(width, height, false);
        PatBlt(ref.dc, 0, 0, width, height, BLACKNESS);
        SelectClipRgn(ref.dc, region);
        BitBlt(ref.dc, target.x, target.y, target.cx, target.cy, picture.dc, xs, ys, SRCCOPY);
        SelectClipRgn(ref.dc, 0);
        return readDc(ref.dc, width, height);
    }
};

// Pixels of the screen, one flag each.
using PixelSet = std::vector<bool>;

// The pixels of a region within the square (sx, sy, side, side) and the target.
PixelSet regionPixels(const Stage& stage, HRGN region, int sx, int sy, int side)
{
    PixelSet set(std::size_t(stage.width) * std::size_t(stage.height));
    const Box in = Box{sx, sy, side, side}.intersect(stage.target);
    for (int y = in.y; y < in.bottom(); ++y)
        for (int x = in.x; x < in.right(); ++x)
            set[std::size_t(y) * std::size_t(stage.width) + std::size_t(x)] = PtInRegion(region, x, y) != 0;
    return set;
}

class DropEffectsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        FixRandomOrderSeed(7);
    }
    void TearDown() override
    {
        FixRandomOrderSeed(0);
        EngineTest::TearDown();
    }
};

// ---------------------------------------------------------------------------------------
// The growing circle and star: frame n shows the picture within the shapes of the radii so
// far, and the last one covers the target. With SRCINVERT every pixel is put down once.

struct GrowCase {
    int effect;
    int w;
    int h;
    int grain;
    int subGrain;
    std::vector<int> radii;
};

std::ostream& operator<<(std::ostream& os, const GrowCase& c)
{
    return os << "effect " << c.effect << " " << c.w << "x" << c.h << " grain " << c.grain << " subgrain " << c.subGrain;
}

std::vector<int> steadyRadii(int step, int last)
{
    std::vector<int> radii;
    for (int r = step; r <= last; r += step)
        radii.push_back(r);
    return radii;
}

class GrowingShapes : public DropEffectsTest, public ::testing::WithParamInterface<GrowCase> {};

TEST_P(GrowingShapes, EachFrameShowsThePictureWithinTheShapesSoFar)
{
    const GrowCase& c = GetParam();
    const Stage stage(c.w, c.h);
    const std::vector<Image> frames = framesOf(stage, stage.request(c.effect, c.grain, c.subGrain, SRCCOPY));
    ASSERT_EQ(frames.size(), c.radii.size());
    const int l = kLayout.x, t = kLayout.y, cx = l + c.w / 2, cy = t + c.h / 2;
    const Rgn shown(CreateRectRgn(0, 0, 0, 0));
    for (std::size_t n = 0; n < frames.size(); ++n) {
        const int r = c.radii[n];
        const Rgn shape(c.effect == 82 ? CreateEllipticRgn(cx - r, cy - r, cx + r, cy + r)
                                       : growingStarRegion(l, t, l + c.w, t + c.h, cx, cy, r));
        CombineRgn(shown.get(), shown.get(), shape.get(), RGN_OR);
        ASSERT_TRUE(sameImage(frames[n], stage.within(shown.get()))) << "frame " << n + 1 << ", radius " << r;
    }
    EXPECT_TRUE(sameImage(frames.back(), stage.within(0))) << "the last shape leaves part of the target";

    const Stage once(c.w, c.h);
    PlayTransition(once.request(c.effect, c.grain, c.subGrain, SRCINVERT));
    EXPECT_TRUE(sameImage(once.read(), once.within(0))) << "a pixel put down more than once, or never";
}

INSTANTIATE_TEST_SUITE_P(Drops, GrowingShapes,
    ::testing::Values(
        // L = 402 on 640 x 480: radii 10 to 410, 41 frames.
        GrowCase{82, 640, 480, 10, 0, steadyRadii(10, 410)},
        // Grain 0 grows by 1, a negative subgrain does not accelerate: L = 66 on 100 x 80.
        GrowCase{82, 100, 80, 0, -3, steadyRadii(1, 67)},
        // Steps 3, 5, 7 ... on 101 x 77, L = 64: the radius 63 still takes one more frame.
        GrowCase{82, 101, 77, 3, 2, {3, 8, 15, 24, 35, 48, 63, 80}},
        GrowCase{82, 1, 1, 1, 0, {1, 2, 3}},
        // Stars: inner corners at r, points at 2r, clamped into the target.
        GrowCase{83, 640, 480, 40, 0, steadyRadii(40, 440)},
        GrowCase{83, 101, 77, 2, 3, {2, 7, 15, 26, 40, 57, 77}},
        GrowCase{83, 7, 30, 4, 0, {4, 8, 12, 16, 20}}));

// ---------------------------------------------------------------------------------------
// The drops.

struct DropKind {
    int effect;
    Shape shape;
    int divisor;
};

constexpr DropKind kDropKinds[] = {{84, Shape::Circle, 2}, {85, Shape::Star, 2}, {86, Shape::Octagon, 2},
    {87, Shape::Diamond, 2}, {88, Shape::FourPointStar, 4}, {89, Shape::X, 3}};

// Growth step g, step count k and grid of a drop effect on w x h.
struct DropGrid {
    int g;
    int k;
    int cell;
    int columns;
    int rows;

    DropGrid(int divisor, int w, int h, int grain, int subGrain)
    {
        g = std::max(grain, 3);
        k = std::min(std::max(subGrain, 4), 65535 / g);
        const int m = std::min(w, h);
        g = std::min(g, m);
        if (k * g > m)
            k = 1;
        cell = std::max(2 * k * g / divisor, 1);
        columns = w / cell + 2;
        rows = h / cell + 2;
    }
};

struct DropCase {
    int effect;
    int w;
    int h;
    int grain;
    int subGrain;
};

std::ostream& operator<<(std::ostream& os, const DropCase& c)
{
    return os << "effect " << c.effect << " " << c.w << "x" << c.h << " grain " << c.grain << " subgrain " << c.subGrain;
}

const DropKind& kindOf(int effect) { return kDropKinds[effect - 84]; }

class DropFrames : public DropEffectsTest, public ::testing::WithParamInterface<DropCase> {};

// Each drop is found by its last frame among the grid points; its frames show its shape at
// the sizes g, 2g ... kg around that point, cut to the square of the size and to the target.
// The last size may take in pixels of the grid cell right of and below the point besides
// (the pinholes neighbours leave), never any other. (An X of radius 3 has its inner corners
// at the centre: its outline runs back along itself and encloses nothing.)
TEST_P(DropFrames, EveryGridPointDropsOnceThroughEverySize)
{
    const DropCase& c = GetParam();
    const DropKind& kind = kindOf(c.effect);
    const DropGrid grid(kind.divisor, c.w, c.h, c.grain, c.subGrain);
    const Stage stage(c.w, c.h);
    std::vector<Image> frames{stage.read()};
    const std::vector<Image> drawn = framesOf(stage, stage.request(c.effect, c.grain, c.subGrain, SRCINVERT));
    frames.insert(frames.end(), drawn.begin(), drawn.end());
    const int drops = grid.columns * grid.rows;
    ASSERT_EQ(int(drawn.size()), drops * grid.k);

    auto centre = [&](int point) {
        return POINT{kLayout.x + point % grid.columns * grid.cell, kLayout.y + point / grid.columns * grid.cell};
    };
    // Whether a frame drew the shape of radius r at the grid point; at the largest size it may
    // have drawn pixels of the point's cell besides.
    auto drewShape = [&](const PixelSet& frame, int point, int r) {
        const POINT p = centre(point);
        const Rgn region(shapeRegion(kind.shape, p.x, p.y, r));
        const PixelSet shape = regionPixels(stage, region.get(), p.x - r, p.y - r, 2 * r);
        if (r < grid.k * grid.g)
            return frame == shape;
        for (int y = 0; y < stage.height; ++y)
            for (int x = 0; x < stage.width; ++x) {
                const std::size_t i = std::size_t(y) * std::size_t(stage.width) + std::size_t(x);
                const bool inCell = x >= p.x && x < p.x + grid.cell && y >= p.y && y < p.y + grid.cell;
                if (frame[i] != shape[i] && !(frame[i] && inCell))
                    return false;
            }
        return true;
    };
    std::vector<int> visited;
    std::vector<bool> seen(std::size_t(drops), false);
    for (int drop = 0; drop < drops; ++drop) {
        const std::size_t first = std::size_t(drop * grid.k);
        const PixelSet lastFrame = changedPixels(frames[first + std::size_t(grid.k) - 1], frames[first + std::size_t(grid.k)]);
        int point = -1;
        for (int p = 0; p < drops && point < 0; ++p)
            if (!seen[std::size_t(p)] && drewShape(lastFrame, p, grid.k * grid.g))
                point = p;
        ASSERT_GE(point, 0) << "drop " << drop + 1 << " is no largest shape at a grid point left";
        seen[std::size_t(point)] = true;
        visited.push_back(point);
        for (int j = 0; j + 1 < grid.k; ++j) {
            const std::size_t f = first + std::size_t(j);
            EXPECT_TRUE(drewShape(changedPixels(frames[f], frames[f + 1]), point, (j + 1) * grid.g))
                << "drop " << drop + 1 << ", size " << j + 1;
        }
    }
    std::vector<int> sorted = visited;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_NE(visited, sorted) << "the grid points come in order";
}

INSTANTIATE_TEST_SUITE_P(Drops, DropFrames,
    ::testing::Values(
        // Sizes of g = 4, k = 4: R = 16, cells of 16 (10 for the X shapes, 8 for the
        // four-pointed stars); the last grid column and row lie one pixel beyond the target.
        DropCase{84, 47, 31, 4, 4}, DropCase{85, 47, 31, 4, 4}, DropCase{86, 47, 31, 4, 4},
        DropCase{87, 47, 31, 4, 4}, DropCase{88, 31, 23, 4, 4}, DropCase{89, 29, 19, 4, 4},
        // A grain below 3 grows by 3; a subgrain below 4 takes 4 sizes: R = 12.
        DropCase{85, 23, 35, 1, 2},
        // k x g beyond the smaller side: one frame per drop, of radius g.
        DropCase{86, 40, 20, 6, 5}, DropCase{89, 60, 17, 9, 2},
        // Star drops of R = 15 and X drops of R = 12, where neighbours meet at pinholes.
        DropCase{85, 44, 29, 3, 5}, DropCase{89, 31, 23, 3, 4}));

// Whatever the sizes, the drops end on the picture: the pinholes between largest drops are
// taken in, and a smaller side of 1 or 2 pixels, which makes a grid cell of 2R / 3 or 2R / 4
// zero, still covers every pixel.
TEST_F(DropEffectsTest, TheDropsEndOnThePicture)
{
    struct Size {
        int w;
        int h;
        int grain;
        int subGrain;
    };
    // Radii with pinholes for the stars (15, 21, 25) and the X shapes (12, 15, 24), small
    // four-pointed stars (6), and the narrowest targets.
    const Size sizes[] = {{44, 29, 3, 5}, {50, 45, 3, 7}, {70, 51, 5, 5}, {31, 23, 3, 4}, {37, 30, 3, 5},
        {61, 50, 6, 4}, {20, 8, 6, 4}, {1, 9, 1, 4}, {13, 1, 3, 4}, {2, 7, 3, 4}, {9, 2, 3, 8}, {3, 3, 3, 4}};
    for (const DropKind& kind : kDropKinds)
        for (const Size& s : sizes) {
            const Stage stage(s.w, s.h);
            PlayTransition(stage.request(kind.effect, s.grain, s.subGrain, SRCCOPY));
            EXPECT_TRUE(sameImage(stage.read(), stage.within(0)))
                << "effect " << kind.effect << " " << s.w << "x" << s.h << " grain " << s.grain << " subgrain "
                << s.subGrain;
        }
}

// 640 x 480 with grain 12 and subgrain 7: R = 84 and cells of 84, a 9 x 7 grid, 63 drops of
// 7 frames.
TEST_F(DropEffectsTest, RainDropsOnAFullScreen)
{
    const Stage stage(640, 480);
    FrameHook hook;
    SetFrameObserver(&hook);
    PlayTransition(stage.request(84, 12, 7, SRCCOPY));
    SetFrameObserver(nullptr);
    EXPECT_EQ(hook.frames, 63 * 7);
    EXPECT_TRUE(sameImage(stage.read(), stage.within(0)));
}

// A region that cannot be had at the start of a growing shape ends the transition as out of
// memory before anything is drawn; a growing shape that cannot be had mid-way leaves its part
// to the next frame, which still ends on the picture.
TEST_F(DropEffectsTest, RegionsThatCannotBeHad)
{
    for (const int effect : {82, 83}) {
        const Stage stage(30, 20);
        const Image before = stage.read();
        plt::failCreationAt(1);
        EXPECT_EQ(PlayTransition(stage.request(effect, 3, 4, SRCCOPY)), 0) << "effect " << effect;
        plt::failCreationAt(0);
        EXPECT_EQ(GetTransStatus(), TS_NOMEMORY) << "effect " << effect;
        EXPECT_TRUE(sameImage(stage.read(), before)) << "effect " << effect;
    }
    // The circles make the target region, the two work regions, then one circle per frame:
    // the 5th creation is the second frame's circle, the stars' 4th their second star.
    for (const auto& [effect, creation] : {std::pair{82, 5}, std::pair{83, 4}}) {
        const Stage stage(30, 20);
        FrameHook hook;
        SetFrameObserver(&hook);
        plt::failCreationAt(creation);
        PlayTransition(stage.request(effect, 3, 0, SRCCOPY));
        plt::failCreationAt(0);
        SetFrameObserver(nullptr);
        EXPECT_EQ(GetTransStatus(), TS_RUNNING) << "effect " << effect;
        EXPECT_EQ(hook.frames, 7) << "effect " << effect; // radii 3 to 21, L = 20
        EXPECT_TRUE(sameImage(stage.read(), stage.within(0))) << "effect " << effect;
    }
}

// The drops make the region of each of their k sizes at the first drop that needs it (the
// largest with two work regions for the gaps it takes in). Whichever of them cannot be had,
// that one copy is left out and its frame step made all the same: the drop's next size, or a
// later drop, covers what it would have shown, the transition runs to its end and keeps
// nothing. Only without the largest drop at its first grid point may a pixel stay old.
TEST_F(DropEffectsTest, ADropShapeThatCannotBeHadSkipsThatCopy)
{
    constexpr int k = 4; // grain 3, subgrain 4 on 30 x 20
    for (const int effect : {84, 85, 86, 87, 88, 89}) {
        SCOPED_TRACE("effect " + std::to_string(effect));
        long made = 0;
        auto play = [&](long failing, const Stage& stage, WORD& result) {
            FrameHook hook;
            SetFrameObserver(&hook);
            plt::failCreationAt(failing);
            FixRandomOrderSeed(5);
            result = PlayTransition(stage.request(effect, 3, k, SRCCOPY));
            FixRandomOrderSeed(0);
            made = plt::creationsMade();
            plt::failCreationAt(0);
            SetFrameObserver(nullptr);
            return hook.frames;
        };
        WORD result = 0;
        const int frames = play(0, Stage(30, 20), result);
        const long creations = made;
        ASSERT_EQ(creations, k + 2) << "the sizes and the gaps' work regions";
        for (long n = 1; n <= creations; ++n) {
            SCOPED_TRACE("creation " + std::to_string(n) + " fails");
            const Stage stage(30, 20);
            const std::size_t live = effectstest::liveEverything();
            EXPECT_EQ(play(n, stage, result), frames);
            EXPECT_NE(result, 0);
            EXPECT_EQ(GetTransStatus(), TS_RUNNING);
            EXPECT_EQ(effectstest::liveEverything(), live);
            if (n < k) {
                EXPECT_TRUE(sameImage(stage.read(), stage.within(0)));
            }
        }
    }
}

// 5r / 12 is formed in 32 bits: at r = 7000 a 16-bit 5r would wrap to a negative corner
// offset and twist the octagon.
TEST(DropShapes, AnOctagonBeyondSixteenBitProductsKeepsItsCorners)
{
    const int r = 7000, d = 2916;
    const effects::DropOutline expected{{{-d, -r}, {d, -r}, {r, -d}, {r, d}, {d, r}, {-d, r}, {-r, d}, {-r, -d}, {-d, -r}}};
    const effects::DropOutline outline = effects::octagonOutline(0, 0, r);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        EXPECT_EQ(outline[i].x, expected[i].x) << "vertex " << i;
        EXPECT_EQ(outline[i].y, expected[i].y) << "vertex " << i;
    }
}

} // namespace
