// The random and patterned shapes through PlayTransition. Every shape is put down with
// SRCINVERT on a black screen, so each frame step changes exactly the pixels of the shape it
// drew (a shape drawn over another one included): the frames are matched, shape by shape,
// against the grid of their effect, which must be visited exactly once per pass.
#include "../engine/EngineTestSupport.h"

#include "EffectStage.h"
#include "EffectsTestSupport.h"
#include "engine/Random.h"
#include "engine/TransInfo.h"
#include "platform/kernel/CRand.h"
#include "tests/support/PixelImage.h"

#include <functional>
#include <ostream>
#include <set>
#include <vector>

using namespace enginetest;
using namespace engine;
using effectstest::FrameHook;

namespace {

using Image = testsupport::PixelImage;
using testsupport::sameImage;

// The shared stage on a screen 10 rows taller and a picture 6 x 8 larger than the target,
// which also lists the pixels of a region inside the target.
constexpr effectstest::StageLayout kLayout{.screenMarginY = 10, .pictureMarginX = 6, .pictureMarginY = 8};

class Stage : public effectstest::Stage {
public:
    Stage(int w, int h) : effectstest::Stage(w, h, kLayout) {}

    // The pixels of a region inside the target, as changedPixels() gives them.
    std::vector<bool> inTarget(HRGN region) const
    {
        std::vector<bool> mask(std::size_t(width * height));
        for (int y = target.y; y < target.bottom(); ++y)
            for (int x = target.x; x < target.right(); ++x)
                mask[std::size_t(y * width + x)] = PtInRegion(region, x, y) != 0;
        return mask;
    }
};

class RandomShapeTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        FixRandomOrderSeed(77);
    }
    void TearDown() override
    {
        FixRandomOrderSeed(0);
        EngineTest::TearDown();
    }

    // Plays the effect with rop and returns the screen after every frame step.
    static std::vector<Image> framesOf(const Stage& stage, const TRANSINFO& request, int stopAt = 0)
    {
        std::vector<Image> frames;
        FrameHook hook;
        hook.stopAt = stopAt;
        hook.onEach = [&] { frames.push_back(stage.read()); };
        SetFrameObserver(&hook);
        EXPECT_NE(PlayTransition(request), 0);
        SetFrameObserver(nullptr);
        return frames;
    }
};

// ---------------------------------------------------------------------------------------
// The grids: every shape of every pass exactly once, each shape where its cell puts it.

// The region of the shape of cell (col, row) in a pass, on the target at (x, y).
using ShapeOf = std::function<HRGN(int x, int y, int col, int row, int pass)>;

struct GridCase {
    const char* what;
    int effect;
    int w;
    int h;
    int grain;
    int subGrain;
    int cols;
    int rows;
    int passes;
    ShapeOf shape;
};

std::ostream& operator<<(std::ostream& os, const GridCase& c) { return os << c.what; }

// Cells of cw x ch from the target's corner, cut by the target (PtInRegion sees to that).
ShapeOf cells(int cw, int ch)
{
    return [=](int x, int y, int col, int row, int) {
        return CreateRectRgn(x + col * cw, y + row * ch, x + col * cw + cw, y + row * ch + ch);
    };
}

// RandomCircles: ellipses of cw x ch on a grid of half their size.
ShapeOf circles(int cw, int ch)
{
    return [=](int x, int y, int col, int row, int) {
        const int left = x + col * (cw / 2) - cw / 2 + 1;
        const int top = y + row * (ch / 2) - ch / 2 + 1;
        return CreateEllipticRgn(left, top, left + cw, top + ch);
    };
}

// PatternCircles: on the cell's corner in pass 0, one pixel larger in the cell in pass 1.
ShapeOf patternCircles(int cw, int ch)
{
    return [=](int x, int y, int col, int row, int pass) {
        const int left = x + cw * col - (pass == 0 ? cw / 2 : 0);
        const int top = y + ch * row - (pass == 0 ? ch / 2 : 0);
        return CreateEllipticRgn(left, top, left + cw + pass, top + ch + pass);
    };
}

// PatternDiamonds: the same diamond in both passes, moved onto the corner in pass 0.
ShapeOf patternDiamonds(int cw, int ch)
{
    return [=](int x, int y, int col, int row, int pass) {
        const int hw = cw / 2, hh = ch / 2;
        const int left = x + cw * col - (pass == 0 ? hw + 1 : 0);
        const int top = y + ch * row - (pass == 0 ? hh + 1 : 0);
        const POINT p[] = {{left, top + hh + 1}, {left + hw + 1, top}, {left + cw + 2, top + hh + 1},
            {left + hw + 1, top + ch + 2}};
        return CreatePolygonRgn(p, 4, ALTERNATE);
    };
}

class ShapeGrid : public RandomShapeTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(ShapeGrid, EveryShapeOnceInEachPass)
{
    const GridCase& c = GetParam();
    Stage stage(c.w, c.h);
    Image previous = stage.read();
    const std::vector<Image> frames = framesOf(stage, stage.request(c.effect, c.grain, c.subGrain, SRCINVERT));
    EXPECT_EQ(GetTransStatus(), TS_RUNNING);
    const std::size_t n = std::size_t(c.cols * c.rows);
    ASSERT_EQ(frames.size(), n * std::size_t(c.passes));
    for (int pass = 0; pass < c.passes; ++pass) {
        std::vector<std::vector<bool>> shapes;
        for (int row = 0; row < c.rows; ++row)
            for (int col = 0; col < c.cols; ++col) {
                HRGN region = c.shape(kLayout.x, kLayout.y, col, row, pass);
                shapes.push_back(stage.inTarget(region));
                DeleteObject(region);
            }
        std::vector<bool> used(n);
        for (std::size_t k = 0; k < n; ++k) {
            const Image& now = frames[std::size_t(pass) * n + k];
            const std::vector<bool> drawn = effectstest::changedPixels(previous, now);
            previous = now;
            std::size_t s = 0;
            while (s < n && (used[s] || shapes[s] != drawn))
                ++s;
            ASSERT_LT(s, n) << "pass " << pass << ", step " << k + 1 << " drew no shape of the grid left to draw";
            used[s] = true;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeGrid,
    ::testing::Values(
        // 4 x 3 cells, the last column 10 pixels wide, the last row 10 high.
        GridCase{"rectangles 100x50 in 30x20", 36, 100, 50, 30, 20, 4, 3, 1, cells(30, 20)},
        // A palette fade on a display without a palette: rectangles of 2 x 2, whatever grain.
        GridCase{"palette fade on true colour", 67, 11, 6, 9, 9, 6, 3, 1, cells(2, 2)},
        // Half sizes 4 and 3: 30 / 4 + 2 columns, 20 / 3 + 2 rows.
        GridCase{"circles 8x6", 34, 30, 20, 8, 6, 9, 8, 1, circles(8, 6)},
        // An ellipse width of 1 counts as 2 (half size 1): one column per pixel and two more.
        GridCase{"circles 1x3", 34, 9, 5, 1, 3, 11, 7, 1, circles(2, 3)},
        // The target ends inside a cell: two more columns and rows than whole cells.
        GridCase{"pattern circles 6x5", 37, 22, 13, 6, 5, 5, 4, 2, patternCircles(6, 5)},
        // Grains below 4 count as 4; a target of whole cells has one more column and row.
        GridCase{"pattern circles of grain 2", 37, 16, 12, 2, 3, 5, 4, 2, patternCircles(4, 4)},
        GridCase{"pattern diamonds 6x5", 38, 22, 13, 6, 5, 5, 4, 2, patternDiamonds(6, 5)},
        GridCase{"pattern diamonds 8x8", 38, 24, 16, 8, 8, 4, 3, 2, patternDiamonds(8, 8)}));

// ---------------------------------------------------------------------------------------
// RandomCircles with grain and subgrain 0 picks its ellipse size at random, seeded by the
// time of day: the same second draws the same frames, other seconds other sizes (and so
// other numbers of frames), and every size ends on the picture.
TEST_F(RandomShapeTest, RandomCirclesOfSizeZeroChangeSizeWithTheTimeOfDay)
{
    std::set<std::size_t> frameCounts;
    for (std::uint32_t seconds : {1u, 2u, 3u, 4u, 5u, 6u}) {
        FixRandomOrderSeed(seconds);
        std::vector<std::size_t> counts;
        for (int run = 0; run < 2; ++run) {
            Stage stage(60, 40);
            counts.push_back(framesOf(stage, stage.request(34, 0, 0, SRCCOPY)).size());
            EXPECT_TRUE(sameImage(stage.read(), stage.whole())) << "second " << seconds;
        }
        EXPECT_EQ(counts[0], counts[1]) << "second " << seconds;
        frameCounts.insert(counts[0]);
    }
    EXPECT_GE(frameCounts.size(), 2u);
}

// ---------------------------------------------------------------------------------------
// RandomPolygons.

// The vertex count shows in what the polygons take from the C library generator, which the
// effect seeds with the time of day: two values (x and y) for each vertex after the first.
// Grain 1 draws triangles, grain 40 polygons of 16 vertices.
TEST_F(RandomShapeTest, PolygonsTakeTheirVertexCountFromTheGrainWithinThreeToSixteen)
{
    for (auto [grain, vertices] : {std::pair{1, 3}, std::pair{5, 5}, std::pair{40, 16}}) {
        Stage stage(40, 30);
        const std::size_t frames = framesOf(stage, stage.request(35, grain, 0, SRCCOPY)).size();
        ASSERT_GT(frames, 0u);
        EXPECT_TRUE(sameImage(stage.read(), stage.whole())) << "grain " << grain;
        const int next = plt::crt::rand();
        plt::crt::srand(77);
        for (std::size_t k = 0; k < frames * std::size_t(2 * (vertices - 1)); ++k)
            plt::crt::rand();
        EXPECT_EQ(next, plt::crt::rand()) << "grain " << grain;
    }
}

// A stop leaves the target partly uncovered: the final copy is the loop's end, not a stop's.
TEST_F(RandomShapeTest, StoppedPolygonsLeaveTheTargetPartlyUncovered)
{
    Stage stage(40, 30);
    const std::vector<Image> frames = framesOf(stage, stage.request(35, 3, 0, SRCCOPY), 2);
    EXPECT_EQ(GetTransStatus(), TS_STOPPED);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(stage.read(), frames.back());
    EXPECT_FALSE(sameImage(stage.read(), stage.whole()));
}

// Small targets: without a grid of first vertices (narrower or lower than 4 pixels) only the
// final copy; with one, polygons that can hardly be more than a pixel still end the loop.
TEST_F(RandomShapeTest, PolygonsOnSmallTargetsEndOnThePicture)
{
    struct Small {
        int w;
        int h;
        std::size_t maxFrames;
    };
    for (const Small& s : {Small{3, 10, 0}, Small{10, 3, 0}, Small{1, 1, 0}, Small{4, 4, 320}, Small{5, 4, 400},
             Small{60, 4, 4800}}) {
        Stage stage(s.w, s.h);
        const std::size_t frames = framesOf(stage, stage.request(35, 1, 0, SRCCOPY)).size();
        EXPECT_LE(frames, s.maxFrames) << s.w << " x " << s.h;
        EXPECT_TRUE(sameImage(stage.read(), stage.whole())) << s.w << " x " << s.h;
    }
}

} // namespace
