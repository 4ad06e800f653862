// The clock, the spiral, the puzzle and the circuit board through PlayTransition. Every shape
// is put down with SRCINVERT on a black screen, so each frame step shows exactly the pixels
// it drew (also pixels drawn for the second time). The shapes are compared with outlines and
// cells worked out here from their definitions: the clock's sectors and the spiral's
// triangles from the hand's angle and length, the puzzle's pieces from the edge tables, the
// circuit board's cells from the engine's scrambled order and the trace's rules.
#include "../engine/EngineTestSupport.h"

#include "EffectStage.h"
#include "EffectsTestSupport.h"
#include "engine/Random.h"
#include "engine/TransInfo.h"
#include "tests/support/PixelImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <ostream>
#include <vector>

using namespace enginetest;
using namespace engine;
using effectstest::Box;

namespace {

using Image = testsupport::PixelImage;
using testsupport::sameImage;

// The test screen, and where the target lies on it.
constexpr effectstest::StageLayout kLayout{};
constexpr int kX = kLayout.x;
constexpr int kY = kLayout.y;

// A set of pixels of a w x h target, row by row.
struct Mask {
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> on;

    Mask(int width, int height) : w(width), h(height), on(std::size_t(width) * std::size_t(height), 0) {}
    bool at(int x, int y) const { return on[std::size_t(y) * std::size_t(w) + std::size_t(x)] != 0; }
    void set(int x, int y) { on[std::size_t(y) * std::size_t(w) + std::size_t(x)] = 1; }
    bool operator==(const Mask&) const = default;
    bool operator<(const Mask& o) const { return on < o.on; }
};

// The pixels of the target inside a polygon (screen coordinates, ALTERNATE fill), as the
// platform's polygon regions take them.
Mask polygonMask(const std::vector<POINT>& points, int w, int h)
{
    Mask m(w, h);
    HRGN region = CreatePolygonRgn(points.data(), int(points.size()), ALTERNATE);
    EXPECT_NE(region, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (PtInRegion(region, kX + x, kY + y))
                m.set(x, y);
    DeleteObject(region);
    return m;
}

Mask boxMask(Box b, int w, int h)
{
    Mask m(w, h);
    for (int y = b.y; y < b.bottom(); ++y)
        for (int x = b.x; x < b.right(); ++x)
            m.set(x, y);
    return m;
}

// How many of the masks hold each pixel.
std::vector<int> coverage(const std::vector<Mask>& masks, int w, int h)
{
    std::vector<int> count(std::size_t(w) * std::size_t(h), 0);
    for (const Mask& m : masks)
        for (std::size_t i = 0; i < count.size(); ++i)
            count[i] += m.on[i];
    return count;
}

// The first pixel no mask holds, as "(x, y)", or "" when every pixel is held.
std::string firstUncovered(const std::vector<Mask>& masks, int w, int h)
{
    const std::vector<int> count = coverage(masks, w, h);
    for (std::size_t i = 0; i < count.size(); ++i)
        if (count[i] == 0)
            return "(" + std::to_string(int(i) % w) + ", " + std::to_string(int(i) / w) + ")";
    return "";
}

// The shared stage with the target at (kX, kY), and the pixels of the target in which two
// screens differ.
class Stage : public effectstest::Stage {
public:
    Stage(int w, int h) : effectstest::Stage(w, h, kLayout) {}

    // The pixels of the target in which two screens differ; nothing may differ outside it.
    Mask changed(const Image& before, const Image& after) const
    {
        Mask m(target.cx, target.cy);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (before.at(x, y) == after.at(x, y))
                    continue;
                const bool inside = x >= kX && y >= kY && x < target.right() && y < target.bottom();
                EXPECT_TRUE(inside) << "drawn outside the target at (" << x << ", " << y << ")";
                if (inside)
                    m.set(x - kX, y - kY);
            }
        return m;
    }
};

class ClockPuzzleTest : public EngineTest {
protected:
    void TearDown() override
    {
        FixRandomOrderSeed(0);
        EngineTest::TearDown();
    }

    // Runs the effect with SRCINVERT and returns the pixels each frame step drew.
    std::vector<Mask> framesOf(int effect, int w, int h, int grain, int subGrain)
    {
        Stage stage(w, h);
        return effectstest::stepsOf(stage, stage.request(effect, grain, subGrain, SRCINVERT),
            [&](const Image& before, const Image& after) { return stage.changed(before, after); });
    }

    // Runs the effect with SRCCOPY: true when it ends on the picture.
    ::testing::AssertionResult endsOnThePicture(int effect, int w, int h, int grain, int subGrain)
    {
        Stage stage(w, h);
        PlayTransition(stage.request(effect, grain, subGrain, SRCCOPY));
        return sameImage(stage.read(), stage.whole());
    }
};

// ---------------------------------------------------------------------------------------
// The clock: the hand of length R = trunc((w + h) / 2) turns from a = 2 pi down by
// grain x 0.01745 per step while a is not below the end angle (0, pi, 3 pi / 2 for one, two,
// four hands); each step's polygon is the centre, the last and the new tip, and with more
// hands their copies mirrored through the centre and turned a quarter clockwise.

POINT clockCentre(int w, int h) { return POINT{kX + w / 2, kY + h / 2}; }

std::vector<std::vector<POINT>> clockSectors(int w, int h, int grain, int hands, int hand)
{
    const POINT c = clockCentre(w, h);
    auto mirror = [&](POINT p) { return POINT{2 * c.x - p.x, 2 * c.y - p.y}; };
    auto turn = [&](POINT p) { return POINT{c.x + (c.y - p.y), c.y + (p.x - c.x)}; };
    const double end = hands == 1 ? 0 : hands == 2 ? 3.14159265 : 4.712388975;
    std::vector<std::vector<POINT>> sectors;
    double a = 6.2831853;
    POINT tip{c.x, c.y - hand};
    while (a >= end) {
        const POINT last = tip;
        a -= grain * 0.01745;
        const double phi = a + 1.570796325;
        tip = POINT{c.x + int(std::cos(phi) * hand), c.y - int(std::sin(phi) * hand)};
        std::vector<POINT> p{c, last, tip};
        if (hands >= 2)
            p.insert(p.end(), {c, mirror(tip), mirror(last)});
        if (hands == 4)
            p.insert(p.end(), {c, turn(last), turn(tip), c, mirror(turn(last)), mirror(turn(tip))});
        sectors.push_back(p);
    }
    return sectors;
}

struct ClockCase {
    int w;
    int h;
    int grain;
    int subGrain;
    int hands; // what the subgrain and the size make of it
    int steps;
};

std::ostream& operator<<(std::ostream& os, const ClockCase& c)
{
    return os << c.w << "x" << c.h << " grain " << c.grain << " subgrain " << c.subGrain;
}

class ClockSectors : public ClockPuzzleTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockSectors, EachStepUncoversItsSectorsAndTheSweepClosesTheCircle)
{
    const ClockCase& c = GetParam();
    const std::vector<Mask> frames = framesOf(44, c.w, c.h, c.grain, c.subGrain);
    const auto sectors = clockSectors(c.w, c.h, c.grain, c.hands, (c.w + c.h) / 2);
    ASSERT_EQ(int(sectors.size()), c.steps);
    ASSERT_EQ(frames.size(), sectors.size());
    for (std::size_t k = 0; k < frames.size(); ++k)
        EXPECT_TRUE(frames[k] == polygonMask(sectors[k], c.w, c.h)) << "step " << k + 1;
    EXPECT_EQ(firstUncovered(frames, c.w, c.h), "");
}

INSTANTIATE_TEST_SUITE_P(Clock, ClockSectors,
    ::testing::Values(
        // Twelve steps of 30 x 0.01745 leave a at about 0.0012, not below 0: a thirteenth
        // sector, over the first.
        ClockCase{60, 40, 30, 1, 1, 13},
        // 40,000 pixels: four hands, 10 steps of 10 degrees take a below 3 pi / 2.
        ClockCase{200, 200, 10, 3, 4, 10},
        // 90,000 pixels: one hand, whatever the subgrain; 37 steps for the whole circle.
        ClockCase{300, 300, 10, 3, 1, 37},
        // Two hands: 10 steps of 20 degrees take a below pi.
        ClockCase{90, 70, 20, 2, 2, 10},
        // Subgrains beyond 3, and below 1, give one hand.
        ClockCase{50, 50, 15, 7, 1, 25}, ClockCase{51, 37, 45, 0, 1, 9}));

// Where a hand of (w + h) / 2 falls short, the triangles' far edges, between tips cut to
// whole pixels, pass inside the target's far corners (thin targets, wide steps), or the cut
// tips all fall on the centre (a target of one pixel): those pixels would never be drawn.
// The hand is lengthened there, and every pixel is drawn.
TEST_F(ClockPuzzleTest, AHandTooShortForTheCornersIsLengthened)
{
    struct Case {
        int w;
        int h;
        int grain;
    };
    for (const Case& c : {Case{101, 3, 40}, Case{3, 77, 45}, Case{2, 37, 1}, Case{1, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " grain " + std::to_string(c.grain));
        std::vector<Mask> shortHand;
        for (const auto& s : clockSectors(c.w, c.h, c.grain, 1, (c.w + c.h) / 2))
            shortHand.push_back(polygonMask(s, c.w, c.h));
        EXPECT_NE(firstUncovered(shortHand, c.w, c.h), "") << "the short hand reaches every pixel";
        EXPECT_EQ(firstUncovered(framesOf(44, c.w, c.h, c.grain, 1), c.w, c.h), "");
        EXPECT_TRUE(endsOnThePicture(44, c.w, c.h, c.grain, 1));
    }
}

// ---------------------------------------------------------------------------------------
// The spiral: the hand starts g long (g = subgrain, at most (w + h) / 2) and grows by g
// times the number of its turn after each step, until it is longer than (w + h) / 2; then
// one more turn at that length follows. Each step's triangle is the centre, the last tip
// and the new one.

std::vector<std::vector<POINT>> spiralTriangles(int w, int h, int grain, int subGrain)
{
    const double dTheta = std::clamp(grain, 1, 45) * 0.01745;
    const double rMax = (h + w) * 0.5;
    int g = std::max(subGrain, 1);
    if (rMax < g)
        g = int(rMax);
    const POINT c = clockCentre(w, h);
    double r = g, theta = 0, turns = 0, end = 0;
    POINT tip{c.x, c.y - g};
    std::vector<std::vector<POINT>> triangles;
    while (r <= rMax || end > theta) {
        turns += dTheta * 0.15915494327375637;
        const POINT last = tip;
        theta += dTheta;
        const double phi = theta + 1.570796325;
        tip = POINT{c.x - int(std::cos(phi) * r), c.y - int(std::sin(phi) * r)};
        triangles.push_back({c, last, tip});
        if (r <= rMax) {
            r += int(turns + 1) * g;
            if (r > rMax && end == 0)
                end = theta + 6.2831853;
        }
    }
    return triangles;
}

double lengthOf(POINT tip, POINT centre) { return std::hypot(tip.x - centre.x, tip.y - centre.y); }

TEST_F(ClockPuzzleTest, TheSpiralUncoversItsTrianglesAndEndsWithAFullTurn)
{
    struct Case {
        int w;
        int h;
        int grain;
        int subGrain;
    };
    // 20 x 20 with subgrain 50: g becomes 20, the first step's hand is 20 long, the next
    // 40, beyond (w + h) / 2, and one more turn at 40 follows: 20 steps of 20 degrees in all.
    // 64 x 48 with the defaults: 36 degrees a step, the hand growing by 1, 2, 3 ...
    for (const Case& c : {Case{20, 20, 20, 50}, Case{64, 48, 36, 1}, Case{41, 9, 5, 2}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const auto triangles = spiralTriangles(c.w, c.h, c.grain, c.subGrain);
        const std::vector<Mask> frames = framesOf(45, c.w, c.h, c.grain, c.subGrain);
        ASSERT_EQ(frames.size(), triangles.size());
        for (std::size_t k = 0; k < frames.size(); ++k)
            EXPECT_TRUE(frames[k] == polygonMask(triangles[k], c.w, c.h)) << "step " << k + 1;
        EXPECT_EQ(firstUncovered(frames, c.w, c.h), "");
    }
    const auto first = spiralTriangles(20, 20, 20, 50);
    EXPECT_EQ(first.size(), 20u);
    EXPECT_NEAR(lengthOf(first[0][2], first[0][0]), 20, 1.5);
    for (std::size_t k = 1; k < first.size(); ++k)
        EXPECT_NEAR(lengthOf(first[k][2], first[k][0]), 40, 1.5) << "step " << k + 1;
}

// Two faults of the plain spiral, each leaving pixels never drawn: a final length that
// does not reach the far corners (a thin or tiny target and wide steps), and a last growth
// so large that the step which makes the hand long still ends on a tip of the short hand:
// the turn at full length, counted from that tip, leaves a sliver beside it that only the
// short hand's triangle covers (8 x 31, 7 degrees, the hand jumping from 10 to 30 misses
// pixel (6, 0)). The effect covers both.
TEST_F(ClockPuzzleTest, TheSpiralReachesEveryPixelWhereThePlainSpiralFallsShort)
{
    struct Case {
        int w;
        int h;
        int grain;
        int subGrain;
    };
    for (const Case& c : {Case{2, 37, 40, 1}, Case{1, 1, 40, 1}, Case{8, 31, 7, 10}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " grain " + std::to_string(c.grain));
        std::vector<Mask> plain;
        for (const auto& t : spiralTriangles(c.w, c.h, c.grain, c.subGrain))
            plain.push_back(polygonMask(t, c.w, c.h));
        EXPECT_NE(firstUncovered(plain, c.w, c.h), "") << "the plain spiral reaches every pixel";
        EXPECT_EQ(firstUncovered(framesOf(45, c.w, c.h, c.grain, c.subGrain), c.w, c.h), "");
        EXPECT_TRUE(endsOnThePicture(45, c.w, c.h, c.grain, c.subGrain));
    }
}

// ---------------------------------------------------------------------------------------
// The puzzle: pieces in cells of the target, outlines from the edge tables in units of
// 1/29 of the cell, point (u, v) of the piece in column col and row row at
// (ceil(x + col x cw + u x cw / 29), ceil(y + row x ch + v x ch / 29)), cw = w / cols and
// ch = h / rows as exact fractions.

struct UV {
    int u;
    int v;
};
const std::vector<UV> kLeft = {{0, 0}, {0, 2}, {1, 3}, {2, 4}, {2, 8}, {1, 9}, {-4, 9}, {-5, 8}, {-6, 7}, {-8, 7},
    {-11, 10}, {-11, 13}, {-10, 14}, {-10, 16}, {-8, 18}, {-5, 18}, {-4, 17}, {0, 17}, {0, 18}, {-1, 19}, {-1, 26},
    {0, 27}, {0, 29}};
const std::vector<UV> kBottom = {{0, 29}, {2, 30}, {7, 30}, {8, 29}, {10, 29}, {11, 28}, {11, 27}, {9, 25}, {9, 23},
    {10, 22}, {10, 21}, {11, 20}, {15, 20}, {16, 21}, {17, 21}, {19, 23}, {19, 25}, {18, 26}, {18, 27}, {20, 29},
    {21, 29}, {22, 30}, {26, 30}, {27, 29}, {29, 29}};
const std::vector<UV> kRight = {{29, 29}, {29, 26}, {27, 24}, {27, 18}, {28, 17}, {33, 17}, {35, 19}, {37, 19},
    {39, 17}, {40, 17}, {43, 14}, {43, 13}, {42, 12}, {42, 11}, {39, 8}, {35, 8}, {34, 9}, {33, 9}, {31, 11},
    {28, 11}, {26, 9}, {26, 7}, {27, 6}, {27, 5}, {28, 4}, {28, 2}, {29, 1}, {29, 0}};
const std::vector<UV> kTop = {{29, 0}, {28, -1}, {27, -1}, {26, -2}, {21, -2}, {20, -1}, {19, -1}, {17, 1}, {17, 4},
    {20, 7}, {20, 8}, {17, 11}, {13, 11}, {12, 10}, {11, 10}, {8, 7}, {8, 5}, {9, 4}, {9, 3}, {10, 2}, {10, 1},
    {7, -2}, {4, -2}, {3, -1}, {2, -1}, {1, 0}, {0, 0}};

// An edge of a piece: the table's points in order, or last point first and moved by (du, dv);
// on the target's border only its first and last point.
std::vector<UV> edge(const std::vector<UV>& table, bool backwards, int du, int dv, bool straight)
{
    std::vector<UV> e;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const UV p = table[backwards ? table.size() - 1 - i : i];
        e.push_back(UV{p.u + du, p.v + dv});
    }
    return straight ? std::vector<UV>{e.front(), e.back()} : e;
}

// ceil(a / b) for b > 0.
long long ceilOf(long long a, long long b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

std::vector<POINT> pieceOutline(int w, int h, int cols, int rows, int col, int row)
{
    const bool kindA = (col % 2 == 0) == (row % 2 == 0);
    std::vector<UV> units;
    auto add = [&](const std::vector<UV>& e) { units.insert(units.end(), e.begin(), e.end()); };
    if (kindA) {
        add(edge(kLeft, false, 0, 0, col == 0));
        add(edge(kBottom, false, 0, 0, row == rows - 1));
        add(edge(kRight, false, 0, 0, col == cols - 1));
        add(edge(kTop, false, 0, 0, row == 0));
    } else {
        add(edge(kRight, true, -29, 0, col == 0));
        add(edge(kTop, true, 0, 29, row == rows - 1));
        add(edge(kLeft, true, 29, 0, col == cols - 1));
        add(edge(kBottom, true, 0, -29, row == 0));
    }
    std::vector<POINT> points;
    for (const UV& p : units) {
        // x + col x (w / cols) + u x (w / cols) / 29, over the denominator 29 x cols.
        const long long nx = (29LL * cols * kX) + 29LL * col * w + 1LL * p.u * w;
        const long long ny = (29LL * rows * kY) + 29LL * row * h + 1LL * p.v * h;
        points.push_back(POINT{int(ceilOf(nx, 29LL * cols)), int(ceilOf(ny, 29LL * rows))});
    }
    return points;
}

struct PuzzleCase {
    int w;
    int h;
    int grain;
    int subGrain;
    int cols; // what the grains and the size make of them
    int rows;
};

std::ostream& operator<<(std::ostream& os, const PuzzleCase& c)
{
    return os << c.w << "x" << c.h << " grain " << c.grain << " subgrain " << c.subGrain;
}

class PuzzlePieces : public ClockPuzzleTest, public ::testing::WithParamInterface<PuzzleCase> {};

TEST_P(PuzzlePieces, EveryPieceComesOnceInAScrambledOrderAndThePiecesTileTheTarget)
{
    const PuzzleCase& c = GetParam();
    FixRandomOrderSeed(17);
    const std::vector<Mask> frames = framesOf(46, c.w, c.h, c.grain, c.subGrain);
    std::map<Mask, int> pieces;
    for (int v = 0; v < c.cols * c.rows; ++v)
        pieces.emplace(polygonMask(pieceOutline(c.w, c.h, c.cols, c.rows, v % c.cols, v / c.cols), c.w, c.h), v);
    ASSERT_EQ(int(pieces.size()), c.cols * c.rows) << "two pieces of the same pixels";

    ASSERT_EQ(int(frames.size()), c.cols * c.rows);
    std::vector<int> order;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const auto found = pieces.find(frames[k]);
        ASSERT_NE(found, pieces.end()) << "step " << k + 1 << " drew no piece";
        order.push_back(found->second);
    }
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(sorted.size());
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(sorted, all);
    if (order.size() > 8) {
        EXPECT_NE(order, all) << "not scrambled";
    }
    // Tabs and sockets included, each pixel belongs to exactly one piece.
    const std::vector<int> count = coverage(frames, c.w, c.h);
    for (std::size_t i = 0; i < count.size(); ++i)
        ASSERT_EQ(count[i], 1) << "pixel (" << int(i) % c.w << ", " << int(i) / c.w << ")";
}

INSTANTIATE_TEST_SUITE_P(Puzzle, PuzzlePieces,
    ::testing::Values(
        // 100 / 20 is below 8: 12 columns of pieces about 8 pixels wide; 80 / 20 too: 10 rows.
        PuzzleCase{100, 80, 20, 20, 12, 10},
        // Grains below 3 count as 3; odd sizes give pieces of uneven widths.
        PuzzleCase{100, 80, 1, -3, 3, 3}, PuzzleCase{57, 43, 4, 5, 4, 5},
        // Whole cells of 29 units: pieces that are exact copies of each other.
        PuzzleCase{116, 87, 4, 3, 4, 3},
        // Narrower or lower than 8 pixels: one column, or one row, of pieces.
        PuzzleCase{7, 30, 3, 3, 1, 3}, PuzzleCase{40, 5, 3, 3, 3, 1}, PuzzleCase{1, 1, 3, 3, 1, 1}));

// ---------------------------------------------------------------------------------------
// The circuit board: cells of grain x subgrain in the engine's scrambled order. The first
// cell is copied where it is; from there a trace walks to each next cell, right or left
// until it is in the cell's column, then down or up, copying each cell it enters. Once the
// walks have copied more than three times the target's area, the remaining cells are copied
// where they are.

struct CircuitCase {
    int w;
    int h;
    int grain;
    int subGrain;
    bool reachesLimit;
};

std::ostream& operator<<(std::ostream& os, const CircuitCase& c)
{
    return os << c.w << "x" << c.h << " cells " << c.grain << "x" << c.subGrain;
}

class CircuitTrace : public ClockPuzzleTest, public ::testing::WithParamInterface<CircuitCase> {};

TEST_P(CircuitTrace, TheTraceWalksAcrossThenDownAndCellsAreDroppedInPastTheLimit)
{
    const CircuitCase& c = GetParam();
    const int cw = std::max(c.grain, 1), ch = std::max(c.subGrain, 1);
    const int cols = (c.w + cw - 1) / cw, rows = (c.h + ch - 1) / ch;
    const Box target{0, 0, c.w, c.h};
    auto cell = [&](int col, int row) { return Box{col * cw, row * ch, cw, ch}.intersect(target); };

    // The cells in the order the trace copies them.
    FixRandomOrderSeed(5);
    BeginRandomOrder(std::uint32_t(cols * rows));
    std::vector<Box> expected;
    long long walked = 0;
    int dropped = 0;
    int col = -1, row = -1;
    for (int k = 0; k < cols * rows; ++k) {
        const int v = int(NextRandomIndex());
        const int goalCol = v % cols, goalRow = v / cols;
        if (k == 0 || walked > 3LL * c.w * c.h) {
            col = goalCol;
            row = goalRow;
            expected.push_back(cell(col, row));
            dropped += k > 0;
            continue;
        }
        while (col != goalCol || row != goalRow) {
            if (col != goalCol)
                col += col < goalCol ? 1 : -1;
            else
                row += row < goalRow ? 1 : -1;
            expected.push_back(cell(col, row));
            walked += 1LL * expected.back().cx * expected.back().cy;
        }
    }

    FixRandomOrderSeed(5);
    const std::vector<Mask> frames = framesOf(47, c.w, c.h, c.grain, c.subGrain);
    ASSERT_EQ(frames.size(), expected.size());
    for (std::size_t k = 0; k < frames.size(); ++k)
        ASSERT_TRUE(frames[k] == boxMask(expected[k], c.w, c.h)) << "step " << k + 1;
    EXPECT_EQ(dropped > 0, c.reachesLimit);
    EXPECT_TRUE(endsOnThePicture(47, c.w, c.h, c.grain, c.subGrain));
}

INSTANTIATE_TEST_SUITE_P(Circuit, CircuitTrace,
    ::testing::Values(
        // 100 cells of 2 x 2: the walks pass three times the area and the last cells are
        // dropped in.
        CircuitCase{20, 20, 2, 2, true},
        // Cells cut at the right and bottom edges.
        CircuitCase{23, 17, 5, 4, false},
        // Grains of 0 and less: cells of one pixel.
        CircuitCase{6, 5, 0, -4, false}));

} // namespace
