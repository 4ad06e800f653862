// Effects 12 to 27 through PlayTransition: what the screen shows after every frame step of
// the slides, pushes, blocks and stacks, for even and uneven sizes and grains beyond the
// extent, with and without the transparent colour. The expected frames are composed pixel by
// pixel from the old screen and the picture, from band and cell positions written out here.
#include "../engine/EngineTestSupport.h"
#include "EffectStage.h"
#include "EffectsTestSupport.h"

#include "effects/EffectRegistry.h"
#include "engine/TransInfo.h"
#include "tests/support/PixelImage.h"

#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace enginetest;
using namespace engine;

namespace {

using Image = testsupport::PixelImage;
using testsupport::sameImage;

constexpr COLORREF kMagenta = RGB(255, 0, 255);

using effectstest::Box;
using effectstest::describe;

// A part of a frame: the target part f shows the picture from (sx, sy) relative to the
// picture's corner, or the old screen from (sx, sy) relative to the target's corner.
struct Piece {
    Box f;
    int sx = 0;
    int sy = 0;
    bool old = false;
};

// Records the screen after every frame step.
struct Frames : FrameObserver {
    std::function<Image()> read;
    std::vector<Image> shots;
    void onFrame(HDC, int) override { shots.push_back(read()); }
};

// A memory screen of random old pixels, a picture of random pixels (some of them magenta),
// and a target on the screen whose picture starts at (xs, ys) of the source.
constexpr effectstest::StageLayout kLayout{
    .x = 7, .y = 6, .xs = 5, .ys = 3, .screenMarginX = 14, .screenMarginY = 12, .pictureMarginX = 9, .pictureMarginY = 7};

class Stage : public effectstest::Stage {
public:
    Stage(int cx, int cy) : effectstest::Stage(cx, cy, kLayout, Unpainted{})
    {
        std::mt19937 rng(std::uint32_t(cx * 977 + cy));
        effectstest::fillNeverBlack(screen.surface(), rng);
        effectstest::fillNeverBlack(picture.surface(), rng);
        for (int i = 0; i < (cx * cy) / 5 + 1; ++i)
            SetPixel(picture.dc, xs + int(rng() % unsigned(cx)), ys + int(rng() % unsigned(cy)), kMagenta);
        SetPixel(picture.dc, 0, 0, kMagenta);
        old = read();
        source = readDc(picture.dc, xs + cx + 4, ys + cy + 4);
        magenta = source.at(0, 0);
    }

    TRANSINFO request(int effect, int grain, int subGrain, bool transparent) const
    {
        TRANSINFO r = effectstest::Stage::request(effect, grain, subGrain);
        r.bTransparent = transparent ? 1 : 0;
        r.crTransparent = kMagenta;
        return r;
    }

    // Plays the effect and returns the screen after every frame step.
    std::vector<Image> play(int effect, int grain, int subGrain, bool transparent = false)
    {
        Frames frames;
        frames.read = [this] { return read(); };
        SetFrameObserver(&frames);
        result = PlayTransition(request(effect, grain, subGrain, transparent));
        SetFrameObserver(nullptr);
        return frames.shots;
    }

    // The old screen with the pieces drawn on it in order; under transparency a picture pixel
    // of the transparent colour shows the old screen of the place it lands on.
    Image compose(const std::vector<Piece>& pieces, bool transparent) const
    {
        Image image = old;
        for (const Piece& p : pieces)
            for (int y = 0; y < p.f.cy; ++y)
                for (int x = 0; x < p.f.cx; ++x) {
                    const int tx = target.x + p.f.x + x, ty = target.y + p.f.y + y;
                    std::uint32_t v = p.old ? old.at(target.x + p.sx + x, target.y + p.sy + y)
                                            : source.at(xs + p.sx + x, ys + p.sy + y);
                    if (!p.old && transparent && v == magenta)
                        v = old.at(tx, ty);
                    image.set(tx, ty, v);
                }
        return image;
    }
    Image whole(bool transparent) const
    {
        return compose({Piece{Box{0, 0, target.cx, target.cy}, 0, 0, false}}, transparent);
    }

    Image source;
    std::uint32_t magenta = 0;
    WORD result = 0;
};

// Compares every frame with the expected one; stops at the first difference.
void expectFrames(const std::vector<Image>& shots, const std::vector<Image>& expected)
{
    ASSERT_EQ(shots.size(), expected.size()) << "frame steps";
    for (std::size_t k = 0; k < shots.size(); ++k)
        ASSERT_TRUE(sameImage(shots[k], expected[k])) << "after step " << k + 1;
}

bool alongRows(int effect) { return (effect - 12) % 4 < 2; }
bool forward(int effect) { return (effect - 12) % 2 == 0; }

// ---------------------------------------------------------------------------------------
// Slides and pushes: the lines that have come in after each step.

struct BandCase {
    int effect; // a slide; the push of the same direction is effect + 8
    int w;
    int h;
    int grain;
    std::vector<int> reach; // lines in after each step
};

std::ostream& operator<<(std::ostream& os, const BandCase& c)
{
    return os << "effect " << c.effect << " " << c.w << "x" << c.h << " grain " << c.grain;
}

// A band across the target, [from, from + size) along the effect's axis.
Box band(const BandCase& c, int from, int size)
{
    return alongRows(c.effect) ? Box{0, from, c.w, size} : Box{from, 0, size, c.h};
}
Piece bandPiece(const BandCase& c, int to, int from, int size, bool old)
{
    const Box f = band(c, to, size);
    return alongRows(c.effect) ? Piece{f, 0, from, old} : Piece{f, from, 0, old};
}

// The picture's far part against the edge it enters at (forward: the origin edge).
Piece pictureIn(const BandCase& c, int r)
{
    const int n = alongRows(c.effect) ? c.h : c.w;
    return forward(c.effect) ? bandPiece(c, 0, n - r, r, false) : bandPiece(c, n - r, 0, r, false);
}

// The old screen's near part, moved out at the opposite edge by the same r lines.
Piece oldOut(const BandCase& c, int r)
{
    const int n = alongRows(c.effect) ? c.h : c.w;
    return forward(c.effect) ? bandPiece(c, r, 0, n - r, true) : bandPiece(c, 0, r, n - r, true);
}

class SlidePushFrames : public EngineTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(SlidePushFrames, SlideShowsTheFarPartOfThePictureAgainstItsEdge)
{
    const BandCase c = GetParam();
    for (bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        Stage stage(c.w, c.h);
        const std::vector<Image> shots = stage.play(c.effect, c.grain, 0, transparent);
        std::vector<Image> expected;
        for (int r : c.reach)
            expected.push_back(stage.compose({pictureIn(c, r)}, transparent));
        expectFrames(shots, expected);
        EXPECT_TRUE(sameImage(stage.read(), stage.whole(transparent)));
        EXPECT_NE(stage.result, 0);
    }
}

TEST_P(SlidePushFrames, PushMovesTheOldScreenOutAsFarAsThePictureComesIn)
{
    const BandCase c = GetParam();
    Stage stage(c.w, c.h);
    const std::vector<Image> shots = stage.play(c.effect + 8, c.grain, 0);
    std::vector<Image> expected;
    for (int r : c.reach)
        expected.push_back(stage.compose({oldOut(c, r), pictureIn(c, r)}, false));
    expectFrames(shots, expected);
    EXPECT_TRUE(sameImage(stage.read(), stage.whole(false))) << "no pixel of the old screen is left";
    EXPECT_NE(stage.result, 0);
}

const BandCase kBandCases[] = {
    // 100 lines with grain 30: 30, 60, 90 and 100 lines.
    {12, 20, 100, 30, {30, 60, 90, 100}},
    {13, 20, 100, 30, {30, 60, 90, 100}},
    {14, 100, 20, 30, {30, 60, 90, 100}},
    {15, 100, 20, 30, {30, 60, 90, 100}},
    // A multiple of the grain: no empty last step.
    {12, 9, 40, 10, {10, 20, 30, 40}},
    {15, 40, 9, 10, {10, 20, 30, 40}},
    // Odd extents, the last step short.
    {13, 11, 23, 7, {7, 14, 21, 23}},
    {14, 23, 11, 7, {7, 14, 21, 23}},
    // A grain beyond the extent: one step. Grain 0 or less: one line per step.
    {12, 13, 9, 50, {9}},
    {15, 9, 13, 14, {9}},
    {13, 6, 4, 0, {1, 2, 3, 4}},
    {14, 4, 6, -7, {1, 2, 3, 4}},
    {12, 1, 1, 1, {1}},
};

INSTANTIATE_TEST_SUITE_P(SlidesAndPushes, SlidePushFrames, ::testing::ValuesIn(kBandCases));

// ---------------------------------------------------------------------------------------
// Blocks: one cell per step, in the order written out.

struct BlockCase {
    int effect;
    int w;
    int h;
    int grain;
    int subGrain;
    std::vector<Box> cells;
};

std::ostream& operator<<(std::ostream& os, const BlockCase& c)
{
    return os << "effect " << c.effect << " " << c.w << "x" << c.h << " grain " << c.grain << "/" << c.subGrain;
}

class BlocksFrames : public EngineTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlocksFrames, CopiesOneCellPerStepBackAndForth)
{
    const BlockCase c = GetParam();
    Stage stage(c.w, c.h);
    const std::vector<Image> shots = stage.play(c.effect, c.grain, c.subGrain);
    std::vector<Piece> drawn;
    std::vector<Image> expected;
    for (const Box& b : c.cells) {
        drawn.push_back(Piece{b, b.x, b.y, false});
        expected.push_back(stage.compose(drawn, false));
    }
    expectFrames(shots, expected);
    EXPECT_TRUE(sameImage(stage.read(), stage.whole(false)));
}

// 100 x 50, cells 30 x 20: the last column 10 wide, the last row 10 high.
const std::vector<int> kColumns100{0, 30, 60, 90};
Box cell100(int column, int row)
{
    return Box{column, row, column == 90 ? 10 : 30, row == 40 ? 10 : 20};
}

std::vector<Box> rowsThenBackAndForth(const std::vector<int>& rowOrder)
{
    std::vector<Box> cells;
    for (std::size_t k = 0; k < rowOrder.size(); ++k)
        for (std::size_t i = 0; i < kColumns100.size(); ++i)
            cells.push_back(cell100(kColumns100[k % 2 == 0 ? i : kColumns100.size() - 1 - i], rowOrder[k]));
    return cells;
}

std::vector<Box> columnsThenBackAndForth(const std::vector<int>& columnOrder)
{
    const std::vector<int> rows{0, 20, 40};
    std::vector<Box> cells;
    for (std::size_t k = 0; k < columnOrder.size(); ++k)
        for (std::size_t i = 0; i < rows.size(); ++i)
            cells.push_back(cell100(columnOrder[k], rows[k % 2 == 0 ? i : rows.size() - 1 - i]));
    return cells;
}

const BlockCase kBlockCases[] = {
    {16, 100, 50, 30, 20, rowsThenBackAndForth({0, 20, 40})},
    {17, 100, 50, 30, 20, rowsThenBackAndForth({40, 20, 0})},
    {18, 100, 50, 30, 20, columnsThenBackAndForth({0, 30, 60, 90})},
    {19, 100, 50, 30, 20, columnsThenBackAndForth({90, 60, 30, 0})},
    // Multiples of the cell: every cell whole.
    {16, 8, 6, 4, 3, {{0, 0, 4, 3}, {4, 0, 4, 3}, {4, 3, 4, 3}, {0, 3, 4, 3}}},
    // Grain and subgrain beyond the extent: one cell; 0 or less: cells of one pixel.
    {17, 7, 5, 50, 9, {{0, 0, 7, 5}}},
    {18, 2, 2, 0, -3, {{0, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {1, 0, 1, 1}}},
    {19, 3, 2, 2, 40, {{2, 0, 1, 2}, {0, 0, 2, 2}}},
};

INSTANTIATE_TEST_SUITE_P(Blocks, BlocksFrames, ::testing::ValuesIn(kBlockCases));

// ---------------------------------------------------------------------------------------
// Stacks: every cell travels along the lines written out, one line per step, from the entry
// line to its own; the lines are listed in the order in which they are filled.

struct Span {
    int at;
    int size;
};

struct StackCase {
    int effect;
    int w;
    int h;
    int grain;
    int subGrain;
    std::vector<Span> lines; // along the axis, in the order of filling; the entry is the last
    std::vector<Span> cells; // across the axis, from the origin
    int steps;
};

std::ostream& operator<<(std::ostream& os, const StackCase& c)
{
    return os << "effect " << c.effect << " " << c.w << "x" << c.h << " grain " << c.grain << "/" << c.subGrain;
}

// The frames the stack must show: for each final line (in the order of filling) and each
// cell across it (back and forth, first from the origin), the cell at every line from the
// entry back to its own, showing the picture of its final place, over the landed cells.
struct StackRun {
    std::vector<std::vector<Piece>> frames;
    std::vector<Box> landed;
};

StackRun expectedStack(const StackCase& c)
{
    const bool rows = alongRows(c.effect);
    auto box = [&](Span along, Span across) {
        return rows ? Box{across.at, along.at, across.size, along.size} : Box{along.at, across.at, along.size, across.size};
    };
    StackRun run;
    std::vector<Piece> landed;
    const std::size_t entry = c.lines.size() - 1;
    for (std::size_t k = 0; k < c.lines.size(); ++k) {
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            const Span across = c.cells[k % 2 == 0 ? i : c.cells.size() - 1 - i];
            const Box home = box(c.lines[k], across);
            for (std::size_t at = entry;; --at) {
                const Box now = box(c.lines[at], across);
                std::vector<Piece> frame = landed;
                frame.push_back(Piece{now, home.x, home.y, false});
                run.frames.push_back(frame);
                if (at == k)
                    break;
            }
            landed.push_back(Piece{home, home.x, home.y, false});
            run.landed.push_back(home);
        }
    }
    return run;
}

class StacksFrames : public EngineTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(StacksFrames, EveryCellTravelsFromTheEntryToItsPlaceOverTheOldScreen)
{
    const StackCase c = GetParam();
    const StackRun run = expectedStack(c);
    ASSERT_EQ(int(run.frames.size()), c.steps) << "the case's lines give another number of steps";
    for (bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        Stage stage(c.w, c.h);
        const std::vector<Image> shots = stage.play(c.effect, c.grain, c.subGrain, transparent);
        std::vector<Image> expected;
        for (const std::vector<Piece>& frame : run.frames)
            expected.push_back(stage.compose(frame, transparent));
        expectFrames(shots, expected);
        EXPECT_TRUE(sameImage(stage.read(), stage.whole(transparent)));
        EXPECT_NE(stage.result, 0);
    }
}

const StackCase kStackCases[] = {
    // 64 x 64, cells 16 x 16: 4 x (4 + 3 + 2 + 1) = 40 steps; the first cell from row 48 to 0.
    {24, 64, 64, 16, 16, {{0, 16}, {16, 16}, {32, 16}, {48, 16}}, {{0, 16}, {16, 16}, {32, 16}, {48, 16}}, 40},
    // 37 high, cells 16 high: the short row at the far edge is the entry.
    {24, 30, 37, 10, 16, {{0, 16}, {16, 16}, {32, 5}}, {{0, 10}, {10, 10}, {20, 10}}, 18},
    // Rows aligned to the bottom: the short top row [0, 5) is the entry and is filled last.
    {25, 30, 37, 10, 16, {{21, 16}, {5, 16}, {0, 5}}, {{0, 10}, {10, 10}, {20, 10}}, 18},
    {25, 25, 32, 12, 16, {{16, 16}, {0, 16}}, {{0, 12}, {12, 12}, {24, 1}}, 9},
    {26, 37, 30, 16, 10, {{0, 16}, {16, 16}, {32, 5}}, {{0, 10}, {10, 10}, {20, 10}}, 18},
    {27, 37, 30, 16, 10, {{21, 16}, {5, 16}, {0, 5}}, {{0, 10}, {10, 10}, {20, 10}}, 18},
    {27, 13, 9, 4, 4, {{9, 4}, {5, 4}, {1, 4}, {0, 1}}, {{0, 4}, {4, 4}, {8, 1}}, 30},
    // Grain beyond the extent: one cell; 0 or 1 count as 2.
    {24, 9, 7, 20, 20, {{0, 7}}, {{0, 9}}, 1},
    {25, 4, 5, 0, 1, {{3, 2}, {1, 2}, {0, 1}}, {{0, 2}, {2, 2}}, 12},
    {26, 1, 1, 0, 0, {{0, 1}}, {{0, 1}}, 1},
};

INSTANTIATE_TEST_SUITE_P(Stacks, StacksFrames, ::testing::ValuesIn(kStackCases));

// A cell that has landed is never drawn over again, whichever way the cells come, at sizes
// that are no multiple of the cell.
using StackLanding = EngineTest;

TEST_F(StackLanding, NeverDrawsOverACellThatHasLanded)
{
    const StackCase cases[] = {
        {24, 23, 19, 5, 4, {{0, 4}, {4, 4}, {8, 4}, {12, 4}, {16, 3}}, {{0, 5}, {5, 5}, {10, 5}, {15, 5}, {20, 3}}, 75},
        {25, 23, 19, 5, 4, {{15, 4}, {11, 4}, {7, 4}, {3, 4}, {0, 3}}, {{0, 5}, {5, 5}, {10, 5}, {15, 5}, {20, 3}}, 75},
        {26, 19, 23, 4, 5, {{0, 4}, {4, 4}, {8, 4}, {12, 4}, {16, 3}}, {{0, 5}, {5, 5}, {10, 5}, {15, 5}, {20, 3}}, 75},
        {27, 19, 23, 4, 5, {{15, 4}, {11, 4}, {7, 4}, {3, 4}, {0, 3}}, {{0, 5}, {5, 5}, {10, 5}, {15, 5}, {20, 3}}, 75},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE("effect " + std::to_string(c.effect));
        const StackRun run = expectedStack(c);
        ASSERT_EQ(int(run.frames.size()), c.steps);
        Stage stage(c.w, c.h);
        const std::vector<Image> shots = stage.play(c.effect, c.grain, c.subGrain);
        ASSERT_EQ(shots.size(), run.frames.size());
        // Walk the frames; once a cell's journey ends its pixels stay the picture's.
        std::vector<Box> landed;
        std::size_t frame = 0;
        for (const Box& home : run.landed) {
            while (frame < shots.size()) {
                const Image& shot = shots[frame];
                for (const Box& b : landed)
                    for (int y = b.y; y < b.y + b.cy; ++y)
                        for (int x = b.x; x < b.x + b.cx; ++x)
                            ASSERT_EQ(shot.at(stage.target.x + x, stage.target.y + y),
                                stage.source.at(stage.xs + x, stage.ys + y))
                                << "landed cell " << describe(b) << " drawn over at step " << frame + 1;
                const Box& moving = run.frames[frame].back().f;
                ++frame;
                if (moving == home)
                    break;
            }
            landed.push_back(home);
        }
        EXPECT_EQ(frame, shots.size());
    }
}

} // namespace
