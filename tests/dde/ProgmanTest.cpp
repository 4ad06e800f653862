// The program manager's parts: its command strings, the commands run on the groups, and
// the desktop entries it writes (checked by desktop-file-validate where it is installed).
#include "tests/support/TempDir.h"
#include "tools/progman/CommandRunner.h"
#include "tools/progman/DesktopEntry.h"
#include "tools/progman/ProgmanCommands.h"
#include "tools/progman/ProgramGroups.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace {

using namespace progman;
namespace fs = std::filesystem;

TEST(ProgmanCommandsTest, QuotingBlanksAndSeveralCommands)
{
    using Args = std::vector<std::string>;
    struct Case {
        const char* text;
        std::vector<Command> commands;
    };
    const Case cases[] = {
        {"[CreateGroup(Games)]", {{"CreateGroup", Args{"Games"}}}},
        {" [ CreateGroup ( Games , games.grp ) ] [ShowGroup(Games,1)] ",
            {{"CreateGroup", Args{"Games", "games.grp"}}, {"ShowGroup", Args{"Games", "1"}}}},
        {"[AddItem(\"/opt/my app/run\", \"Run, (fast) [now]\",,0)]",
            {{"AddItem", Args{"/opt/my app/run", "Run, (fast) [now]", "", "0"}}}},
        {"[AddItem(\"say \"\"hi\"\"\")]", {{"AddItem", Args{"say \"hi\""}}}},
        {"[Reload][ExitProgman()][X(\"\")]", {{"Reload", Args{}}, {"ExitProgman", Args{}}, {"X", Args{""}}}},
        {"[AddItem(NOTEPAD.EXE /a/README.TXT,Read me,,0)]",
            {{"AddItem", Args{"NOTEPAD.EXE /a/README.TXT", "Read me", "", "0"}}}},
    };
    for (const Case& c : cases) {
        const auto parsed = parseCommands(c.text);
        ASSERT_TRUE(parsed) << c.text;
        ASSERT_EQ(parsed->size(), c.commands.size()) << c.text;
        for (std::size_t i = 0; i < c.commands.size(); ++i) {
            EXPECT_EQ((*parsed)[i].name, c.commands[i].name) << c.text;
            EXPECT_EQ((*parsed)[i].arguments, c.commands[i].arguments) << c.text;
        }
    }
    for (const char* bad : {"", "   ", "CreateGroup(x)", "[CreateGroup(x)", "[CreateGroup(x]", "[(x)]",
             "[A(\"open)]", "[A(\"x\"y)]", "[A(x)] junk", "[A(x\"y)]", "[A(x)(y)]"})
        EXPECT_FALSE(parseCommands(bad)) << bad;
}

TEST(ProgmanCommandsTest, AnyBytesParseOrAreRefusedWithoutHarm)
{
    std::mt19937 random(1234);
    const std::string alphabet = "[](),\" aZ\\\0\n";
    for (int round = 0; round < 20000; ++round) {
        std::string text(std::size_t(random() % 24), ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        if (const auto parsed = parseCommands(text)) {
            for (const Command& c : *parsed)
                EXPECT_FALSE(c.name.empty()) << text;
        }
    }
}

TEST(DesktopEntryTest, ExecArgumentsAreQuotedAndEscaped)
{
    struct Case {
        const char* argument;
        const char* quoted;
    };
    const Case cases[] = {
        {"/opt/app/run", "/opt/app/run"},
        {"/opt/my app/run", "\"/opt/my app/run\""},
        {"100%", "100%%"},
        {"a$b", "\"a\\$b\""},
        {"C:\\x", "\"C:\\\\x\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"", "\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quoteExecArgument(c.argument), c.quoted) << c.argument;
    // In the file, every backslash of the quoted argument is doubled again.
    EXPECT_EQ(escapeString(quoteExecArgument("C:\\x")), "\"C:\\\\\\\\x\"");
    EXPECT_EQ(escapeString("a\nb\tc\x01"), "a\\nb\\tc");
}

TEST(ProgramGroupsWordsTest, QuotedPartsOfACommandLineStayOneWord)
{
    using Words = std::vector<std::string>;
    struct Case {
        const char* line;
        Words exec;
    };
    const Case cases[] = {
        {"/no such/dir/run", {"/no", "such/dir/run"}}, // unquoted and missing: it ends at the first blank
        {"\"/no such/run\" \"/a b/doc.txt\" -x", {"/no such/run", "/a b/doc.txt", "-x"}},
        {"no-such-program \"/d/a \"\"q\"\", (b) [c]/README.TXT\"", {"no-such-program", "/d/a \"q\", (b) [c]/README.TXT"}},
        {"no-such-program a\"b c\"d  \"\"  e", {"no-such-program", "ab cd", "", "e"}},
        {"  \"/x/Ünï/run\"  ", {"/x/Ünï/run"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(execOfCommandLine(c.line), c.exec) << c.line;
}

class ProgramGroupsTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    ProgramGroups groups{XdgFolders{dir.path() / "data", dir.path() / "config"}};
    CommandRunner runner{groups};

    static void expectValid(const fs::path& file)
    {
        if (std::system("command -v desktop-file-validate > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "desktop-file-validate is not installed";
        EXPECT_EQ(std::system(("desktop-file-validate '" + file.string() + "'").c_str()), 0) << file;
    }
};

TEST_F(ProgramGroupsTest, CommandsMakeAndRemoveGroupsAndItems)
{
    dir.write("my apps/tool", "#!/bin/sh\n");
    const std::string tool = dir / "my apps/tool";
    EXPECT_TRUE(runner.run("[CreateGroup(Tools & More)][ShowGroup(TOOLS & MORE,1)]").succeeded);
    EXPECT_EQ(runner.currentGroup(), "TOOLS & MORE");
    EXPECT_TRUE(runner.run("[AddItem(" + tool + " --fast " + dir / "doc.txt" + ",Tool,,0)]"
        + "[AddItem(/usr/bin/env,\"Env, plain\"," + dir / "env.png" + ",0,0,0," + dir / "work" + ")]").succeeded);
    EXPECT_EQ(groups.groups(), std::vector<std::string>{"Tools & More"});
    EXPECT_EQ(groups.items("tools & more"), (std::vector<std::string>{"Env, plain", "Tool"}));

    // A program whose folder's name holds a blank is still the program.
    const std::string entry = dir.read(fs::relative(groups.itemFile("Tools & More", "Tool"), dir.path()).string());
    EXPECT_NE(entry.find("Exec=\"" + tool + "\" --fast " + dir / "doc.txt" + "\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Icon=application-x-executable\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Path=" + dir / "my apps" + "\n"), std::string::npos) << entry;
    const std::string env = dir.read(fs::relative(groups.itemFile("Tools & More", "Env, plain"), dir.path()).string());
    EXPECT_NE(env.find("Icon=" + dir / "env.png" + "\n"), std::string::npos) << env;
    EXPECT_NE(env.find("Path=" + dir / "work" + "\n"), std::string::npos) << env;
    const std::string menu = dir.read(fs::relative(groups.menuFile("Tools & More"), dir.path()).string());
    EXPECT_NE(menu.find(groups.itemFile("Tools & More", "Tool").filename().string()), std::string::npos) << menu;

    EXPECT_TRUE(runner.run("[ReplaceItem(Tool)]").succeeded);
    EXPECT_FALSE(runner.run("[DeleteItem(Tool)]").succeeded); // already gone
    EXPECT_TRUE(runner.run("[Reload()][Reload(Tools & More)]").succeeded);
    EXPECT_TRUE(runner.run("[DeleteGroup(Tools & More)]").succeeded);
    EXPECT_TRUE(groups.groups().empty());
    EXPECT_FALSE(fs::exists(groups.itemFile("Tools & More", "Env, plain")));
    EXPECT_FALSE(fs::exists(groups.menuFile("Tools & More")));
}

TEST_F(ProgramGroupsTest, FailuresStopTheStringAndExitIsReported)
{
    EXPECT_FALSE(runner.run("[AddItem(/bin/true,True)]").succeeded); // no current group
    EXPECT_FALSE(runner.run("[ShowGroup(Missing,1)]").succeeded);
    const RunResult stopped = runner.run("[CreateGroup(G)][Bogus(1)][AddItem(/bin/true,True)]");
    EXPECT_FALSE(stopped.succeeded);
    EXPECT_TRUE(groups.items("G").empty());
    EXPECT_FALSE(runner.run("[CreateGroup(H)][AddItem(/bin/true").succeeded); // invalid: nothing runs
    EXPECT_FALSE(runner.run("[CreateGroup(G)][AddItem(\"\"\"\"\"\",Nothing)]").succeeded) << "an empty program";
    EXPECT_FALSE(groups.hasGroup("H"));
    const RunResult exit = runner.run("[ExitProgman(1)]");
    EXPECT_TRUE(exit.succeeded && exit.exitRequested);
}

TEST_F(ProgramGroupsTest, EntriesAreValidWhateverTheNames)
{
    ASSERT_TRUE(runner.run("[CreateGroup(\"Ünïcode, \"\"quotes\"\" & <tags>\")]").succeeded);
    ASSERT_TRUE(runner.run("[AddItem(\"/opt/a b/$HOME`x`\\run 100%\",\"Name\twith tab\",,0)]").succeeded);
    const std::string group = "Ünïcode, \"quotes\" & <tags>";
    expectValid(groups.directoryFile(group));
    expectValid(groups.itemFile(group, "Name\twith tab"));
}

} // namespace
