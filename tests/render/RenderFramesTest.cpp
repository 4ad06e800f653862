// What peltrano-render writes for one transition: the frame steps the engine makes, their
// times, the pictures of the frames, the final screen for every effect there is, both
// display kinds, transparency, and the path handed to the engine.
#include "RenderTestSupport.h"

#include "effects/EffectRegistry.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <vector>

using namespace rendertest;

namespace {

// Picture values that are never black and differ from pixel to pixel.
Image noise(int width, int height, unsigned seed)
{
    std::mt19937 rng(seed);
    return Image::filled(width, height, [&](int, int) { return (rng() & 0x00FEFEFEu) | 0x00404040u; });
}

Image solid(int width, int height, std::uint32_t rgb)
{
    return Image::filled(width, height, [=](int, int) { return rgb; });
}

std::string framePath(const std::string& folder, long index)
{
    char name[32];
    std::snprintf(name, sizeof name, "/%04ld.png", index);
    return folder + name;
}

// ---------------------------------------------------------------------------------------
// Frame counts and times.

struct CountCase {
    int effect;
    int width;
    int height;
    int grain;
    int steps;     // the engine's frame steps (tests/effects knows them)
    bool endFrame; // the effect draws after its last step, so the end is a frame of its own
};

std::ostream& operator<<(std::ostream& os, const CountCase& c)
{
    return os << "effect " << c.effect << " " << c.width << "x" << c.height << " grain " << c.grain;
}

class FrameCounts : public RenderTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(FrameCounts, OneLinePerStepTimedByTheDelays)
{
    const CountCase c = GetParam();
    const std::string to = picture("to.bmp", noise(c.width, c.height, 1));
    const std::string out = dir / "frames";
    const RunResult r = run({"--from-color", "000000", "--to", to, "--effect", std::to_string(c.effect), "--grain",
        std::to_string(c.grain), "--delay", "25", "--out", out, "--no-png"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(listFolder(out), std::vector<std::string>{"frames.csv"}) << "--no-png writes the list alone";

    const auto frames = readCsv(out + "/frames.csv");
    ASSERT_EQ(frames.size(), std::size_t(c.steps + (c.endFrame ? 1 : 0)));
    long time = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const bool end = i == std::size_t(c.steps);
        EXPECT_EQ(frames[i].index, long(i + 1));
        EXPECT_EQ(frames[i].delay, end ? 0 : 25) << "line " << i + 1;
        EXPECT_EQ(frames[i].time, time) << "line " << i + 1 << ": a frame shows when the one before has had its delay";
        EXPECT_EQ(frames[i].effect, c.effect);
        time += frames[i].delay;
    }
}

const CountCase kCountCases[] = {
    {1, 40, 100, 10, 11, false},  // ten bands and the empty one
    {61, 100, 40, 10, 11, false},
    {6, 40, 105, 10, 6, false},
    {5, 40, 101, 10, 5, true},    // the middle row comes after the last step
    {58, 40, 100, 8, 8, false},
    {11, 640, 480, 10, 36, false}, // the first pass draws nothing and is a frame all the same
};

INSTANTIATE_TEST_SUITE_P(Effects, FrameCounts, ::testing::ValuesIn(kCountCases));

// Without pictures the list is made from what was drawn since the last frame rather than from
// the whole screen; it is the list the pictures come with all the same, the end of the
// transition a frame of its own exactly when it shows something the last step did not.
struct ListCase {
    int effect;
    const char* display;
};

std::ostream& operator<<(std::ostream& os, const ListCase& c) { return os << "effect " << c.effect << " " << c.display; }

class ListWithoutPictures : public RenderTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListWithoutPictures, IsTheListThePicturesComeWith)
{
    const ListCase c = GetParam();
    const std::string from = picture("from.bmp", noise(61, 37, 3));
    const std::string to = picture("to.bmp", noise(61, 37, 4));
    std::string lists[2];
    for (const bool pictures : {true, false}) {
        const std::string out = dir / (pictures ? "with" : "without");
        std::vector<std::string> args
            = {"--from", from, "--to", to, "--effect", std::to_string(c.effect), "--display", c.display, "--out", out};
        if (!pictures)
            args.push_back("--no-png");
        const RunResult r = run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::ifstream csv(out + "/frames.csv");
        lists[pictures].assign(std::istreambuf_iterator<char>(csv), std::istreambuf_iterator<char>());
    }
    ASSERT_FALSE(lists[1].empty());
    EXPECT_EQ(lists[0], lists[1]);
}

// The first and last steps of wipes, blinds and grids that draw nothing new or leave a part
// for after the last step, scattered pixels, patterns, mosaics, rolls, pushes, shapes, and
// palette fades, which on a palette display change the colours and draw nothing.
const ListCase kListCases[] = {{1, "truecolor"}, {5, "truecolor"}, {5, "palette"}, {11, "truecolor"},
    {22, "truecolor"}, {28, "palette"}, {39, "truecolor"}, {39, "palette"}, {50, "truecolor"}, {58, "palette"},
    {67, "palette"}, {70, "palette"}, {70, "truecolor"}, {74, "truecolor"}, {82, "palette"}};

INSTANTIATE_TEST_SUITE_P(Effects, ListWithoutPictures, ::testing::ValuesIn(kListCases));

// ---------------------------------------------------------------------------------------
// The pictures of the frames.

TEST_F(RenderTest, EveryFramePictureIsTheScreenAtItsStep)
{
    const Image from = noise(40, 100, 2);
    const Image to = noise(40, 100, 3);
    const std::string out = dir / "frames";
    const RunResult r = run({"--from", picture("from.bmp", from), "--to", picture("to.bmp", to), "--effect",
        "Top to Bottom", "--grain", "10", "--delay", "30", "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    std::vector<std::string> expected = {"0000.png"};
    for (int k = 1; k <= 11; ++k)
        expected.push_back(framePath("", k).substr(1));
    expected.push_back("frames.csv");
    EXPECT_EQ(listFolder(out), expected);
    for (int k = 0; k <= 11; ++k) {
        const auto frame = readPng(framePath(out, k));
        ASSERT_TRUE(frame) << "frame " << k;
        // After step k the top 10 k rows are the new picture.
        const Image want = from.with(Image::filled(40, std::min(10 * k, 100), [&](int x, int y) { return to.at(x, y); }), 0, 0);
        EXPECT_TRUE(sameImage(*frame, want)) << "frame " << k;
    }
}

// ---------------------------------------------------------------------------------------
// The final screen of every effect that has a routine: the picture, placed by --at on a
// larger screen over the picture before. Grain 5 divides the halves of the 40 x 30 picture,
// so the stretched close effects end with their halves 1:1.

class FinalScreen : public RenderTest, public ::testing::WithParamInterface<int> {};

TEST_P(FinalScreen, IsThePictureInItsPlace)
{
    const int effect = GetParam();
    const Image from = noise(64, 52, 4);
    const Image to = noise(40, 30, 5);
    const std::string out = dir / "final.png";
    const RunResult r = run({"--from", picture("from.bmp", from), "--to", picture("to.bmp", to), "--effect",
        std::to_string(effect), "--grain", "5", "--at", "7,9", "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(listFolder(dir / ""), (std::vector<std::string>{"final.png", "from.bmp", "to.bmp"}));
    const auto final = readPng(out);
    ASSERT_TRUE(final);
    EXPECT_TRUE(sameImage(*final, from.with(to, 7, 9)));
}

// Every effect with a routine, as the registry lists them.
std::vector<int> registeredEffects()
{
    std::vector<int> list;
    for (const effects::RegisteredEffect& e : effects::RegisteredEffects())
        list.push_back(e.nEffect);
    return list;
}

INSTANTIATE_TEST_SUITE_P(Effects, FinalScreen, ::testing::ValuesIn(registeredEffects()));

// ---------------------------------------------------------------------------------------
// The palette display: the frames are read in the colours the hardware palette shows.

// An 8-bit bitmap of w x h pixels (w a multiple of 4) whose pixel (x, y) is colors[index(x, y)].
template <class Index>
imagestest::Bmp indexedBmp(int w, int h, std::span<const std::uint32_t> colors, Index index)
{
    imagestest::Bmp file;
    file.width = w;
    file.height = h;
    file.bitCount = 8;
    file.clrUsed = std::uint32_t(colors.size());
    for (std::uint32_t c : colors)
        file.table.insert(file.table.end(), {std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16), 0});
    for (int y = h - 1; y >= 0; --y) // bottom-up rows
        for (int x = 0; x < w; ++x)
            file.bits.push_back(std::uint8_t(index(x, y)));
    return file;
}

// An 8-bit picture of eight colours that every palette display has among its static ones.
std::string eightColorPicture(const TempDir& dir, Image& image)
{
    static constexpr std::uint32_t colors[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
    auto index = [](int x, int y) { return (x / 6 + y / 8) % 8; };
    image = Image::filled(48, 32, [&](int x, int y) { return colors[index(x, y)]; });
    return dir.write("to.bmp", indexedBmp(48, 32, colors, index).bytes());
}

TEST_F(RenderTest, PaletteDisplayShowsTheStaticColoursExactly)
{
    Image to;
    const std::string toFile = eightColorPicture(dir, to);
    for (const char* kind : {"palette", "truecolor"}) {
        SCOPED_TRACE(kind);
        const std::string folder = dir / (std::string(kind) + "-frames");
        const RunResult r = run({"--from-color", "FFFFFF", "--to", toFile, "--effect", "3", "--grain", "8", "--display",
            kind, "--out", folder});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(readCsv(folder + "/frames.csv").size(), 7u) << "the display kind does not change the steps";
        const auto start = readPng(framePath(folder, 0));
        const auto last = readPng(framePath(folder, 7));
        ASSERT_TRUE(start && last);
        EXPECT_TRUE(sameImage(*start, solid(48, 32, 0xFFFFFF)));
        EXPECT_TRUE(sameImage(*last, to));
    }
}

// A mosaic whose target lies partly off the screen paints its blocks with a brush in the
// nearest colour of the screen's palette: the picture's palette, selected and realized for
// the transition as the slide show does, so the blocks show the picture's own colours.
TEST_F(RenderTest, PaletteDisplayPaintsCutMosaicBlocksInThePicturesColours)
{
    const std::uint32_t colors[] = {0x2050A0, 0xA06030, 0x30A070, 0x703090, 0xC0C040, 0x406080};
    const std::string toFile = dir.write("to.bmp", indexedBmp(40, 30, colors, [](int x, int y) { return (x / 5 + y / 3) % 6; }).bytes());
    for (const char* effect : {"50", "52", "54"}) {
        SCOPED_TRACE(std::string("effect ") + effect);
        const std::string folder = dir / (std::string("frames-") + effect);
        const RunResult r = run({"--from-color", "FFFFFF", "--to", toFile, "--effect", effect, "--size", "48x36",
            "--at", "20,16", "--display", "palette", "--out", folder});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const long frames = long(readCsv(folder + "/frames.csv").size());
        ASSERT_GT(frames, 2);
        long blocks = 0;
        for (long k = 1; k <= frames; ++k) {
            const auto frame = readPng(framePath(folder, k));
            ASSERT_TRUE(frame) << "frame " << k;
            for (int y = 16; y < 36; ++y)
                for (int x = 20; x < 48; ++x) {
                    const std::uint32_t c = frame->at(x, y);
                    blocks += c != 0xFFFFFF;
                    ASSERT_TRUE(c == 0xFFFFFF || std::find(std::begin(colors), std::end(colors), c) != std::end(colors))
                        << "frame " << k << " (" << x << ", " << y << ") shows " << std::hex << c;
                }
        }
        EXPECT_GT(blocks, 0) << "the picture came in";
    }
}

// ---------------------------------------------------------------------------------------
// Transparency: the screen before shows through the transparent colour, whichever way the
// engine does it (composed by the driver for the plain effects, by the routine for the
// stretched ones).

TEST_F(RenderTest, TheOldScreenShowsThroughTheTransparentColour)
{
    Image to = noise(40, 30, 6);
    for (int y = 5; y < 20; ++y)
        for (int x = 10; x < 30; ++x)
            to.set(x, y, 0xFF00FF);
    const std::string toFile = picture("to.bmp", to);
    const Image want = Image::filled(40, 30, [&](int x, int y) { return to.at(x, y) == 0xFF00FF ? 0x0000FFu : to.at(x, y); });
    for (int effect : {1, 11, 59, 63}) {
        const std::string out = dir / ("final" + std::to_string(effect) + ".png");
        const RunResult r = run({"--from-color", "0000FF", "--to", toFile, "--effect", std::to_string(effect),
            "--grain", "5", "--transparent", "FF00FF", "--out", out});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto final = readPng(out);
        ASSERT_TRUE(final);
        EXPECT_TRUE(sameImage(*final, want)) << "effect " << effect;
    }
}

// ---------------------------------------------------------------------------------------
// --path reaches the engine: the transition takes place where the path starts (its centre
// point and start size), not at --at.

TEST_F(RenderTest, APathMovesTheTransitionToThePathsStart)
{
    const Image to = noise(40, 30, 7);
    const std::string out = dir / "frames";
    const RunResult r = run({"--from-color", "000000", "--to", picture("to.bmp", to), "--effect", "1", "--grain", "10",
        "--size", "200x150", "--path", "60,50,100,80,140,100,160,110,40,30,40,30", "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Image black = solid(200, 150, 0);
    // Steps 1 to 3 draw the bands of the picture's rows 0-9, 10-19, 20-29 at (40, 35).
    for (int k = 1; k <= 3; ++k) {
        const auto frame = readPng(framePath(out, k));
        ASSERT_TRUE(frame);
        const Image band = Image::filled(40, 10 * k, [&](int x, int y) { return to.at(x, y); });
        EXPECT_TRUE(sameImage(*frame, black.with(band, 40, 35))) << "step " << k;
    }
}

} // namespace
