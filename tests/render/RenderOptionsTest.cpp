// The command line (what is accepted, what each value becomes, and the one-line reason for
// what is refused), effect names, and the constant-rate timeline of the animations.
#include "demo/EffectNames.h"
#include "render/FrameTimeline.h"
#include "render/RenderOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace render;
using demo::findEffect;

namespace {

ParsedOptions parse(std::vector<std::string> args) { return parseOptions(args); }

TEST(RenderOptions, ReadsEveryValueOfATransition)
{
    const ParsedOptions p = parse({"--from", "a.bmp", "--to", "b.bmp", "--effect", "Stretch Close", "--grain=7",
        "--subgrain", "-1", "--delay", "0", "--transparent", "#FF00fe", "--size", "640x480", "--at", "-3,12",
        "--display", "palette", "--path", "1,2,3,4,5,6,7,8,9,10,11,-12", "--out", "Clip.MP4", "--fps", "24"});
    ASSERT_EQ(p.error, "");
    const RenderOptions& o = p.options;
    EXPECT_EQ(o.fromPicture, "a.bmp");
    EXPECT_EQ(o.toPicture, "b.bmp");
    EXPECT_EQ(o.show.effect, 63);
    EXPECT_EQ(o.grain, 7);
    EXPECT_EQ(o.subGrain, -1);
    EXPECT_EQ(o.delay, 0);
    EXPECT_EQ(o.transparent, COLORREF(0x00FE00FF)) << "RRGGBB becomes a COLORREF, red in the low byte";
    ASSERT_TRUE(o.size);
    EXPECT_EQ(o.size->width, 640);
    EXPECT_EQ(o.size->height, 480);
    EXPECT_EQ(o.x, -3);
    EXPECT_EQ(o.y, 12);
    EXPECT_EQ(o.display, plt::gdi::DisplayKind::Palette256);
    ASSERT_TRUE(o.path);
    EXPECT_EQ((*o.path)[0], 1);
    EXPECT_EQ((*o.path)[11], -12);
    EXPECT_EQ(o.outputKind, OutputKind::Mp4) << "the extension decides, in any case";
    EXPECT_EQ(o.fps, 24);
}

TEST(RenderOptions, DefaultsAndOutputKinds)
{
    const ParsedOptions p = parse({"--to", "b.bmp", "--effect", "0", "--out", "frames"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.grain, -1);
    EXPECT_EQ(p.options.subGrain, -1);
    EXPECT_EQ(p.options.delay, -1);
    EXPECT_EQ(p.options.fromColor, 0u);
    EXPECT_FALSE(p.options.size);
    EXPECT_FALSE(p.options.display);
    EXPECT_EQ(p.options.fps, 30);
    EXPECT_TRUE(p.options.writePngs);

    const std::pair<const char*, OutputKind> kinds[] = {{"out", OutputKind::Folder}, {"out/", OutputKind::Folder},
        {"a.b/frames", OutputKind::Folder}, {"x.PNG", OutputKind::Png}, {"x.gif", OutputKind::Gif},
        {"x.webm", OutputKind::Webm}, {"dir/.hidden", OutputKind::Folder}, {"frames.d/", OutputKind::Folder}};
    for (const auto& [out, kind] : kinds)
        EXPECT_EQ(parse({"--to", "b.bmp", "--effect", "1", "--out", out}).options.outputKind, kind) << out;
}

TEST(RenderOptions, AShowTakesItsSlidesFromTheSettingsFile)
{
    const ParsedOptions p = parse({"--show", "PELTRANO.INI", "--size", "800x600", "--out", "show.gif", "--fps", "10"});
    ASSERT_EQ(p.error, "");
    EXPECT_TRUE(p.options.isShow());
    EXPECT_TRUE(p.options.isVideo());
    EXPECT_FALSE(p.options.strict);
    EXPECT_NE(parse({"--show", "a.ini", "--effect", "3", "--out", "x"}).error.find("--effect does not go with --show"),
        std::string::npos);
    const ParsedOptions strict = parse({"--show", "photos", "--strict", "--out", "x"});
    ASSERT_EQ(strict.error, "");
    EXPECT_TRUE(strict.options.strict);
}

TEST(RenderOptions, HelpWinsOverEveryProblem)
{
    EXPECT_TRUE(parse({"--bogus", "--help"}).options.help);
    EXPECT_TRUE(parse({"-h"}).options.help);
    EXPECT_EQ(parse({"--effect", "999", "--help"}).error, "");
}

struct Refused {
    std::vector<std::string> args;
    const char* says; // a part of the message
};

TEST(RenderOptions, RefusesWithAOneLineReason)
{
    const std::vector<std::string> base = {"--to", "b.bmp", "--out", "x"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> all = base;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const Refused cases[] = {
        {with({}), "--effect is missing"},
        {with({"--effect", "111"}), "--effect '111'"},
        {with({"--effect", "-1"}), "--effect '-1'"},
        {with({"--effect", "top to bottomm"}), "--effect 'top to bottomm'"},
        {with({"--effect", ""}), "--effect ''"},
        {with({"--effect", "1", "--size", "0x10"}), "--size '0x10'"},
        {with({"--effect", "1", "--size", "16385x10"}), "--size '16385x10'"},
        {with({"--effect", "1", "--size", "10x16385"}), "--size '10x16385'"},
        {with({"--effect", "1", "--size", "10"}), "--size '10'"},
        {with({"--effect", "1", "--size", "10x10x10"}), "--size '10x10x10'"},
        {with({"--effect", "1", "--at", "1"}), "--at '1'"},
        {with({"--effect", "1", "--at", "16385,0"}), "--at '16385,0'"},
        {with({"--effect", "1", "--grain", "40000"}), "--grain '40000'"},
        {with({"--effect", "1", "--grain", "1.5"}), "--grain '1.5'"},
        {with({"--effect", "1", "--transparent", "FFF"}), "--transparent 'FFF'"},
        {with({"--effect", "1", "--transparent", "GG0000"}), "--transparent 'GG0000'"},
        {with({"--effect", "1", "--display", "mono"}), "--display 'mono'"},
        {with({"--effect", "1", "--path", "1,2,3"}), "--path '1,2,3'"},
        {with({"--effect", "1", "--path", "1,2,3,4,5,6,7,8,9,10,11,12,13"}), "--path"},
        {with({"--effect", "1", "--fps", "0"}), "--fps"},
        {with({"--effect", "1", "--fps", "121"}), "--fps"},
        {with({"--effect", "1", "--no-png", "--out", "y.png"}), "given twice"},
        {with({"--effect", "1", "--grain"}), "--grain needs"},
        {with({"--effect", "1", "--unknown"}), "unknown option '--unknown'"},
        {with({"--effect", "1", "--from", "a.bmp", "--from-color", "000000"}), "exclude each other"},
        {{"--to", "b.bmp", "--effect", "1"}, "--out is missing"},
        {{"--to", "b.bmp", "--effect", "1", "--out", "x.avi"}, "--out 'x.avi': the renderer writes"},
        {{"--effect", "1", "--out", "x"}, "--to (or --show) is missing"},
        {{"--to", "b.bmp", "--effect", "1", "--out", "x.png", "--no-png"}, "--no-png goes with a folder"},
        {{"--to", "b.bmp", "--effect", "1", "--out", "x", "--fps", "25"}, "--fps goes with"},
        {{"--to", "b.bmp", "--effect", "1", "--out", "x", "--strict"}, "--strict goes with --show only"},
    };
    for (const Refused& c : cases) {
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        const ParsedOptions p = parseOptions(c.args);
        EXPECT_NE(p.error.find(c.says), std::string::npos) << line << "-> '" << p.error << "'";
        EXPECT_EQ(p.error.find('\n'), std::string::npos) << line;
    }
}

TEST(EffectNames, NumbersAndTheStringTablesNames)
{
    EXPECT_EQ(findEffect("0"), 0);
    EXPECT_EQ(findEffect("107"), 107);
    EXPECT_EQ(findEffect("Top to Bottom"), 1);
    EXPECT_EQ(findEffect("Stretch Curtain Close"), 66);
    EXPECT_EQ(findEffect("Rain drops"), 84) << "the table's trailing space is not asked for";
    EXPECT_EQ(findEffect("Rain drops "), 84);
    EXPECT_EQ(findEffect("Stack  from Bottom to Top"), 25) << "spelled as the table spells it";
    EXPECT_EQ(findEffect("explode"), 11) << "in any letter case";
    EXPECT_EQ(findEffect("  TOP TO BOTTOM"), 1);
    EXPECT_EQ(findEffect("Explodes"), std::nullopt);
    EXPECT_EQ(findEffect("110"), 110);
    EXPECT_EQ(findEffect("111"), std::nullopt);
    EXPECT_EQ(findEffect("+1"), std::nullopt);
    EXPECT_EQ(findEffect(" "), std::nullopt);
}

// Past the exact names: the other names an effect is known by, then the first effect whose
// name begins with the words, then the first in which they begin a word; an exact name always
// wins, and digits name no effect by a word.
TEST(EffectNames, NamesUsersTypeFindTheEffectTheyMean)
{
    const struct {
        const char* typed;
        std::optional<int> effect;
    } cases[] = {
        {"crossfade", 108},
        {"CrossFade", 108},
        {"fade", 108},
        {"cross-fade", 108},
        {"fade through", 109},          // the first of two that begin so
        {"white", 110},                 // a word of "Fade through White"
        {"Fade Through White", 110},
        {"stretch open", 64},           // exact, though "Stretch Open" also begins 65's words
        {"stretch", 58},                // the first name that begins with it
        {"stack from bottom to top", 25}, // the table's two spaces as one
        {"diagonal right", 91},         // "Move Away-Diagonal Right/Down": words after a dash
        {"down", 48},                   // "Skip lines up/down", before "Move Away-Down"
        {"pixel", 39},
        {"curtain", 7},
        {"rain drops", 84},
        {"10", 10},
        {"1000", std::nullopt},
        {"ottom", std::nullopt},        // inside a word
        {"fades", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findEffect(c.typed), c.effect) << "'" << c.typed << "'";
    EXPECT_EQ(demo::findEffectExactly("white"), std::nullopt) << "no loose matching";
    EXPECT_EQ(demo::findEffectExactly("fade"), 108);
}

// Frames (start ms) in, output frames out: how often each input frame is shown.
struct TimelineCase {
    int fps;
    std::vector<long> starts; // of every frame after the first, which starts at 0
    long end;
    std::vector<long> shown;  // output frames per input frame, the first included
};

TEST(FrameTimeline, ShowsEachFrameForItsTimeAndMergesCloseOnes)
{
    const TimelineCase cases[] = {
        // Whole slots: every frame once.
        {10, {100, 200, 300}, 400, {1, 1, 1, 1}},
        // A frame three slots long repeats; the end frame of no length still shows once.
        {10, {300}, 300, {3, 1}},
        // Frames closer than a slot merge into the last of them.
        {10, {20, 40, 60, 100}, 200, {0, 0, 0, 1, 1}},
        // 30 fps: slot ends at 33.3, 66.7, 100 ms; exact arithmetic, no drift.
        {30, {40, 80}, 1000, {1, 1, 28}},
        // Frame 0 has no length when the first step starts at once: it never shows.
        {30, {0, 500}, 1000, {0, 15, 15}},
        // Nothing but the start screen: one frame.
        {30, {}, 0, {1}},
    };
    for (const TimelineCase& c : cases) {
        FrameTimeline timeline(c.fps);
        std::vector<long> shown;
        for (long start : c.starts)
            shown.push_back(timeline.advance(start));
        shown.push_back(timeline.finish(c.end));
        EXPECT_EQ(shown, c.shown) << c.fps << " fps, ending at " << c.end;
        long total = 0;
        for (long n : shown)
            total += n;
        EXPECT_EQ(timeline.outputFrames(), total);
    }
}

} // namespace
