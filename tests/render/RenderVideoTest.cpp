// Animations through ffmpeg: the frame count and the duration follow the steps' delays at
// the chosen frame rate, frames closer than a frame's time merge, odd sizes are padded for
// the video codecs, and the last frame is the final screen. ffprobe reads the files back.
#include "RenderTestSupport.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace rendertest;

namespace {

struct Probe {
    long frames = 0;
    double seconds = 0;
    int width = 0;
    int height = 0;
};

std::optional<Probe> probe(const std::string& file)
{
    const auto out = runProgram({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
        "stream=nb_read_frames,width,height:format=duration", "-of", "default=noprint_wrappers=1", file});
    if (!out)
        return std::nullopt;
    std::map<std::string, std::string> values;
    std::istringstream lines(*out);
    for (std::string line; std::getline(lines, line);)
        if (const auto eq = line.find('='); eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
    Probe p;
    p.frames = std::stol(values["nb_read_frames"]);
    p.seconds = std::stod(values["duration"]);
    p.width = std::stoi(values["width"]);
    p.height = std::stoi(values["height"]);
    return p;
}

struct VideoCase {
    const char* name;
    int width;
    int height;
    int delay;
    int fps;
    long frames;    // output frames
    double seconds;
    int codedWidth; // after padding to even sides
    int codedHeight;
};

std::ostream& operator<<(std::ostream& os, const VideoCase& c) { return os << c.name; }

class Videos : public RenderTest, public ::testing::WithParamInterface<VideoCase> {
protected:
    void SetUp() override
    {
        if (!programInstalled("ffmpeg") || !programInstalled("ffprobe"))
            GTEST_SKIP() << "ffmpeg is not installed here";
    }
};

// Effect 3 with grain 10 on a picture 40 wide: four bands and the empty one, five steps.
TEST_P(Videos, FramesAndDurationFollowTheDelays)
{
    const VideoCase c = GetParam();
    const std::uint32_t colors[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    const Image to = Image::filled(c.width, c.height, [&](int x, int y) { return colors[(x / 5 + y / 5) % 4]; });
    const std::string file = dir / c.name;
    const RunResult r = run({"--from-color", "000000", "--to", picture("to.bmp", to), "--effect", "3", "--grain", "10",
        "--delay", std::to_string(c.delay), "--out", file, "--fps", std::to_string(c.fps)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> files = {c.name, "to.bmp"};
    std::sort(files.begin(), files.end());
    EXPECT_EQ(listFolder(dir / ""), files);
    const auto p = probe(file);
    ASSERT_TRUE(p) << "ffprobe cannot read " << c.name;
    EXPECT_EQ(p->frames, c.frames);
    EXPECT_NEAR(p->seconds, c.seconds, 0.011);
    EXPECT_EQ(p->width, c.codedWidth);
    EXPECT_EQ(p->height, c.codedHeight);

    if (std::string(c.name).ends_with(".gif")) {
        // Five colours fit the palette exactly: the last frame is the picture itself.
        const std::string last = dir / "last.png";
        ASSERT_TRUE(runProgram({"ffmpeg", "-v", "error", "-i", file, "-update", "1", "-y", last}));
        const auto image = readPng(last);
        ASSERT_TRUE(image);
        EXPECT_TRUE(sameImage(*image, to));
    }
}

// Frames of 800 x 600 are larger than the pipe to ffmpeg, so most of each is lent to the
// pipe rather than copied, while the engine goes on drawing the next frames into the same
// buffers. Every frame must still reach the encoder as it was: each step's frame of the GIF
// is the screen at that step.
TEST_F(RenderTest, FramesLargerThanThePipeReachTheEncoderWhole)
{
    if (!programInstalled("ffmpeg"))
        GTEST_SKIP() << "ffmpeg is not installed here";
    const std::uint32_t colors[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0xFFFF00};
    const Image from = Image::filled(800, 600, [&](int x, int y) { return colors[(x / 8 + y / 8) % 3]; });
    const Image to = Image::filled(800, 600, [&](int x, int y) { return colors[3 + (x / 8 + 2 * (y / 8)) % 3]; });
    const std::string gif = dir / "large.gif";
    const RunResult r = run({"--from", picture("from.bmp", from), "--to", picture("to.bmp", to), "--effect",
        "Top to Bottom", "--grain", "100", "--delay", "100", "--fps", "10", "--out", gif});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string frames = dir / "decoded";
    std::filesystem::create_directory(frames);
    ASSERT_TRUE(runProgram({"ffmpeg", "-v", "error", "-i", gif, "-vsync", "0", frames + "/%02d.png"}));
    ASSERT_EQ(listFolder(frames).size(), 7u) << "one frame for each step: six bands and the empty one";
    for (int k = 1; k <= 7; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "/%02d.png", k);
        const auto frame = readPng(frames + name);
        ASSERT_TRUE(frame) << "frame " << k;
        const Image want = from.with(Image::filled(800, std::min(100 * k, 600), [&](int x, int y) { return to.at(x, y); }), 0, 0);
        EXPECT_TRUE(sameImage(*frame, want)) << "frame " << k;
    }
}

// On a terminal the GIF's first rendering, which makes its colours, shows a bar of its own
// before the bar of the frames; its messages stay quiet, so a failure is told once.
TEST_F(RenderTest, BothRenderingsOfAGifShowTheirProgress)
{
    if (!programInstalled("ffmpeg"))
        GTEST_SKIP() << "ffmpeg is not installed here";
    const std::string to = picture("to.bmp", Image::filled(40, 30, [](int x, int) { return x < 20 ? 0xFF0000u : 0x0000FFu; }));
    std::ostringstream out, err;
    render::RenderIo io{out, err, true};
    const std::vector<std::string> args = {"--to", to, "--effect", "3", "--grain", "10", "--out", dir / "bar.gif"};
    ASSERT_EQ(render::runRender(args, io), 0) << err.str();
    const std::string bar = err.str();
    const std::size_t colours = bar.find("\rcolours [");
    const std::size_t frames = bar.find("\r[", colours == std::string::npos ? 0 : colours);
    EXPECT_NE(colours, std::string::npos) << bar;
    EXPECT_NE(frames, std::string::npos) << "the frames' bar follows the colours' bar: " << bar;

    std::ostringstream out2, err2;
    render::RenderIo failing{out2, err2, true};
    const std::vector<std::string> unwritable = {"--to", to, "--effect", "3", "--out", dir / "missing/bar.gif"};
    EXPECT_NE(render::runRender(unwritable, failing), 0);
    const std::string said = err2.str();
    EXPECT_EQ(said.find("peltrano-render:"), said.rfind("peltrano-render:")) << "one message: " << said;
    expectNothingLeft();
}

const VideoCase kVideoCases[] = {
    // 100 ms steps at 10 fps: one frame each; the screen before has no time of its own.
    {"wipe.gif", 40, 30, 100, 10, 5, 0.5, 40, 30},
    {"wipe.mp4", 40, 30, 100, 10, 5, 0.5, 40, 30},
    // 150 ms steps at 20 fps: three frames each.
    {"slow.mp4", 40, 30, 150, 20, 15, 0.75, 40, 30},
    // 20 ms steps at 10 fps: all five steps merge into one frame, the final screen.
    {"fast.gif", 40, 30, 20, 10, 1, 0.1, 40, 30},
    // Odd sides: the video gets a padding line and column, the GIF keeps its size.
    {"odd.mp4", 41, 31, 100, 10, 5, 0.5, 42, 32},
    {"odd.webm", 41, 31, 100, 10, 5, 0.5, 42, 32},
    {"odd.gif", 41, 31, 100, 10, 5, 0.5, 41, 31},
    // A name full of what ffmpeg's filter graphs and numbered files treat specially.
    {"a [b],c;'d':%d.gif", 40, 30, 100, 10, 5, 0.5, 40, 30},
};

INSTANTIATE_TEST_SUITE_P(Outputs, Videos, ::testing::ValuesIn(kVideoCases),
    [](const auto& param) {
        std::string name = param.param.name;
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

} // namespace
