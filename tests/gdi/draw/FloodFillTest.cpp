// Flood fill: border and surface rules on a maze, connectivity, refusals, and depth.
#include "DrawFixture.h"

#include <algorithm>
#include <cstring>

using namespace drawtest;

namespace {

using FloodFillTest = DrawTest;

// '#' walls (black); the corridors that connect to S by their 4 neighbours are filled;
// the island at 'i' is walled off and must stay white, and diagonal gaps do not leak.
const char* const kMaze[] = {
    "##################",
    "#S   #     #     #",
    "# ## # ### # ### #",
    "# #  #   #   # # #",
    "# # ##### #### # #",
    "# #     #     #  #",
    "# ##### # ###  ###",
    "#     # #  ###   #",
    "##### # ## #i#   #",
    "#     #    ##  ###",
    "##################",
};
constexpr int kRows = int(sizeof kMaze / sizeof kMaze[0]);

struct Maze {
    explicit Maze(Canvas& c)
    {
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; kMaze[y][x]; ++x)
                if (kMaze[y][x] == '#')
                    SetPixel(c.dc, x, y, RGB(0, 0, 0));
    }

    // The cells reachable from S through open cells, found here by a plain search.
    static PixelSet reachable()
    {
        PixelSet seen{{1, 1}};
        std::vector<Pixel> todo{{1, 1}};
        while (!todo.empty()) {
            auto [x, y] = todo.back();
            todo.pop_back();
            const Pixel next[] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& [nx, ny] : next) {
                if (ny < 0 || ny >= kRows || nx < 0 || nx >= int(std::strlen(kMaze[ny])) || kMaze[ny][nx] == '#')
                    continue;
                if (seen.insert({nx, ny}).second)
                    todo.push_back({nx, ny});
            }
        }
        return seen;
    }
};

TEST_F(FloodFillTest, BothRulesFillExactlyTheReachableCorridorsOfAMaze)
{
    Canvas c(18, 11);
    Selected red(c.dc, CreateSolidBrush(RGB(255, 0, 0)));
    const PixelSet want = Maze::reachable();
    ASSERT_FALSE(want.count({12, 8})) << "the island is walled off";

    Maze maze(c);
    EXPECT_TRUE(FloodFill(c.dc, 1, 1, RGB(0, 0, 0)));
    EXPECT_EQ(c.of(RGB(255, 0, 0)), want) << c.picture();

    c.clear();
    Maze again(c);
    EXPECT_TRUE(ExtFloodFill(c.dc, 1, 1, RGB(255, 255, 255), FLOODFILLSURFACE));
    EXPECT_EQ(c.of(RGB(255, 0, 0)), want) << c.picture();
    std::size_t walls = 0;
    for (const char* row : kMaze)
        walls += std::size_t(std::count(row, row + std::strlen(row), '#'));
    EXPECT_EQ(c.of(RGB(0, 0, 0)).size(), walls) << "the walls stay";
    EXPECT_EQ(GetPixel(c.dc, 12, 8), RGB(255, 255, 255)) << "the island stays";
}

TEST_F(FloodFillTest, ASeedThatDoesNotMatchFillsNothing)
{
    Canvas c(18, 11);
    Selected red(c.dc, CreateSolidBrush(RGB(255, 0, 0)));
    Maze maze(c);
    EXPECT_FALSE(FloodFill(c.dc, 0, 0, RGB(0, 0, 0))) << "the seed is on the border colour";
    EXPECT_FALSE(ExtFloodFill(c.dc, 1, 1, RGB(0, 0, 0), FLOODFILLSURFACE)) << "the seed is not the surface colour";
    EXPECT_FALSE(FloodFill(c.dc, 40, 1, RGB(0, 0, 0))) << "outside the bitmap";
    EXPECT_FALSE(FloodFill(0, 1, 1, RGB(0, 0, 0)));
    EXPECT_TRUE(c.of(RGB(255, 0, 0)).empty());
}

// A one-pixel serpentine through a large bitmap: a recursive fill would go as deep as the
// path is long.
TEST_F(FloodFillTest, ALongSerpentineFillsWithoutRecursion)
{
    Canvas c(601, 401);
    Selected red(c.dc, CreateSolidBrush(RGB(255, 0, 0)));
    PatBlt(c.dc, 0, 0, 601, 401, BLACKNESS);
    for (int y = 1; y < 400; y += 2) {
        PatBlt(c.dc, 1, y, 599, 1, WHITENESS);
        const int gate = (y / 2) % 2 == 0 ? 599 : 1;
        if (y + 2 < 400)
            SetPixel(c.dc, gate, y + 1, RGB(255, 255, 255));
    }
    EXPECT_TRUE(FloodFill(c.dc, 1, 1, RGB(0, 0, 0)));
    EXPECT_TRUE(c.of(RGB(255, 255, 255)).empty());
    EXPECT_EQ(GetPixel(c.dc, 300, 399), RGB(255, 0, 0));
}

} // namespace
