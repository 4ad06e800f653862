// --show: a settings file of three slides played once through by the demo's slide-show
// code. Each slide's frame steps come in order with its own effect and delay, then the
// screen at its end, held for its time interval; pictures are found next to the settings
// file; a slide whose picture cannot be read ends the run with the reader's message.
#include "RenderTestSupport.h"

#include <random>
#include <string>
#include <vector>

using namespace rendertest;

namespace {

struct Slide {
    const char* file;
    int effect;
    int grain;
    int delay;
    int x;
    int y;
    int interval;
    int steps; // the engine's frame steps for the slide's 40 x 30 picture
};

// Effect 1 with grain 10 on 30 rows: three bands and the empty one; effect 3 with grain 20
// on 40 columns: two and the empty one; effect 2 with grain 15 on 30 rows: the same.
const Slide kSlides[] = {
    {"one.bmp", 1, 10, 40, 0, 0, 500, 4},
    {"two.bmp", 3, 20, 30, 50, 20, 300, 3},
    {"three.bmp", 2, 15, 25, 10, 40, 200, 3},
};

class ShowTest : public RenderTest {
protected:
    void SetUp() override
    {
        std::string ini = "[Last Information]\nNUMFILES=2\n";
        std::mt19937 rng(9);
        screen = Image::filled(120, 90, [](int, int) { return 0u; });
        for (int i = 0; i < 3; ++i) {
            const Slide& s = kSlides[i];
            const Image image = Image::filled(40, 30, [&](int, int) { return (rng() & 0x00FEFEFEu) | 0x00404040u; });
            picture(s.file, image);
            ini += "\n[SLIDE" + std::to_string(i) + "]\nNAME=" + s.file + "\nEFFECT=" + std::to_string(s.effect)
                + "\nGRAIN=" + std::to_string(s.grain) + "\nDELAY=" + std::to_string(s.delay) + "\nX="
                + std::to_string(s.x) + "\nY=" + std::to_string(s.y) + "\nTIMEINTERVAL=" + std::to_string(s.interval)
                + "\n";
            screen = screen.with(image, s.x, s.y);
            screens.push_back(screen);
        }
        settings = dir.write("SHOW.INI", ini);
    }

    std::string settings;
    Image screen;               // at the end of the show
    std::vector<Image> screens; // at the end of each slide
};

TEST_F(ShowTest, EverySlideInTurnHeldForItsInterval)
{
    const std::string out = dir / "frames";
    const RunResult r = run({"--show", settings, "--size", "120x90", "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto frames = readCsv(out + "/frames.csv");

    std::size_t line = 0;
    long time = 0;
    for (int i = 0; i < 3; ++i) {
        const Slide& s = kSlides[i];
        SCOPED_TRACE("slide " + std::to_string(i));
        for (int step = 0; step <= s.steps; ++step, ++line) {
            ASSERT_LT(line, frames.size());
            const bool hold = step == s.steps;
            EXPECT_EQ(frames[line].index, long(line + 1));
            EXPECT_EQ(frames[line].effect, s.effect);
            EXPECT_EQ(frames[line].delay, hold ? s.interval : s.delay) << "line " << line + 1;
            EXPECT_EQ(frames[line].time, time) << "line " << line + 1;
            time += frames[line].delay;
            if (hold) {
                const auto held = readPng(out + "/" + std::string(4 - std::to_string(line + 1).size(), '0')
                    + std::to_string(line + 1) + ".png");
                ASSERT_TRUE(held);
                EXPECT_TRUE(sameImage(*held, screens[std::size_t(i)])) << "the held screen";
            }
        }
    }
    EXPECT_EQ(frames.size(), line);
}

TEST_F(ShowTest, TheFinalScreenHoldsEverySlideInItsPlace)
{
    const std::string out = dir / "final.png";
    const RunResult r = run({"--show", settings, "--size", "120x90", "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto final = readPng(out);
    ASSERT_TRUE(final);
    EXPECT_TRUE(sameImage(*final, screen));

    // Played again, from a fresh start: the slide list of the run before is gone.
    std::filesystem::remove(out);
    ASSERT_EQ(run({"--show", settings, "--size", "120x90", "--out", out}).exitCode, 0);
    ASSERT_TRUE(readPng(out));
    EXPECT_TRUE(sameImage(*readPng(out), screen));
}

TEST_F(ShowTest, AnUnreadableSlideOrSettingsFileEndsTheRun)
{
    std::filesystem::remove(dir / "two.bmp");
    const RunResult missing = run({"--show", settings, "--size", "120x90", "--out", dir / "show.gif"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.err, "peltrano-render: File Not Found! '" + dir / "two.bmp" + "'\n");

    const RunResult noSettings = run({"--show", dir / "NONE.INI", "--out", dir / "out"});
    EXPECT_EQ(noSettings.exitCode, 1);
    EXPECT_NE(noSettings.err.find("Initialization file not found!"), std::string::npos) << noSettings.err;

    const std::vector<std::string> left = listFolder(dir / "");
    EXPECT_EQ(left, (std::vector<std::string>{"SHOW.INI", "one.bmp", "three.bmp"})) << "no output, no temporary";
}

} // namespace
