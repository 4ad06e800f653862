// Effects 40 to 43 through PlayTransition. Every cell is put down with SRCINVERT, so each
// frame step shows exactly the cell it drew (also a cell drawn for the second time), and the
// cells can be followed line by line: the order of the band, the cells each line draws, the
// cut cells at the far edges, grains beyond the extent, and the final picture.
#include "../engine/EngineTestSupport.h"

#include "EffectStage.h"
#include "EffectsTestSupport.h"
#include "effects/EffectRegistry.h"
#include "engine/TransInfo.h"
#include "tests/support/PixelImage.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <vector>

using namespace enginetest;
using namespace engine;
using effectstest::FrameHook;
using effectstest::Box;
using effectstest::describe;

namespace {

using Image = testsupport::PixelImage;
using testsupport::sameImage;

bool alongRows(int effect) { return effect == 40 || effect == 41; }

// The shared stage, and the box of the target in which two screens differ.
class Stage : public effectstest::Stage {
public:
    using effectstest::Stage::Stage;

    // The bounding box, relative to the target, of the pixels in which two screens differ;
    // a box at (-1, -1) when a changed pixel lies outside the target.
    Box changed(const Image& before, const Image& after) const
    {
        int l = 1 << 20, t = 1 << 20, r = -1, b = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (before.at(x, y) != after.at(x, y)) {
                    if (x < target.x || y < target.y || x >= target.right() || y >= target.bottom())
                        return Box{-1, -1, 1, 1};
                    l = std::min(l, x - target.x);
                    t = std::min(t, y - target.y);
                    r = std::max(r, x - target.x + 1);
                    b = std::max(b, y - target.y + 1);
                }
        return r < 0 ? Box{} : Box{l, t, r - l, b - t};
    }
};

// What one frame step drew, as a cell of the effect's lines: the line along the travel and
// the cell across it.
struct Cell {
    int line;
    int index;
};

class WaveTest : public EngineTest {
protected:
    // Runs the effect with SRCINVERT and returns the box each frame step changed.
    std::vector<Box> boxesOf(int effect, int w, int h, int grain, int subGrain)
    {
        Stage stage(w, h);
        return effectstest::stepsOf(stage, stage.request(effect, grain, subGrain, SRCINVERT),
            [&](const Image& before, const Image& after) { return stage.changed(before, after); });
    }

    // The cells of the boxes, checking that each box is exactly one cell of cw x ch cut at the
    // right and bottom edges of w x h. Lines are numbered from the top or left edge.
    static std::vector<Cell> cellsOf(const std::vector<Box>& boxes, int effect, int w, int h, int cw, int ch)
    {
        std::vector<Cell> cells;
        for (const Box& b : boxes) {
            const int col = b.x / cw, row = b.y / ch;
            const Box expected = Box{col * cw, row * ch, cw, ch}.intersect(Box{0, 0, w, h});
            EXPECT_EQ(b, expected) << describe(b) << " is not one cell";
            cells.push_back(alongRows(effect) ? Cell{row, col} : Cell{col, row});
        }
        return cells;
    }
};

// ---------------------------------------------------------------------------------------
// Two lines of 10 cells, K = 2, P = 5: three band steps. The first line draws alone, then
// both draw in turn (the older first), then the second alone; each line draws each of its
// cells exactly once.

struct TwoLineCase {
    int effect;
    int w;
    int h;
    int firstLine; // the line the band starts with
};

std::ostream& operator<<(std::ostream& os, const TwoLineCase& c) { return os << "effect " << c.effect; }

class WaveTwoLines : public WaveTest, public ::testing::WithParamInterface<TwoLineCase> {};

TEST_P(WaveTwoLines, TheBandTakesThreeStepsAndEachLineDrawsEachCellOnce)
{
    const TwoLineCase& c = GetParam();
    const std::vector<Cell> cells = cellsOf(boxesOf(c.effect, c.w, c.h, 10, 10), c.effect, c.w, c.h, 10, 10);
    const int a = c.firstLine, b = 1 - c.firstLine;
    std::vector<int> expectedLines(5, a);
    for (int k = 0; k < 5; ++k) {
        expectedLines.push_back(a);
        expectedLines.push_back(b);
    }
    expectedLines.insert(expectedLines.end(), 5, b);
    ASSERT_EQ(cells.size(), expectedLines.size());
    std::map<int, std::vector<int>> perLine;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        EXPECT_EQ(cells[k].line, expectedLines[k]) << "step " << k + 1;
        perLine[cells[k].line].push_back(cells[k].index);
    }
    for (auto& [line, indexes] : perLine) {
        // Two lines with registers of their own: neither skips a cell of its sequence.
        const std::vector<int> order = indexes;
        std::sort(indexes.begin(), indexes.end());
        EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << "line " << line;
        EXPECT_NE(order, indexes) << "line " << line << " is not scrambled";
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, WaveTwoLines,
    ::testing::Values(TwoLineCase{40, 100, 20, 0}, TwoLineCase{41, 100, 20, 1}, TwoLineCase{42, 20, 100, 0},
        TwoLineCase{43, 20, 100, 1}));

// ---------------------------------------------------------------------------------------
// Whole runs: the band of at most K lines, every line's draws, every cell drawn.

struct RunCase {
    int effect;
    int w;
    int h;
    int grain;
    int subGrain;
    int drawsPerLine; // K x P
};

std::ostream& operator<<(std::ostream& os, const RunCase& c)
{
    return os << "effect " << c.effect << " " << c.w << "x" << c.h << " cells " << c.grain << "x" << c.subGrain;
}

class WaveRuns : public WaveTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(WaveRuns, EveryLineDrawsItsShareWithinABandOfAtMostEightLines)
{
    const RunCase& c = GetParam();
    const int cw = std::max(c.grain, 1), ch = std::max(c.subGrain, 1);
    const bool rows = alongRows(c.effect);
    const bool forwards = c.effect == 40 || c.effect == 42;
    const int lines = rows ? (c.h + ch - 1) / ch : (c.w + cw - 1) / cw;
    const int cellsPerLine = rows ? (c.w + cw - 1) / cw : (c.h + ch - 1) / ch;
    const int depth = std::min(lines, 8);
    const std::vector<Cell> cells = cellsOf(boxesOf(c.effect, c.w, c.h, c.grain, c.subGrain), c.effect, c.w, c.h, cw, ch);
    ASSERT_EQ(int(cells.size()), lines * c.drawsPerLine);

    std::map<int, std::map<int, int>> draws; // line -> cell -> times
    int lowest = 0;                         // the first line (in the order of travel) not yet complete
    int reached = 0;                        // one past the furthest line drawn so far
    auto complete = [&](int l) {
        const auto& line = draws[forwards ? l : lines - 1 - l];
        int total = 0;
        for (const auto& e : line)
            total += e.second;
        return line.size() == std::size_t(cellsPerLine) && total == c.drawsPerLine;
    };
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const int l = forwards ? cells[k].line : lines - 1 - cells[k].line;
        while (lowest < lines && complete(lowest))
            ++lowest;
        ASSERT_GE(l, lowest) << "step " << k + 1 << ": a line drawn after it was complete";
        ++draws[cells[k].line][cells[k].index];
        reached = std::max(reached, l + 1);
        ASSERT_LE(reached - lowest, depth) << "step " << k + 1 << ": more than " << depth << " lines in the band";
    }
    for (int line = 0; line < lines; ++line) {
        int total = 0;
        for (const auto& [cell, times] : draws[line]) {
            total += times;
            EXPECT_LE(times, (c.drawsPerLine + cellsPerLine - 1) / cellsPerLine) << "line " << line;
        }
        EXPECT_EQ(draws[line].size(), std::size_t(cellsPerLine)) << "line " << line << " misses a cell";
        EXPECT_EQ(total, c.drawsPerLine) << "line " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, WaveRuns,
    ::testing::Values(
        // 4 columns (the last 10 pixels wide) and 15 rows: K = 8, P = 1, each of the 4 cells
        // of a row twice.
        RunCase{40, 100, 100, 30, 7, 8}, RunCase{41, 100, 100, 30, 7, 8},
        RunCase{42, 100, 100, 7, 30, 8}, RunCase{43, 100, 100, 7, 30, 8},
        // 11 x 9 cells of 5 x 4, cut at both far edges: K = 8, P = 2.
        RunCase{40, 53, 35, 5, 4, 16}, RunCase{41, 53, 35, 5, 4, 16},
        RunCase{42, 35, 53, 4, 5, 16}, RunCase{43, 35, 53, 4, 5, 16},
        // Cells wider than the target: one cell per line, P = 1 (K = 8 for 10 rows, 5 for 5
        // columns).
        RunCase{40, 9, 20, 50, 2, 8}, RunCase{43, 9, 20, 2, 50, 5},
        // Lines thicker than the target: one line, K = 1, one pass per cell.
        RunCase{41, 30, 6, 4, 40, 8}, RunCase{42, 6, 30, 40, 4, 8},
        // Grains of 0 and less (other than the default -1) count as 1: K = 3, P = 2.
        RunCase{40, 5, 3, 0, -2, 6}, RunCase{42, 3, 5, -2, 0, 6},
        // One pixel.
        RunCase{40, 1, 1, 8, 8, 1}, RunCase{41, 1, 1, 1, 1, 1}, RunCase{42, 1, 1, 3, 1, 1},
        RunCase{43, 1, 1, 1, 3, 1}));

// 640 x 480 in cells of 8 x 8: 80 x 60 cells, K = 8, P = 10, so every row draws exactly its
// 80 cells, and the copies end on the picture; the columns likewise on 480 x 640.
TEST_F(WaveTest, AFullScreenInCellsOfEightDrawsEveryCellOnce)
{
    for (int effect : {40, 41, 42, 43}) {
        const int w = alongRows(effect) ? 640 : 480, h = alongRows(effect) ? 480 : 640;
        Stage stage(w, h);
        FrameHook hook;
        SetFrameObserver(&hook);
        PlayTransition(stage.request(effect, 8, 8, SRCCOPY));
        SetFrameObserver(nullptr);
        EXPECT_EQ(hook.frames, 4800) << "effect " << effect;
        EXPECT_TRUE(sameImage(stage.read(), stage.whole())) << "effect " << effect;
        // Each cell drawn once: XOR-ing the picture onto black once gives the picture.
        Stage twice(w, h);
        PlayTransition(twice.request(effect, 8, 8, SRCINVERT));
        EXPECT_TRUE(sameImage(twice.read(), twice.whole())) << "effect " << effect;
    }
}

} // namespace
