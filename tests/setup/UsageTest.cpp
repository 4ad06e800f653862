// The installer and the program manager take no arguments: --help answers without a window,
// anything else is refused with the usage, and no arguments at all start the program.
#include "setup/SetupUsage.h"
#include "tools/progman/ProgmanUsage.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Answer = std::function<std::optional<int>(std::span<const std::string>, std::ostream&, std::ostream&)>;

// Puts the command-line functions of setup and progman through one table of cases, so that both
// keep the same rules. Such a function gets the arguments without the program's name, writes to
// one of two streams and returns an exit code, or nullopt when the program is to start. The name
// stored here also builds the expected usage and error texts.
struct Program {
    std::string name;
    Answer answer;
    std::string usage;
};

TEST(ProgramUsage, HelpIsAnsweredArgumentsAreRefusedAndNoneRunTheProgram)
{
    const Program programs[] = {
        {"setup", setup::AnswerCommandLine, setup::UsageText()},
        {"progman", progman::AnswerCommandLine, progman::UsageText()},
    };
    for (const Program& p : programs) {
        EXPECT_TRUE(p.usage.starts_with("Usage:\n  " + p.name + "\n  " + p.name + " --help\n")) << p.usage;
        EXPECT_NE(p.usage.find("\n  --help, -h "), std::string::npos) << p.name;
        struct Case {
            std::vector<std::string> args;
            std::optional<int> exitCode;
            std::string out, err;
        };
        // The first argument decides: "-h more" still gives help. Help goes to the output stream
        // with code 0, a refusal to the error stream with code 2.
        const Case cases[] = {
            {{}, std::nullopt, "", ""},
            {{"--help"}, 0, p.usage, ""},
            {{"-h", "more"}, 0, p.usage, ""},
            {{"--bogus"}, 2, "", p.name + ": unknown argument '--bogus'\n\n" + p.usage},
            {{"DISK1"}, 2, "", p.name + ": unknown argument 'DISK1'\n\n" + p.usage},
        };
        for (const Case& c : cases) {
            // Fresh streams keep one case's text out of the next comparison.
            std::ostringstream out, err;
            EXPECT_EQ(p.answer(c.args, out, err), c.exitCode) << p.name << ::testing::PrintToString(c.args);
            EXPECT_EQ(out.str(), c.out);
            EXPECT_EQ(err.str(), c.err);
        }
    }
}

} // namespace
