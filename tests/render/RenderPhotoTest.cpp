// Photos in the renderer: a JPEG brought in by one transition, photos of other shapes fitted
// to the screen of one transition, and --show FOLDER playing a folder's pictures once through,
// fitted to the screen as the folder-show options say, passing over the pictures it cannot
// read.
#include "RenderTestSupport.h"

#include "engine/EffectCatalogue.h"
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
    const RunResult r = run({"--to", photo, "--effect", "1", "--size", "10x20", "--out", out});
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
    EXPECT_EQ(csv.front().effect, engine::kCrossfade) << "a folder show starts with the crossfade";
    EXPECT_EQ(csv.back().effect, 1);

    EXPECT_EQ(csv.back().delay, 3000) << "each picture held three seconds";

    const auto last = readPng(frames + "/" + listFolder(frames).end()[-2]); // the last PNG, before frames.csv
    ASSERT_TRUE(last);
    // The tall blue picture fills the height, centred; the sides are black.
    EXPECT_EQ(last->at(60, 45) & 0xFFFFFF, rgbOf(blue));
    EXPECT_EQ(last->at(2, 45) & 0xFFFFFF, 0u);
    EXPECT_EQ(last->at(117, 45) & 0xFFFFFF, 0u);

    const RunResult video = run({"--show", dir / "photos", "--out", dir / "show.png"});
    ASSERT_EQ(video.exitCode, 0) << video.err;
    const auto screen = readPng(dir / "show.png");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->width, 1920) << "a folder show's screen without --size";
    EXPECT_EQ(screen->height, 1080);

    std::filesystem::create_directories(dir / "empty");
    const RunResult empty = run({"--show", dir / "empty", "--out", dir / "none.png"});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.err, "peltrano-render: No pictures found in '" + dir / "empty" + "'\n");
}

// The folder-show options, as pltdemo takes them: one effect for all, the hold, the
// background around a picture fitted whole, or the screen covered and the picture cut.
TEST_F(PhotoRenderTest, AFolderShowTakesTheEffectHoldBackgroundAndFitAsked)
{
    const Rgba red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0};
    std::filesystem::create_directories(dir / "photos");
    // Wide: red with green ends, each a tenth of the width; tall: blue.
    dir.write("photos/IMG_10.png", testsupport::EncodePng(200, 50, [=](int x, int) { return x < 20 || x >= 180 ? green : red; }));
    dir.write("photos/IMG_9.png", solidPng(30, 90, blue));
    struct Case {
        std::vector<std::string> options;
        std::uint32_t tallSides;   // beside the tall blue picture
        std::uint32_t wideMiddle;  // above the middle of the wide picture
        std::uint32_t wideLeft;    // the left end of the wide picture
    };
    const Case cases[] = {
        {{"--background", "#808000"}, 0x808000, 0x808000, rgbOf(green)},
        {{"--fit", "cover"}, rgbOf(blue), rgbOf(red), rgbOf(red)}, // the green ends are cut away
        {{"--fit=cover", "--background", "FFFFFF"}, rgbOf(blue), rgbOf(red), rgbOf(red)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        const std::string frames = dir / "frames";
        std::filesystem::remove_all(frames);
        std::vector<std::string> args = {"--show", dir / "photos", "--size", "120x90", "--effect", "Top to Bottom",
            "--hold", "0.25", "--transition", "2", "--once", "--out", frames};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const RunResult r = run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto csv = readCsv(frames + "/frames.csv");
        ASSERT_FALSE(csv.empty());
        for (const CsvFrame& f : csv)
            EXPECT_EQ(f.effect, 1);
        std::vector<std::string> pngs = listFolder(frames);
        pngs.pop_back(); // frames.csv
        // The held screens, in natural order: IMG_9, then IMG_10.
        std::vector<std::size_t> held;
        for (std::size_t i = 0; i < csv.size(); ++i)
            if (csv[i].delay == 250)
                held.push_back(i);
        ASSERT_EQ(held.size(), 2u);
        const auto tall = readPng(frames + "/" + pngs[held[0] + 1]);
        const auto wide = readPng(frames + "/" + pngs[held[1] + 1]);
        ASSERT_TRUE(tall && wide);
        EXPECT_EQ(tall->at(60, 45) & 0xFFFFFF, rgbOf(blue));
        EXPECT_EQ(tall->at(3, 45) & 0xFFFFFF, c.tallSides);
        EXPECT_EQ(tall->at(116, 45) & 0xFFFFFF, c.tallSides);
        EXPECT_EQ(wide->at(60, 45) & 0xFFFFFF, rgbOf(red));
        EXPECT_EQ(wide->at(60, 3) & 0xFFFFFF, c.wideMiddle);
        EXPECT_EQ(wide->at(3, 45) & 0xFFFFFF, c.wideLeft);
    }
}

// One transition between photos of other shapes: each fitted whole and centred on the
// background in the screen, 1920x1080 unless --size.
TEST_F(PhotoRenderTest, PhotosOfOneTransitionAreFittedAndCentredOnTheBackground)
{
    const Rgba red{255, 0, 0}, blue{0, 0, 255};
    const std::string wide = dir.write("wide.png", solidPng(160, 40, red));
    const std::string tall = dir.write("tall.png", solidPng(30, 90, blue));
    const std::string frames = dir / "frames";
    const RunResult r = run({"--from", wide, "--to", tall, "--effect", "1", "--size", "120x90", "--background", "00FF00",
        "--out", frames});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto before = readPng(frames + "/0000.png");
    std::vector<std::string> pngs = listFolder(frames);
    const auto after = readPng(frames + "/" + pngs.end()[-2]);
    ASSERT_TRUE(before && after);
    ASSERT_EQ(before->width, 120);
    ASSERT_EQ(before->height, 90);
    // 160x40 fitted: 120x30 in the middle band.
    EXPECT_EQ(before->at(60, 45) & 0xFFFFFF, rgbOf(red));
    EXPECT_EQ(before->at(2, 45) & 0xFFFFFF, rgbOf(red));
    EXPECT_EQ(before->at(60, 20) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(before->at(60, 70) & 0xFFFFFF, 0x00FF00u);
    // 30x90 fitted: the whole height, 30 wide in the middle; a portrait is not cut.
    EXPECT_EQ(after->at(60, 2) & 0xFFFFFF, rgbOf(blue));
    EXPECT_EQ(after->at(60, 87) & 0xFFFFFF, rgbOf(blue));
    EXPECT_EQ(after->at(30, 45) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(after->at(90, 45) & 0xFFFFFF, 0x00FF00u);

    const RunResult full = run({"--from", wide, "--to", tall, "--effect", "1", "--out", dir / "final.png"});
    ASSERT_EQ(full.exitCode, 0) << full.err;
    const auto screen = readPng(dir / "final.png");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->width, 1920);
    EXPECT_EQ(screen->height, 1080);
    EXPECT_EQ(screen->at(960, 540) & 0xFFFFFF, rgbOf(blue));
    EXPECT_EQ(screen->at(960, 2) & 0xFFFFFF, rgbOf(blue));
    EXPECT_EQ(screen->at(100, 540) & 0xFFFFFF, 0u) << "black around it by default";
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
        EXPECT_NE(frame.effect, 1) << "the second picture's effect never ran";
        if (frame.delay == 3000)
            held.push_back(frame.effect);
    }
    EXPECT_EQ(held, (std::vector<int>{engine::kCrossfade, 2})) << "held: the two pictures shown, not the skipped one";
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
