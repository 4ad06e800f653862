// pltdemo's command line: options told from paths, --help and unknown options answered on
// the standard streams with their exit codes, before any window.
#include "demo/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using demo::EffectOrder;

TEST(CommandLine, OptionsAreToldFromPaths)
{
    struct Case {
        std::vector<std::string> args;
        bool help;
        EffectOrder order;
        std::vector<std::string> paths;
        std::string error;
    };
    const Case cases[] = {
        {{}, false, EffectOrder::InTurn, {}, ""},
        {{"a.png", "--random", "Holiday"}, false, EffectOrder::Random, {"a.png", "Holiday"}, ""},
        {{"--help"}, true, EffectOrder::InTurn, {}, ""},
        {{"-h", "a.png"}, true, EffectOrder::InTurn, {"a.png"}, ""},
        {{"--help", "--bogus"}, true, EffectOrder::InTurn, {}, "unknown option '--bogus'"},
        {{"a.png", "--bogus", "-x"}, false, EffectOrder::InTurn, {"a.png"}, "unknown option '--bogus'"},
        {{"--random=yes"}, false, EffectOrder::InTurn, {}, "unknown option '--random=yes'"},
        {{"-"}, false, EffectOrder::InTurn, {}, "unknown option '-'"},
        {{"--", "--help", "-x.png"}, false, EffectOrder::InTurn, {"--help", "-x.png"}, ""},
    };
    for (const Case& c : cases) {
        const demo::CommandLine line = demo::ParseCommandLine(c.args);
        const std::string args = ::testing::PrintToString(c.args);
        EXPECT_EQ(line.help, c.help) << args;
        EXPECT_EQ(line.order, c.order) << args;
        EXPECT_EQ(line.paths, c.paths) << args;
        EXPECT_EQ(line.error, c.error) << args;
    }
}

TEST(CommandLine, HelpAndUnknownOptionsAreAnsweredOnTheStandardStreams)
{
    struct Case {
        std::vector<std::string> args;
        std::optional<int> exitCode;
        std::string out, err;
    };
    const std::string usage = demo::UsageText();
    const Case cases[] = {
        {{"--help"}, demo::kExitDone, usage, ""},
        {{"--bogus", "-h"}, demo::kExitDone, usage, ""},
        {{"--bogus", "a.png"}, demo::kExitBadArguments, "", "pltdemo: unknown option '--bogus'\n\n" + usage},
        {{"a.png"}, std::nullopt, "", ""},
        {{}, std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(demo::AnswerWithoutWindow(demo::ParseCommandLine(c.args), out, err), c.exitCode)
            << ::testing::PrintToString(c.args);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
    }
    EXPECT_TRUE(usage.starts_with("Usage:\n  pltdemo [--random] [--] [PICTURE | FOLDER]...\n"));
    EXPECT_EQ(demo::kExitBadArguments, 2);
}

} // namespace
