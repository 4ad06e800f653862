// Photos in the renderer: a JPEG brought in by one transition, and --show FOLDER playing a
// folder's pictures once through, fitted to the screen, with the effects in turn, passing over
// the pictures it cannot read.
#include "RenderTestSupport.h"

#include "platform/gdi/Gdi.h"
#include "tests/support/PhotoEncoders.h"

#include <string>
#include <vector>

using namespace rendertest;

namespace {

using testsupport::Rgba;

std::vector<std::uint8_t> solidPng(int width, int height, Rgba c)
{
    return testsupport::EncodePng(width, height, [=](int, int) { return c; });
}

std::uint32_t rgbOf(Rgba c) { return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b; }

class PhotoRenderTest : public RenderTest {};

TEST_F(PhotoRenderTest, AJpegComesInTurnedByItsOrientation)
{
    // Stored 20 x 10, left half red, right half blue; tagged "turn a quarter clockwise".
    const std::string photo = dir.write("turned.jpg", testsupport::EncodeJpeg(20, 10, [](int x, int) {
        return x < 10 ? Rgba{255, 0, 0} : Rgba{0, 0, 255};
    }, {.quality = 100, .orientation = 6}));
    const std::string out = dir / "final.png";
    const RunResult r = run({"--to", photo, "--effect", "1", "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto final = readPng(out);
    ASSERT_TRUE(final);
    ASSERT_EQ(final->width, 10);
    ASSERT_EQ(final->height, 20);
    // Turned clockwise, the left half is on top.
    EXPECT_NEAR(int(final->at(5, 3) >> 16 & 0xFF), 255, 6);
    EXPECT_NEAR(int(final->at(5, 16) & 0xFF), 255, 6);
}

TEST_F(PhotoRenderTest, AFolderPlaysItsPicturesFittedWithTheEffectsInTurn)
{
    const Rgba red{255, 0, 0}, blue{0, 0, 255};
    std::filesystem::create_directories(dir / "photos");
    dir.write("photos/1.png", solidPng(200, 50, red));
    dir.write("photos/2.png", solidPng(30, 90, blue));
    dir.write("photos/readme.txt", "not a picture");
    const std::string frames = dir / "frames";
    const RunResult r = run({"--show", dir / "photos", "--size", "120x90", "--out", frames});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto csv = readCsv(frames + "/frames.csv");
    ASSERT_FALSE(csv.empty());
    EXPECT_EQ(csv.front().effect, 1);
    EXPECT_EQ(csv.back().effect, 2);

    const auto last = readPng(frames + "/" + listFolder(frames).end()[-2]); // the last PNG, before frames.csv
    ASSERT_TRUE(last);
    const std::uint32_t background = GetSysColor(COLOR_WINDOW) & 0xFFFFFF;
    const std::uint32_t window = (background & 0xFF) << 16 | (background & 0xFF00) | background >> 16;
    // The tall blue picture fills the height, centred; the sides show the window's colour.
    EXPECT_EQ(last->at(60, 45) & 0xFFFFFF, rgbOf(blue));
    EXPECT_EQ(last->at(2, 45) & 0xFFFFFF, window);
    EXPECT_EQ(last->at(117, 45) & 0xFFFFFF, window);

    std::filesystem::create_directories(dir / "empty");
    const RunResult empty = run({"--show", dir / "empty", "--out", dir / "none.png"});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.err, "peltrano-render: No pictures found in '" + dir / "empty" + "'\n");
}

// A folder's picture that cannot be read is skipped with a warning, adding no frame and no
// hold, and the run says at the end how many it skipped; --strict makes it the run's error,
// as is a folder of which nothing could be read.
TEST_F(PhotoRenderTest, AnUnreadablePictureOfAFolderIsSkippedUnlessStrict)
{
    std::filesystem::create_directories(dir / "photos");
    dir.write("photos/1.png", solidPng(60, 45, {255, 0, 0}));
    const std::string broken = dir.write("photos/2.png", "not a picture");
    dir.write("photos/3.png", solidPng(60, 45, {0, 0, 255}));
    const std::string message = "Not a Supported Bitmap File! '" + broken + "'";
    const std::string frames = dir / "frames";
    const RunResult r = run({"--show", dir / "photos", "--size", "120x90", "--out", frames});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "peltrano-render: warning: skipped '" + broken + "': " + message
            + "\npeltrano-render: skipped 1 of 3 pictures that could not be read\n");
    const auto csv = readCsv(frames + "/frames.csv");
    ASSERT_FALSE(csv.empty());
    std::vector<int> held;
    for (const auto& frame : csv) {
        EXPECT_NE(frame.effect, 2) << "the second picture's effect never ran";
        if (frame.delay == 3000)
            held.push_back(frame.effect);
    }
    EXPECT_EQ(held, (std::vector<int>{1, 3})) << "held: the two pictures shown, not the skipped one";
    const auto last = readPng(frames + "/" + listFolder(frames).end()[-2]);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->at(60, 45) & 0xFFFFFF, rgbOf({0, 0, 255}));

    const RunResult strict = run({"--show", dir / "photos", "--strict", "--out", dir / "strict.gif"});
    EXPECT_EQ(strict.exitCode, 2);
    EXPECT_EQ(strict.err, "peltrano-render: " + message + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "strict.gif"));

    std::filesystem::create_directories(dir / "broken");
    dir.write("broken/a.png", "not a picture");
    const RunResult nothing = run({"--show", dir / "broken", "--out", dir / "nothing.png"});
    EXPECT_EQ(nothing.exitCode, 2);
    EXPECT_TRUE(nothing.err.ends_with("peltrano-render: none of the pictures in '" + dir / "broken" + "' could be read\n"))
        << nothing.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "nothing.png"));
}

} // namespace
