// Videos as users ask for them: each codec the installed ffmpeg can encode, at a chosen
// quality and thread count, a transition of a chosen duration, a sound track cut to the
// video's length; and a GIF of a long show made without ffmpeg holding its frames. ffprobe
// reads the files back.
#include "RenderTestSupport.h"

#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace rendertest;

namespace {

bool ffmpegEncodes(const std::string& encoder)
{
    const auto list = runProgram({"ffmpeg", "-hide_banner", "-encoders"});
    return list && list->find(" " + encoder + " ") != std::string::npos;
}

// ffprobe's "key=value" lines of the streams of one type, and of the format.
std::map<std::string, std::string> probe(const std::string& file, const char* stream)
{
    std::map<std::string, std::string> values;
    const auto out = runProgram({"ffprobe", "-v", "error", "-count_frames", "-select_streams", stream, "-show_entries",
        "stream=codec_name,nb_read_frames,duration:format=duration", "-of", "default=noprint_wrappers=1", file});
    std::istringstream lines(out.value_or(""));
    for (std::string line; std::getline(lines, line);)
        if (const auto eq = line.find('='); eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
    return values;
}

struct CodecCase {
    const char* file;
    const char* codec;   // --codec, nullptr for the container's default
    const char* encoder; // what ffmpeg needs for it
    const char* probed;  // ffprobe's codec_name
};

std::ostream& operator<<(std::ostream& os, const CodecCase& c) { return os << c.file; }

class Codecs : public RenderTest, public ::testing::WithParamInterface<CodecCase> {
protected:
    void SetUp() override
    {
        if (!programInstalled("ffmpeg") || !programInstalled("ffprobe"))
            GTEST_SKIP() << "ffmpeg is not installed here";
        if (!ffmpegEncodes(GetParam().encoder))
            GTEST_SKIP() << "this ffmpeg has no " << GetParam().encoder;
    }
};

// Effect 3 with grain 10 on 80 columns: nine steps, whatever their delays, stretched to 1.2 s
// at 10 frames a second: twelve frames. (The AV1 encoder takes no side below 64.)
TEST_P(Codecs, ATransitionOfAChosenDurationInEachCodec)
{
    const CodecCase c = GetParam();
    const Image to = Image::filled(80, 64, [](int x, int y) { return std::uint32_t(x * 3 << 16 | y * 4 << 8 | 0x40); });
    const std::string file = dir / c.file;
    std::vector<std::string> args = {"--to", picture("to.bmp", to), "--effect", "3", "--grain", "10", "--delay", "7",
        "--duration", "1.2", "--fps", "10", "--crf", "30", "--threads", "1", "--out", file};
    if (c.codec)
        args.insert(args.end(), {"--codec", c.codec});
    const RunResult r = run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto video = probe(file, "v:0");
    EXPECT_EQ(video["codec_name"], c.probed);
    EXPECT_EQ(video["nb_read_frames"], "12");
    EXPECT_NEAR(std::stod(video["duration"].empty() ? "0" : video["duration"]), 1.2, 0.1) << "within one frame";
}

const CodecCase kCodecs[] = {
    {"default.mp4", nullptr, "libx264", "h264"},
    {"default.webm", nullptr, "libvpx-vp9", "vp9"},
    {"h264.mp4", "h264", "libx264", "h264"},
    {"vp9.mp4", "vp9", "libvpx-vp9", "vp9"},
    {"av1.mp4", "av1", "libsvtav1", "av1"},
    {"av1.webm", "av1", "libsvtav1", "av1"},
};

INSTANTIATE_TEST_SUITE_P(Outputs, Codecs, ::testing::ValuesIn(kCodecs), [](const auto& param) {
    std::string name = param.param.file;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
});

TEST_F(RenderTest, AnAv1VideoOfASmallScreenIsRefusedWithItsSize)
{
    const std::string to = picture("to.bmp", Image::filled(80, 40, [](int, int) { return 0x336699u; }));
    const RunResult r = run({"--to", to, "--effect", "3", "--codec", "av1", "--out", dir / "small.mp4"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("at least 64x64 pixels; this one is 80x40"), std::string::npos) << r.err;
    EXPECT_EQ(listFolder(dir / ""), std::vector<std::string>{"to.bmp"}) << "nothing half made is left";
}

class Sound : public RenderTest {
protected:
    void SetUp() override
    {
        if (!programInstalled("ffmpeg") || !programInstalled("ffprobe"))
            GTEST_SKIP() << "ffmpeg is not installed here";
    }

    // A sine tone of `seconds` as a WAV file.
    std::string tone(const std::string& name, int seconds)
    {
        const std::string file = dir / name;
        EXPECT_TRUE(runProgram({"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
            "sine=frequency=440:duration=" + std::to_string(seconds), "-y", file}));
        return file;
    }
};

// A longer sound is cut at the video's end, a shorter one padded with silence to it.
TEST_F(Sound, TheTrackLastsAsLongAsTheVideo)
{
    const std::string to = picture("to.bmp", Image::filled(40, 30, [](int x, int) { return std::uint32_t(x * 5); }));
    for (const auto& [file, seconds] : {std::pair{"long.mp4", 5}, std::pair{"short.webm", 1}}) {
        const std::string out = dir / file;
        const RunResult r = run({"--to", to, "--effect", "3", "--grain", "10", "--duration", "2", "--hold", "0.5",
            "--fps", "10", "--audio", tone(std::string(file) + ".wav", seconds), "--out", out});
        ASSERT_EQ(r.exitCode, 0) << file << ": " << r.err;
        auto audio = probe(out, "a:0");
        EXPECT_FALSE(audio["codec_name"].empty()) << file << " has no sound";
        EXPECT_NEAR(std::stod(audio["duration"].empty() ? audio["format.duration"] + "0" : audio["duration"]), 2.5, 0.1) << file;
        EXPECT_NEAR(std::stod(probe(out, "v:0")["duration"] + "0"), 2.5, 0.1) << file;
        std::vector<std::string> names = listFolder(dir / "");
        EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.starts_with("."); }), 0)
            << "no temporary file is left";
    }
    const RunResult missing = run({"--to", to, "--effect", "3", "--audio", dir / "none.wav", "--out", dir / "none.mp4"});
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_NE(missing.err.find("cannot read the sound file"), std::string::npos) << missing.err;
}

// A GIF of a long show: a two-slide show held for a minute at 30 frames a second, 1800
// frames of 320 x 240, 550 MB of raw frames. A palette made from every frame at once holds
// them all; made in a first pass of colour counts, the encoders' peak stays small. The run
// goes in a child process, whose own children are then the ffmpeg programs alone.
TEST_F(RenderTest, AGifOfALongShowKeepsFfmpegSmall)
{
    if (!programInstalled("ffmpeg"))
        GTEST_SKIP() << "ffmpeg is not installed here";
    picture("a.bmp", Image::filled(320, 240, [](int x, int y) { return std::uint32_t((x * 255 / 320) << 16 | (y * 255 / 240) << 8); }));
    picture("b.bmp", Image::filled(320, 240, [](int x, int y) { return std::uint32_t(((x ^ y) & 0xFF) | 0x400000); }));
    const std::string settings = dir.write("LONG.INI",
        "[Last Information]\nNUMFILES=1\n\n[SLIDE0]\nNAME=a.bmp\nEFFECT=1\nGRAIN=8\nDELAY=20\nTIMEINTERVAL=30000\n"
        "\n[SLIDE1]\nNAME=b.bmp\nEFFECT=39\nDELAY=0\nTIMEINTERVAL=30000\n");
    const std::string gif = dir / "long.gif";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        std::ostringstream out, err;
        render::RenderIo io{out, err, false};
        const std::vector<std::string> args = {"--show", settings, "--size", "320x240", "--out", gif};
        const int code = render::runRender(args, io);
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        const long report[2] = {code, usage.ru_maxrss};
        [[maybe_unused]] const ssize_t n = write(fds[1], report, sizeof report);
        _exit(0);
    }
    close(fds[1]);
    long report[2] = {-1, -1};
    const ssize_t n = read(fds[0], report, sizeof report);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(n, ssize_t(sizeof report));
    ASSERT_EQ(report[0], 0) << "the rendering failed";
    const long peakMb = report[1] / 1024;
    EXPECT_LT(peakMb, 200) << "ffmpeg's peak resident size, MB";
    std::printf("ffmpeg's peak resident size: %ld MB\n", peakMb);
    // Two holds of 30 s and the two transitions' steps (the wipe's 0.6 s).
    EXPECT_NEAR(std::stod(probe(gif, "v:0")["duration"] + "0"), 60.6, 0.1);
}

} // namespace
