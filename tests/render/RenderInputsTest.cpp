// What the renderer takes in as a user expects: a metafile brought in as a slide would bring
// it, a bitmap file that ends early drawn with zeros and said so, the program's client area
// as the size of a show, effects with many steps read from the screen only where an output
// needs them, and a warning before a folder gets thousands of files.
#include "RenderTestSupport.h"

#include "render/FrameTimeline.h"
#include "render/RenderSession.h"
#include "tools/metafile-writer/MetafileWriter.h"

#include <random>
#include <string>
#include <vector>

using namespace rendertest;

namespace {

class RenderInputs : public RenderTest {
protected:
    std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        return dir.write(name, std::span<const std::uint8_t>(bytes));
    }
};

// A blue square at the metafile's origin, the rest left to the transparent colour: placed at
// --at, played at the size of the screen, which is the program's client area by default.
TEST_F(RenderInputs, AMetafileIsBroughtInAsASlideBringsIt)
{
    plt::metafile::MetafileWriter w;
    w.selectObject(w.createBrushIndirect(LOGBRUSH{BS_SOLID, RGB(0, 0, 255), 0}));
    w.rectangle(0, 0, 20, 20);
    for (const char* name : {"logo.wmf", "LOGO.CLP"}) {
        SCOPED_TRACE(name);
        const std::string file = writeFile(name, std::string(name).ends_with("wmf") ? w.standard() : w.clipboard(MM_TEXT, 0, 0));
        const std::string out = dir / (std::string(name) + ".png");
        const RunResult r = run({"--to", file, "--effect", "Top to Bottom", "--at", "30,10", "--transparent", "00FF00",
            "--out", out});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto final = readPng(out);
        ASSERT_TRUE(final);
        const render::ScreenSize client = render::programClientArea();
        EXPECT_EQ(final->width, client.width);
        EXPECT_EQ(final->height, client.height);
        EXPECT_EQ(final->at(29, 12), 0u) << "left of the place: the screen before";
        EXPECT_EQ(final->at(35, 15), 0x0000FFu);
        EXPECT_EQ(final->at(100, 100), 0u) << "unpainted parts are see-through";
    }
    EXPECT_EQ(run({"--to", writeFile("bad.wmf", {1, 2, 3}), "--effect", "1", "--out", dir / "bad.png"}).exitCode, 2);
}

// The missing bytes of a short file are zeros (black rows at the top of a bottom-up
// picture), and the run says how many were missing.
TEST_F(RenderInputs, APictureThatEndsEarlyIsDrawnWithZerosAndSaysSo)
{
    const Image whole = Image::filled(8, 6, [](int x, int y) { return std::uint32_t(0x102030 + x * 0x10 + y); });
    std::vector<std::uint8_t> bytes = whole.bmp();
    const std::size_t stride = 8 * 3; // already a multiple of four
    bytes.resize(bytes.size() - 2 * stride);
    const std::string file = writeFile("short.bmp", bytes);
    const std::string out = dir / "short.png";
    const RunResult r = run({"--to", file, "--effect", "0", "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("'" + file + "' ends " + std::to_string(2 * stride) + " bytes early"), std::string::npos) << r.err;
    const auto final = readPng(out);
    ASSERT_TRUE(final);
    const Image expected = Image::filled(8, 6, [&](int x, int y) { return y < 2 ? 0u : whole.at(x, y); });
    EXPECT_TRUE(sameImage(*final, expected));

    const RunResult complete = run({"--to", picture("whole.bmp", whole), "--effect", "0", "--out", dir / "whole.png"});
    EXPECT_EQ(complete.err, "");
}

// Without --size a show is placed in a screen the size of the program's client area, where
// the program itself shows its slides.
TEST_F(RenderInputs, AShowTakesTheProgramsClientAreaByDefault)
{
    const render::ScreenSize client = render::programClientArea();
    picture("a.bmp", Image::filled(30, 20, [](int, int) { return 0x00C08040u; }));
    const std::string ini = dir.write("SHOW.INI", "[Last Information]\nNUMFILES=0\n[SLIDE0]\nNAME=a.bmp\nX="
            + std::to_string(client.width - 10) + "\nY=" + std::to_string(client.height - 10)
            + "\nDELAY=0\nTIMEINTERVAL=0\n");
    const std::string out = dir / "show.png";
    const RunResult r = run({"--show", ini, "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto final = readPng(out);
    ASSERT_TRUE(final);
    EXPECT_EQ(final->width, client.width);
    EXPECT_EQ(final->height, client.height);
    EXPECT_LT(client.width, 640);
    EXPECT_LT(client.height, 520);
    EXPECT_EQ(final->at(client.width - 1, client.height - 1), 0x00C08040u) << "cut by the client area";
}

// shows() is true exactly for the frames that fill an output frame when another follows, so
// leaving out the others gives the same animation.
TEST(FrameTimelineShows, TrueExactlyForTheFramesThatFillAnOutputFrame)
{
    std::mt19937 rng(4);
    for (int fps : {1, 7, 24, 30, 60, 120}) {
        render::FrameTimeline all(fps);
        render::FrameTimeline kept(fps);
        long start = 0;
        long delay = 0;
        all.advance(0);
        kept.advance(0);
        for (int frame = 1; frame < 3000; ++frame) {
            const bool shown = all.shows(start, delay);
            start += delay;
            EXPECT_EQ(all.advance(start) > 0, shown) << "fps " << fps << " frame " << frame;
            if (shown)
                kept.advance(start);
            delay = rng() % 4 == 0 ? long(rng() % 200) : long(rng() % 5);
        }
        EXPECT_EQ(all.finish(start + delay), kept.finish(start + delay)) << "fps " << fps;
        EXPECT_EQ(all.outputFrames(), kept.outputFrames()) << "fps " << fps;
    }
}

// An effect of more steps than a folder should silently take: the count is told before the
// files are written. Writing only the final picture reads the screen once at the end.
TEST_F(RenderInputs, AFolderOfManyFramesIsAnnouncedFirst)
{
    const std::string tall = picture("tall.bmp", Image::filled(2, 1100, [](int, int y) { return std::uint32_t(y); }));
    const RunResult r = run({"--to", tall, "--effect", "1", "--grain", "1", "--delay", "0", "--out", dir / "frames"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // 1,100 bands and the empty one past the end, the screen before, and frames.csv.
    EXPECT_NE(r.err.find("warning: writing about 1103 picture files into"), std::string::npos) << r.err;
    EXPECT_EQ(readCsv(dir / "frames/frames.csv").size(), 1101u);

    const RunResult few = run({"--to", tall, "--effect", "1", "--grain", "100", "--out", dir / "few"});
    ASSERT_EQ(few.exitCode, 0) << few.err;
    EXPECT_EQ(few.err, "");
}

} // namespace
