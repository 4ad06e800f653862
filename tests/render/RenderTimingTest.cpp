// How long a transition lasts and which effect it is: --duration makes the engine last a
// chosen time (a grain given is kept, the steps share the time out), --hold keeps the final
// screen, and --effect random / --effects choose an effect per transition, the same ones for
// one seed.
#include "RenderTestSupport.h"

#include "demo/CommandLine.h"
#include "demo/EffectChoice.h"
#include "demo/EffectNames.h"
#include "render/RenderOptions.h"

#include <numeric>
#include <tuple>
#include <string>
#include <vector>

using namespace rendertest;

namespace {

// ---------------------------------------------------------------------------------------
// The options of this file's features.

TEST(RenderOptions, DurationsCodecsAndEffectChoices)
{
    const std::vector<std::string> args = {"--to", "b.bmp", "--effects", "1-3, wipes ,Stretch Open", "--seed", "42",
        "--duration", "2.5", "--hold", "0.04", "--out", "clip.webm", "--codec", "av1", "--crf", "40", "--threads", "2",
        "--audio", "tune.ogg"};
    const render::ParsedOptions p = render::parseOptions(args);
    ASSERT_EQ(p.error, "");
    const render::RenderOptions& o = p.options;
    EXPECT_EQ(o.durationMs, 2500);
    EXPECT_EQ(o.show.holdMs, 40);
    EXPECT_EQ(o.codec, render::VideoCodec::Av1);
    EXPECT_EQ(o.crf, 40);
    EXPECT_EQ(o.encoderThreads, 2);
    EXPECT_EQ(o.audio, "tune.ogg");
    EXPECT_EQ(o.seed, 42u);
    const std::vector<int> wipes = demo::findFamily("wipes");
    EXPECT_TRUE(std::includes(o.show.effectChoices.begin(), o.show.effectChoices.end(), wipes.begin(), wipes.end()));
    EXPECT_TRUE(std::binary_search(o.show.effectChoices.begin(), o.show.effectChoices.end(), *demo::findEffect("Stretch Open")));
    EXPECT_TRUE(std::is_sorted(o.show.effectChoices.begin(), o.show.effectChoices.end()));

    const render::ParsedOptions any = render::parseOptions(std::vector<std::string>{"--to", "b.bmp", "--effect", "random", "--out", "x"});
    ASSERT_EQ(any.error, "");
    EXPECT_EQ(any.options.show.effectChoices, demo::everyDrawnEffect());
    EXPECT_EQ(any.options.durationMs, -1) << "the steps' own delays unless asked";
}

TEST(RenderOptions, RefusesWhatTheNewOptionsCannotDo)
{
    struct Refused {
        std::vector<std::string> args;
        const char* says;
    };
    const Refused cases[] = {
        {{"--to", "b.bmp", "--effect", "1", "--out", "x", "--duration", "0"}, "--duration '0'"},
        {{"--to", "b.bmp", "--effect", "1", "--out", "x", "--duration", "1.2345"}, "--duration '1.2345'"},
        {{"--to", "b.bmp", "--effect", "1", "--out", "x", "--duration", "3600.001"}, "--duration '3600.001'"},
        {{"--to", "b.bmp", "--effect", "1", "--out", "x", "--hold", "-1"}, "--hold '-1'"},
        {{"--to", "b.bmp", "--effect", "1", "--out", "x", "--hold", "1."}, "--hold '1.'"},
        {{"--show", "s.ini", "--out", "x", "--duration", "2"}, "--duration does not go with --show"},
        {{"--show", "s.ini", "--out", "x", "--effect", "3"}, "--effect does not go with --show"},
        {{"--to", "b.bmp", "--effect", "1", "--out", "x.gif", "--crf", "20"}, "--crf goes with a .mp4 or .webm"},
        {{"--to", "b.bmp", "--effect", "1", "--out", "x", "--audio", "a.wav"}, "--audio goes with a .mp4 or .webm"},
        {{"--to", "b.bmp", "--effect", "1", "--out", "x.webm", "--codec", "h264"}, "--codec h264 does not go into"},
        {{"--to", "b.bmp", "--effect", "1", "--out", "x.mp4", "--crf", "52"}, "--crf of h264"},
        {{"--to", "b.bmp", "--effect", "1", "--out", "x.mp4", "--codec", "hevc"}, "--codec 'hevc'"},
        {{"--to", "b.bmp", "--effect", "1", "--out", "x.mp4", "--threads", "0"}, "--threads '0'"},
        {{"--to", "b.bmp", "--effect", "1", "--out", "x", "--seed", "7"}, "--seed goes with"},
        {{"--to", "b.bmp", "--effects", "1", "--out", "x", "--seed", "-7"}, "--seed '-7'"},
        {{"--to", "b.bmp", "--effect", "1", "--effects", "2", "--out", "x"}, "exclude each other"},
        {{"--to", "b.bmp", "--effects", "1,no such effect", "--out", "x"}, "--effects '1,no such effect'"},
        {{"--to", "b.bmp", "--effects", "9-3", "--out", "x"}, "--effects '9-3'"},
        {{"--to", "b.bmp", "--effects", "1,", "--out", "x"}, "--effects '1,'"},
        {{"--to", "b.bmp", "--effect", "1", "--out", "x", "--transition", "2"}, "--transition goes with --show FOLDER only"},
        {{"--to", "b.bmp", "--effect", "1", "--out", "x", "--shuffle"}, "--shuffle goes with --show FOLDER only"},
        {{"--to", "b.bmp", "--effect", "1", "--out", "x", "--fit", "fill"}, "--fit 'fill': expected contain or cover"},
        {{"--to", "b.bmp", "--effect", "1", "--random", "--out", "x"}, "--effect and --random exclude each other"},
        {{"--show", "s.ini", "--out", "x", "--hold", "2"}, "--hold does not go with --show FILE.INI"},
        {{"--show", "s.ini", "--out", "x", "--background", "000000"}, "--background does not go with --show FILE.INI"},
        {{"--show", "s.ini", "--out", "x", "--recursive"}, "--recursive goes with --show FOLDER only"},
    };
    for (const Refused& c : cases) {
        const render::ParsedOptions p = render::parseOptions(c.args);
        EXPECT_NE(p.error.find(c.says), std::string::npos) << c.says << " -> '" << p.error << "'";
    }
}

// A folder show's flags mean the same to the renderer as to pltdemo: the same parser reads
// them; --duration is the renderer's name for --transition there.
TEST(RenderOptions, AFolderShowTakesPltdemosFlags)
{
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir / "photos");
    const std::string folder = dir / "photos";
    const std::vector<std::vector<std::string>> flagLists = {
        {},
        {"--hold", "4.5", "--transition=0.8", "--effects", "wipes", "--shuffle", "--recursive"},
        {"--effect", "Explode", "--background", "#102030", "--fit", "cover", "--once", "--fullscreen"},
        {"--random", "--hold=0"},
    };
    for (const auto& flags : flagLists) {
        std::vector<std::string> demoArgs = flags;
        demoArgs.push_back(folder);
        std::vector<std::string> renderArgs = {"--show", folder, "--out", "x"};
        renderArgs.insert(renderArgs.end(), flags.begin(), flags.end());
        const demo::CommandLine line = demo::ParseCommandLine(demoArgs);
        const render::ParsedOptions p = render::parseOptions(renderArgs);
        ASSERT_EQ(line.error, "");
        ASSERT_EQ(p.error, "") << ::testing::PrintToString(flags);
        const demo::FolderShowOptions &a = line.show, &b = p.options.show;
        EXPECT_TRUE(std::tie(a.holdMs, a.transitionMs, a.effect, a.effectChoices, a.shuffle, a.recursive, a.background,
                        a.fit, a.once, a.fullscreen)
            == std::tie(b.holdMs, b.transitionMs, b.effect, b.effectChoices, b.shuffle, b.recursive, b.background, b.fit,
                b.once, b.fullscreen))
            << ::testing::PrintToString(flags);
    }
    const render::ParsedOptions duration = render::parseOptions(std::vector<std::string>{"--show", folder, "--out", "x", "--duration", "2"});
    ASSERT_EQ(duration.error, "");
    EXPECT_EQ(duration.options.show.transitionMs, 2000);
    EXPECT_EQ(duration.options.show.holdMs, demo::kFolderHoldMs);
    EXPECT_NE(render::parseOptions(std::vector<std::string>{"--show", folder, "--out", "x", "--duration", "2", "--transition", "1"})
                  .error.find("--duration and --transition exclude each other"),
        std::string::npos);
    EXPECT_NE(render::parseOptions(std::vector<std::string>{"--show", folder, "--out", "x", "--delay", "5"}).error.find(
                  "--delay does not go with --show FOLDER"),
        std::string::npos);
    const render::ParsedOptions one = render::parseOptions(std::vector<std::string>{"--to", "b.bmp", "--effect", "1", "--out", "x"});
    EXPECT_EQ(one.options.show.holdMs, 0) << "one transition ends on its last step unless held";
}

TEST(EffectList, NumbersRangesNamesAndFamilies)
{
    using List = std::vector<int>;
    EXPECT_EQ(demo::parseEffectList("5"), List{5});
    EXPECT_EQ(demo::parseEffectList("7-9,2,8"), (List{2, 7, 8, 9})) << "sorted, each once";
    EXPECT_EQ(demo::parseEffectList("normal display, TOP TO BOTTOM"), (List{0, 1}));
    // A name with a dash is a name, not a range.
    EXPECT_EQ(demo::parseEffectList("Move Away-Down"), List{*demo::findEffect("Move Away-Down")});
    EXPECT_EQ(demo::parseEffectList("Mosaics"), demo::findFamily("mosaics"));
    EXPECT_EQ(demo::findFamily("mosaics").size(), 8u);
    // Families before the effects whose names they begin a word of; then names begun.
    EXPECT_EQ(demo::parseEffectList("drops"), demo::findFamily("drops"));
    EXPECT_EQ(demo::parseEffectList("blinds"), (List{9, 10, 48, 49}));
    EXPECT_EQ(demo::parseEffectList("crossfades"), (List{108, 109, 110}));
    EXPECT_EQ(demo::parseEffectList("fade, white, stretch open"), (List{64, 108, 110}));
    for (const char* bad : {"", "111", "3-111", "-3", "a-b", "wipe", ",", "1,,2"})
        EXPECT_FALSE(demo::parseEffectList(bad)) << "'" << bad << "'";
}

// ---------------------------------------------------------------------------------------
// Whole runs.

Image noise(int width, int height, unsigned seed)
{
    std::mt19937 rng(seed);
    return Image::filled(width, height, [&](int, int) { return (rng() & 0x00FEFEFEu) | 0x00404040u; });
}

struct DurationCase {
    const char* name;
    int delay;         // --delay of effect 1, grain 10 on 100 rows: eleven steps (unused with a duration)
    const char* duration;
    const char* hold;  // nullptr: none
    std::vector<long> delays; // of the frames in frames.csv
};

TEST_F(RenderTest, ADurationSharesItselfOutOverTheStepsAndAHoldKeepsTheEnd)
{
    const std::string to = picture("to.bmp", noise(40, 100, 1));
    const DurationCase cases[] = {
        {"25 ms steps into 2.2 s", 25, "2.2", nullptr, std::vector<long>(11, 200)},
        {"shares of whole ms that add up to the time", 25, "1", nullptr,
            {90, 91, 91, 91, 91, 91, 91, 91, 91, 91, 91}},
        {"steps of no delay share the time", 0, "0.011", nullptr, std::vector<long>(11, 1)},
        {"own delays, the end held", 30, nullptr, "1.5", [] {
             std::vector<long> d(11, 30);
             d.push_back(1500);
             return d;
         }()},
        {"shrunk, then held", 300, "0.055", "0.25", [] {
             std::vector<long> d(11, 5);
             d.push_back(250);
             return d;
         }()},
    };
    int run_ = 0;
    for (const DurationCase& c : cases) {
        const std::string out = dir / ("frames" + std::to_string(run_++));
        std::vector<std::string> args = {"--from-color", "000000", "--to", to, "--effect", "1", "--grain", "10",
            "--delay", std::to_string(c.delay), "--out", out, "--no-png"};
        if (c.duration)
            args.insert(args.end(), {"--duration", c.duration});
        if (c.hold)
            args.insert(args.end(), {"--hold", c.hold});
        const RunResult r = run(args);
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        const auto frames = readCsv(out + "/frames.csv");
        std::vector<long> delays;
        long time = 0;
        for (const CsvFrame& f : frames) {
            EXPECT_EQ(f.time, time) << c.name << ": frame " << f.index;
            time += f.delay;
            delays.push_back(f.delay);
        }
        EXPECT_EQ(delays, c.delays) << c.name;
    }
}

// The effect chosen at random is written into frames.csv; one seed chooses the same.
std::vector<int> effectsOf(const std::string& folder)
{
    std::vector<int> effects;
    for (const CsvFrame& f : readCsv(folder + "/frames.csv"))
        if (effects.empty() || effects.back() != f.effect)
            effects.push_back(f.effect);
    return effects;
}

TEST_F(RenderTest, RandomEffectsAreRepeatableWithTheSeed)
{
    const std::string to = picture("to.bmp", noise(40, 30, 2));
    const std::vector<int> rolls = demo::findFamily("rolls");
    std::vector<int> chosen;
    for (int seed = 1; seed <= 6; ++seed) {
        std::vector<int> again;
        for (const char* round : {"a", "b"}) {
            const std::string out = dir / ("t" + std::to_string(seed) + round);
            const RunResult r = run({"--to", to, "--effects", "rolls", "--seed", std::to_string(seed), "--out", out, "--no-png"});
            ASSERT_EQ(r.exitCode, 0) << r.err;
            const std::vector<int> effects = effectsOf(out);
            ASSERT_EQ(effects.size(), 1u);
            EXPECT_TRUE(std::binary_search(rolls.begin(), rolls.end(), effects[0])) << effects[0] << " is no roll";
            again.push_back(effects[0]);
        }
        EXPECT_EQ(again[0], again[1]) << "seed " << seed;
        chosen.push_back(again[0]);
    }
    std::sort(chosen.begin(), chosen.end());
    EXPECT_GT(std::unique(chosen.begin(), chosen.end()) - chosen.begin(), 1) << "six seeds, one effect";

    // A show: an effect per slide, from the list, the same sequence for the same seed.
    std::string ini = "[Last Information]\nNUMFILES=5\n";
    for (int i = 0; i < 6; ++i)
        ini += "\n[SLIDE" + std::to_string(i) + "]\nNAME=to.bmp\nEFFECT=0\nGRAIN=10\nDELAY=10\nTIMEINTERVAL=0\n";
    const std::string settings = dir.write("SHOW.INI", ini);
    std::vector<std::vector<int>> shows;
    for (const char* round : {"a", "b"}) {
        const std::string out = dir / (std::string("show") + round);
        const RunResult r = run({"--show", settings, "--size", "40x30", "--effects", "1-4,Mosaic", "--seed", "11", "--out", out, "--no-png"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        shows.push_back(effectsOf(out));
    }
    EXPECT_EQ(shows[0], shows[1]);
    std::vector<int> distinct = shows[0];
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_GT(distinct.size(), 1u) << "six slides, one effect";
    for (int e : shows[0])
        EXPECT_TRUE((e >= 1 && e <= 4) || e == 50) << e;
}

} // namespace
