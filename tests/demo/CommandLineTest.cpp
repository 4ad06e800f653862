// pltdemo's command line: options told from paths, the folder-show options read into their
// values, --help and bad options answered on the standard streams with their exit codes,
// before any window.
#include "demo/CommandLine.h"

#include "demo/EffectChoice.h"
#include "demo/EffectNames.h"
#include "PeltranoVersion.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <tuple>

namespace {

using demo::FolderShowOptions;
using images::PictureFit;

// Runs tables of argument lists through ParseCommandLine and, for errors, help and version, hands
// the result on to AnswerWithoutWindow with two string streams in place of the standard ones. Show
// options are compared whole, as the tuple of references made here, so a row that names just its
// changes also proves that the other fields kept their defaults. When the tuples differ, describe
// prints both sides. A new option field therefore belongs in both functions, or a difference in it
// stays unseen or unexplained. The tuple refers into its argument and must not outlive it.
auto fields(const FolderShowOptions& o)
{
    return std::tie(o.holdMs, o.transitionMs, o.effect, o.effectChoices, o.shuffle, o.recursive, o.background, o.fit,
        o.once, o.fullscreen);
}

std::string describe(const FolderShowOptions& o)
{
    std::ostringstream s;
    // std::hex stays in force on a stream, so std::dec follows the background to keep later
    // numbers decimal. A COLORREF holds red in its lowest byte, so #FF8000 is printed as 80ff.
    s << "hold " << o.holdMs << " transition " << o.transitionMs << " effect " << o.effect << " choices "
      << ::testing::PrintToString(o.effectChoices) << " shuffle " << o.shuffle << " recursive " << o.recursive
      << " background " << std::hex << o.background << std::dec << " cover " << (o.fit == PictureFit::Cover)
      << " once " << o.once << " fullscreen " << o.fullscreen;
    return s.str();
}

TEST(CommandLine, OptionsAreToldFromPathsAndReadIntoTheShowsOptions)
{
    // A row states its expectation as changes to a default FolderShowOptions. Each row must also
    // parse without an error.
    struct Case {
        std::vector<std::string> args;
        std::function<void(FolderShowOptions&)> expected; // from the defaults
        std::vector<std::string> paths;
        bool help = false;
    };
    // Declared before the table because a row's function refers to it. That row shows that
    // --random after --effects does not widen the choice: it stays with the wipes.
    const std::vector<int> wipes = demo::findFamily("wipes");
    // Both spellings of a value, "--hold 5" and "--transition=0.25", are covered, as is a list
    // given out of order: "3,1-2" becomes 1, 2, 3. After "--" everything is a path, so "--help"
    // there asks for no help.
    const Case cases[] = {
        {{}, [](FolderShowOptions&) {}, {}},
        {{"a.png", "--random", "Holiday"}, [](FolderShowOptions& o) { o.effectChoices = demo::everyDrawnEffect(); },
            {"a.png", "Holiday"}},
        {{"--hold", "5", "--transition=0.25", "pics"}, [](FolderShowOptions& o) {
             // Given in seconds, kept in milliseconds: 5 becomes 5000 and 0.25 becomes 250.
             o.holdMs = 5000;
             o.transitionMs = 250;
         }, {"pics"}},
        {{"--transition", "0", "--hold", "0.5", "pics"}, [](FolderShowOptions& o) {
             o.transitionMs = 0;
             o.holdMs = 500;
         }, {"pics"}},
        {{"--effect", "Top to Bottom", "pics"}, [](FolderShowOptions& o) { o.effect = 1; }, {"pics"}},
        {{"--effect=random", "pics"}, [](FolderShowOptions& o) { o.effectChoices = demo::everyDrawnEffect(); }, {"pics"}},
        {{"--effects", "wipes", "--random", "pics"}, [&](FolderShowOptions& o) { o.effectChoices = wipes; }, {"pics"}},
        {{"--random", "--effects", "3,1-2", "pics"}, [](FolderShowOptions& o) { o.effectChoices = {1, 2, 3}; }, {"pics"}},
        {{"--shuffle", "--recursive", "--once", "--fullscreen", "pics"}, [](FolderShowOptions& o) {
             o.shuffle = o.recursive = o.once = o.fullscreen = true;
         }, {"pics"}},
        {{"--background", "#FF8000", "--fit", "cover", "pics"}, [](FolderShowOptions& o) {
             o.background = RGB(0xFF, 0x80, 0x00);
             o.fit = PictureFit::Cover;
         }, {"pics"}},
        {{"--background=102030", "--fit=contain", "pics"}, [](FolderShowOptions& o) { o.background = RGB(0x10, 0x20, 0x30); },
            {"pics"}},
        {{"--help"}, [](FolderShowOptions&) {}, {}, true},
        {{"-h", "a.png"}, [](FolderShowOptions&) {}, {"a.png"}, true},
        {{"--", "--help", "-x.png"}, [](FolderShowOptions&) {}, {"--help", "-x.png"}},
    };
    for (const Case& c : cases) {
        const demo::CommandLine line = demo::ParseCommandLine(c.args);
        const std::string args = ::testing::PrintToString(c.args);
        FolderShowOptions expected;
        c.expected(expected);
        EXPECT_EQ(line.error, "") << args;
        EXPECT_EQ(line.help, c.help) << args;
        EXPECT_EQ(line.paths, c.paths) << args;
        // EXPECT_TRUE on the comparison instead of EXPECT_EQ, so that the message can name the
        // fields through describe.
        EXPECT_TRUE(fields(line.show) == fields(expected)) << args << "\n  got      " << describe(line.show)
                                                          << "\n  expected " << describe(expected);
    }
    // The table starts from these same defaults and would not notice if one changed, so their
    // values are pinned here.
    const FolderShowOptions defaults;
    EXPECT_EQ(defaults.holdMs, 3000);
    EXPECT_EQ(defaults.transitionMs, 1200);
    EXPECT_EQ(defaults.background, RGB(0, 0, 0)) << "a folder show's pictures lie on black";
    EXPECT_EQ(defaults.fit, PictureFit::Contain);
}

TEST(CommandLine, BadArgumentsSayWhyAndExitWithCodeTwo)
{
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The first error is the one reported: "--bogus" hides the "-x" after it. An option that needs
    // a value takes the next argument whatever it looks like, so "--hold a.png" complains about
    // 'a.png' and "--hold -1" about '-1'. Limits are tried one step outside: 3601 seconds, effect
    // 111, a fourth decimal. A conflict is worded the same way whichever option came first.
    const Case cases[] = {
        {{"a.png", "--bogus", "-x"}, "unknown option '--bogus'"},
        {{"--random=yes", "a.png"}, "--random takes no value"},
        {{"-"}, "unknown option '-'"},
        {{"--hold", "a.png"}, "--hold 'a.png': expected seconds from 0 to 3600 (up to three decimals)"},
        {{"a.png", "--hold"}, "--hold needs seconds from 0 to 3600 (up to three decimals)"},
        {{"--hold", "-1", "a.png"}, "--hold '-1': expected seconds from 0 to 3600 (up to three decimals)"},
        {{"--transition", "1.2345", "a.png"}, "--transition '1.2345': expected seconds from 0 to 3600 (up to three decimals)"},
        {{"--transition", "3601", "a.png"}, "--transition '3601': expected seconds from 0 to 3600 (up to three decimals)"},
        {{"--effect", "111", "a.png"}, "--effect '111': expected an effect number 0 to 110, an effect's name or random"},
        {{"--effects", "wipes,nothing", "a.png"},
            "--effects 'wipes,nothing': expected a list of effect numbers, ranges (40-47), names and families (wipes)"},
        {{"--background", "12345", "a.png"}, "--background '12345': expected RRGGBB or #RRGGBB"},
        {{"--background", "GG0000", "a.png"}, "--background 'GG0000': expected RRGGBB or #RRGGBB"},
        {{"--fit", "stretch", "a.png"}, "--fit 'stretch': expected contain or cover"},
        {{"--hold", "1", "--hold=2", "a.png"}, "--hold is given twice"},
        {{"--effect", "1", "--effects", "2", "a.png"}, "--effect and --effects exclude each other"},
        {{"--random", "--effect", "2", "a.png"}, "--effect and --random exclude each other"},
        {{"--shuffle"}, "--shuffle goes with pictures or folders to show"},
        {{"--bogus", "--hold", "x", "a.png"}, "unknown option '--bogus'"},
    };
    const std::string usage = demo::UsageText();
    for (const Case& c : cases) {
        const demo::CommandLine line = demo::ParseCommandLine(c.args);
        EXPECT_EQ(line.error, c.error) << ::testing::PrintToString(c.args);
        std::ostringstream out, err;
        EXPECT_EQ(demo::AnswerWithoutWindow(line, out, err), demo::kExitBadArguments);
        EXPECT_EQ(out.str(), "");
        // The reason, an empty line and the full usage go to the error stream, and standard output
        // stays empty.
        EXPECT_EQ(err.str(), "pltdemo: " + c.error + "\n\n" + usage);
    }
    // Reading goes on after "--bogus", and --hold still takes its "x"; otherwise "x" would turn up
    // among the paths.
    EXPECT_EQ(demo::ParseCommandLine(std::vector<std::string>{"--bogus", "--hold", "x", "a.png"}).paths,
        std::vector<std::string>{"a.png"})
        << "a value is not taken for a path, also after an error";
}

TEST(CommandLine, HelpAndVersionAreAnsweredOnStandardOutputAndTheUsageListsEveryOption)
{
    struct Case {
        std::vector<std::string> args;
        // Empty when there is nothing to answer and the program should go on to its window, as
        // with a picture or with no arguments at all.
        std::optional<int> exitCode;
        std::string out;
    };
    const std::string usage = demo::UsageText();
    // Help and version win over a bad option, even one that stands before them, and help wins over
    // version.
    const Case cases[] = {
        {{"--help"}, demo::kExitDone, usage},
        {{"--bogus", "-h"}, demo::kExitDone, usage},
        {{"--version"}, demo::kExitDone, "pltdemo " + std::string(peltrano::kVersion) + "\n"},
        {{"--bogus", "--version"}, demo::kExitDone, "pltdemo " + std::string(peltrano::kVersion) + "\n"},
        {{"--version", "--help"}, demo::kExitDone, usage},
        {{"a.png"}, std::nullopt, ""},
        {{}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(demo::AnswerWithoutWindow(demo::ParseCommandLine(c.args), out, err), c.exitCode)
            << ::testing::PrintToString(c.args);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), "");
    }
    EXPECT_TRUE(usage.starts_with("Usage:\n  pltdemo [OPTIONS] [--] [PICTURE | FOLDER]...\n"));
    // The newline and two blanks in front demand that the option begins a line of the list; a
    // mention inside another option's text does not count.
    for (const char* option : {"--hold SECONDS", "--transition SECONDS", "--effect N|NAME", "--effects LIST", "--random",
             "--shuffle", "--recursive", "--background RRGGBB", "--fit contain|cover", "--once", "--fullscreen", "--version"})
        EXPECT_NE(usage.find("\n  " + std::string(option)), std::string::npos) << option;
}

} // namespace
