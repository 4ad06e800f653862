// The installer's program group by DDE (CREATEPMINFO) against servers in other processes:
// the command strings and their order, the acknowledgement rule, starting the server when
// nobody answers, a second server, a server that refuses or vanishes, and the real program
// manager writing desktop entries.
#include "platform/kernel/GlobalMemory.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Module.h"
#include "platform/user/User.h"
#include "setup/Setup.h"
#include "setup/SetupInf.h"
#include "setup/SetupPM.h"
#include "tests/dde/DdeTestSupport.h"
#include "tools/progman/ProgramGroups.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

using namespace ddetest;
namespace fs = std::filesystem;

constexpr const char* kInf = "[Application]\r\n"
                             "AppName=Peltrano\r\n"
                             "DefPMGroup=%GROUPFILE%,%GROUPNAME%\r\n"
                             "[Dirs]\r\n"
                             "1=.\r\n"
                             "2=DOCS\r\n"
                             "[Files]\r\n"
                             "Program,APP.EXE,1,1,N\r\n"
                             "Read me,README.TXT,2,1,N\r\n"
                             "[PM Info]\r\n"
                             "APP.EXE,App,,2\r\n"
                             "NOTEPAD.EXE README.TXT,Read me\r\n"
                             "README.TXT,Guide,APP.EXE,1\r\n"
                             "[End]\r\n";

class SetupPMTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(setup::REGISTERDDECLIENT(instance), 0);
        readInf("");
        setup::SZDSTDIR = folders.dir / "APP";
        d = setup::SZDSTDIR + "/";
        fs::create_directories(folders.dir / "path");
        oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", (folders.dir / "path").c_str(), 1);
        blocks = plt::kernel::liveGlobalBlocks();
        windows = plt::user::liveUserObjects(plt::ObjectKind::Window);
    }
    void TearDown() override
    {
        ::setenv("PATH", oldPath.c_str(), 1);
        EXPECT_EQ(plt::kernel::liveGlobalBlocks(), blocks);
        EXPECT_EQ(plt::user::liveUserObjects(plt::ObjectKind::Window), windows);
    }

    void readInf(const std::string& groupFile, const std::string& groupName = "Peltrano Demo")
    {
        std::string text = kInf;
        text.replace(text.find("%GROUPFILE%"), 11, groupFile);
        text.replace(text.find("%GROUPNAME%"), 11, groupName);
        std::string path = folders.dir.write("SETUP.INF", text);
        ASSERT_EQ(setup::SETUPINFOSYS(setup::SI_READINF, 0, &path), 0);
    }

    // Starts a test server that logs to `log`; WinExec returns once it listens.
    void startServer(const std::string& log, const std::string& options = "")
    {
        const std::string command = std::string(DDE_TEST_SERVER) + " " + log + " " + options;
        ASSERT_GE(WinExec(command.c_str(), SW_SHOWNA), 32u);
    }

    // The commands a server's log shows, without the "EXECUTE " in front.
    static std::vector<std::string> commandsIn(const std::vector<std::string>& lines)
    {
        std::vector<std::string> commands;
        for (const std::string& l : lines)
            if (l.rfind("EXECUTE ", 0) == 0)
                commands.push_back(l.substr(8));
        return commands;
    }

    static bool ended(const std::vector<std::string>& lines)
    {
        return hasLine(lines, "END");
    }

    PrivateFolders folders;
    HINSTANCE instance = plt::kernel::programInstance();
    std::string d;
    std::string oldPath;
    std::size_t blocks = 0;
    std::size_t windows = 0;
};

TEST_F(SetupPMTest, SendsTheGroupAndItemsInOrderWithPathsIntoTheDestination)
{
    const std::string log = folders.dir / "server.log";
    startServer(log);
    EXPECT_EQ(setup::CREATEPMINFO(instance), 1);
    const auto lines = awaitLog(log, ended);
    const std::vector<std::string> expected = {
        "[CreateGroup(Peltrano Demo)]", // no group file: no comma
        "[ShowGroup(Peltrano Demo,1)]",
        "[AddItem(" + d + "./APP.EXE,App," + d + "./APP.EXE,2)]",
        "[AddItem(NOTEPAD.EXE " + d + "README.TXT,Read me,,0)]",
        "[AddItem(" + d + "DOCS/README.TXT,Guide," + d + "./APP.EXE,1)]",
    };
    EXPECT_EQ(commandsIn(lines), expected);
    // The conversation was opened once and ended by the installer, whose window is gone.
    EXPECT_EQ(lines.front(), "SHOW 8");
    EXPECT_EQ(lines[1], "INITIATE");
    EXPECT_TRUE(hasLine(lines, "TERMINATE"));
}

TEST_F(SetupPMTest, StartsTheServerWhenNobodyAnswers)
{
    const std::string log = folders.dir / "server.log";
    folders.dir.write("path/progman", "#!/bin/sh\nexec " + std::string(DDE_TEST_SERVER) + " " + log + "\n");
    fs::permissions(folders.dir / "path/progman", fs::perms::owner_all);
    EXPECT_EQ(setup::CREATEPMINFO(instance), 1);
    const auto lines = awaitLog(log, ended);
    EXPECT_EQ(lines.front(), "SHOW 9"); // SW_RESTORE
    // The server started for the install is asked to end after the items.
    const std::vector<std::string> commands = commandsIn(lines);
    ASSERT_EQ(commands.size(), 6u);
    EXPECT_EQ(commands.back(), "[ExitProgman(0)]");
}

TEST_F(SetupPMTest, NoServerAndNoneToStartGivesZero)
{
    EXPECT_EQ(setup::CREATEPMINFO(instance), 0);
}

TEST_F(SetupPMTest, ASecondServerIsTerminatedAtOnceAndTheCommandsGoToTheFirst)
{
    readInf("PELTRANO.GRP");
    const std::string logA = folders.dir / "a.log";
    const std::string logB = folders.dir / "b.log";
    startServer(logA);
    startServer(logB);
    EXPECT_EQ(setup::CREATEPMINFO(instance), 1);
    const auto a = awaitLog(logA, ended);
    const auto b = awaitLog(logB, ended);
    const auto& partner = commandsIn(a).empty() ? b : a;
    const auto& other = commandsIn(a).empty() ? a : b;
    ASSERT_EQ(commandsIn(partner).size(), 5u);
    EXPECT_EQ(commandsIn(partner)[0], "[CreateGroup(Peltrano Demo,PELTRANO.GRP)]");
    EXPECT_EQ(other, (std::vector<std::string>{"SHOW 8", "INITIATE", "TERMINATE", "END"}));
}

TEST_F(SetupPMTest, AServerThatAnswersTwiceStaysThePartner)
{
    const std::string log = folders.dir / "server.log";
    startServer(log, "twice");
    EXPECT_EQ(setup::CREATEPMINFO(instance), 1);
    const auto lines = awaitLog(log, ended);
    EXPECT_EQ(commandsIn(lines).size(), 5u);
    EXPECT_EQ(lines[2], "EXECUTE [CreateGroup(Peltrano Demo)]"); // no termination before
}

TEST_F(SetupPMTest, ARefusedCommandStopsTheOnesAfterIt)
{
    struct Case {
        const char* refused;
        std::size_t sent; // commands the server saw
    };
    for (const Case c : {Case{"ShowGroup", 2}, Case{"NOTEPAD", 4}}) {
        const std::string log = folders.dir / (std::string(c.refused) + ".log");
        startServer(log, std::string("refuse=") + c.refused);
        EXPECT_EQ(setup::CREATEPMINFO(instance), 0) << c.refused;
        EXPECT_EQ(commandsIn(awaitLog(log, ended)).size(), c.sent) << c.refused;
    }
}

TEST_F(SetupPMTest, AServerThatVanishesMidConversationGivesZero)
{
    const std::string log = folders.dir / "server.log";
    startServer(log, "die=AddItem");
    EXPECT_EQ(setup::CREATEPMINFO(instance), 0);
    EXPECT_EQ(commandsIn(linesOf(log)).size(), 3u);
}

#ifdef PROGMAN_PROGRAM
// Sends one command string through the installer's client window: its answer.
LRESULT executeThroughClient(HINSTANCE instance, const char* commands)
{
    const ATOM a = GlobalAddAtom("PROGMAN");
    const HWND client = CreateWindow("DDEClient", "", 0, 0, 0, 0, 0, 0, 0, instance,
        reinterpret_cast<const void*>(std::uintptr_t(MAKELONG(a, a))));
    GlobalDeleteAtom(a);
    if (!client)
        return -1;
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(std::strlen(commands) + 1));
    std::strcpy(static_cast<char*>(GlobalLock(block)), commands);
    GlobalUnlock(block);
    const LRESULT result = SendMessage(client, WM_DDE_EXECUTE, 0, LPARAM(MAKELONG(0, block)));
    GlobalFree(block);
    DestroyWindow(client);
    return result;
}

// The value of a desktop entry's key, its string escapes undone.
std::string valueOf(const std::string& entry, const std::string& key)
{
    const std::size_t at = entry.find("\n" + key + "=");
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + key.size() + 2;
    const std::string raw = entry.substr(start, entry.find('\n', start) - start);
    std::string value;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            value += raw[i];
            continue;
        }
        const char e = raw[++i];
        value += e == 's' ? ' ' : e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
    }
    return value;
}

// The program and arguments a desktop runs for an Exec value: words at blanks, a quoted word
// with its backslash escapes undone, and "%%" as "%".
std::vector<std::string> execArguments(const std::string& exec)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (c == ' ') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else if (c == '"') {
            inWord = true;
            for (++i; i < exec.size() && exec[i] != '"'; ++i)
                word += exec[i] == '\\' && i + 1 < exec.size() ? exec[++i] : exec[i];
        } else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
            inWord = true;
            word += exec[++i];
        } else {
            inWord = true;
            word += c;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

bool desktopFileValidate(const fs::path& file)
{
    return std::system(("desktop-file-validate '" + file.string() + "'").c_str()) == 0;
}

TEST_F(SetupPMTest, AnyDestinationGivesValidEntriesThatRunTheInstalledFiles)
{
    fs::create_symlink(PROGMAN_PROGRAM, folders.dir / "path/progman");
    const std::string group = "Démo, (new) [1] \"q\"";
    readInf("", group);
    const bool validate = std::system("command -v desktop-file-validate > /dev/null 2>&1") == 0;
    for (const char* name : {"a,b", "p (x)", "br [y] ]", "q\"uote\"", " two  blanks ", "Ünïcødé, ü"}) {
        SCOPED_TRACE(name);
        setup::SZDSTDIR = (folders.dir.path() / name / "APP").string();
        d = setup::SZDSTDIR + "/";
        fs::create_directories(d + "DOCS");
        folders.dir.write(fs::relative(d + "APP.EXE", folders.dir.path()).string(), "#!/bin/sh\n");
        fs::permissions(d + "APP.EXE", fs::perms::owner_all);
        folders.dir.write(fs::relative(d + "DOCS/README.TXT", folders.dir.path()).string(), "text");

        ASSERT_EQ(setup::CREATEPMINFO(instance), 1);
        const progman::ProgramGroups groups(*progman::XdgFolders::fromEnvironment());
        EXPECT_EQ(groups.groups(), std::vector<std::string>{group});
        EXPECT_EQ(groups.items(group), (std::vector<std::string>{"App", "Guide", "Read me"}));
        const std::pair<const char*, std::vector<std::string>> items[] = {
            {"App", {d + "./APP.EXE"}},
            {"Read me", {"NOTEPAD.EXE", d + "README.TXT"}}, // the document is one argument
            {"Guide", {d + "DOCS/README.TXT"}},
        };
        for (const auto& [title, exec] : items) {
            const fs::path file = groups.itemFile(group, title);
            const std::string entry = folders.dir.read(fs::relative(file, folders.dir.path()).string());
            EXPECT_EQ(execArguments(valueOf(entry, "Exec")), exec) << entry;
            EXPECT_TRUE(!validate || desktopFileValidate(file)) << entry;
        }
        EXPECT_TRUE(!validate || desktopFileValidate(groups.directoryFile(group)));
    }
}

// The program manager's window, 0 once it has gone, or as it is after five seconds.
HWND awaitProgmanGone()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    HWND found = FindWindow("PROGMAN", nullptr);
    while (found != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        found = FindWindow("PROGMAN", nullptr);
    }
    return found;
}

TEST_F(SetupPMTest, TheProgramManagerIsStartedKeepsTheGroupAsValidDesktopEntriesAndEndsWithTheInstall)
{
    fs::create_symlink(PROGMAN_PROGRAM, folders.dir / "path/progman");
    EXPECT_EQ(setup::CREATEPMINFO(instance), 1);
    EXPECT_EQ(awaitProgmanGone(), 0) << "the server started for the install ends with it";

    const progman::ProgramGroups groups(*progman::XdgFolders::fromEnvironment());
    EXPECT_EQ(groups.groups(), std::vector<std::string>{"Peltrano Demo"});
    EXPECT_EQ(groups.items("peltrano demo"), (std::vector<std::string>{"App", "Guide", "Read me"}) );
    std::vector<fs::path> files{groups.directoryFile("Peltrano Demo")};
    for (const char* title : {"App", "Read me", "Guide"})
        files.push_back(groups.itemFile("Peltrano Demo", title));
    for (const fs::path& f : files)
        ASSERT_TRUE(fs::exists(f)) << f;
    const std::string readMe = folders.dir.read(fs::relative(files[2], folders.dir.path()).string());
    EXPECT_NE(readMe.find("Exec=NOTEPAD.EXE " + d + "README.TXT\n"), std::string::npos) << readMe;
    EXPECT_TRUE(fs::exists(groups.menuFile("Peltrano Demo")));
    if (std::system("command -v desktop-file-validate > /dev/null 2>&1") == 0) {
        for (const fs::path& f : files)
            EXPECT_TRUE(desktopFileValidate(f)) << f;
    }
}

TEST_F(SetupPMTest, AProgramManagerThatWasRunningStaysAndIsEnabledAgain)
{
    ASSERT_GE(WinExec(PROGMAN_PROGRAM, SW_SHOWNA), 32u);
    // However the test ends, the server it started does not stay.
    struct EndsTheServer {
        HINSTANCE instance;
        ~EndsTheServer()
        {
            if (FindWindow("PROGMAN", nullptr))
                executeThroughClient(instance, "[ExitProgman(0)]");
        }
    } endsTheServer{instance};
    EXPECT_EQ(setup::CREATEPMINFO(instance), 1);

    // The server's main window, found in its process, is still there and enabled again.
    const HWND progman = FindWindow("PROGMAN", nullptr);
    ASSERT_NE(progman, 0);
    EXPECT_TRUE(IsWindowEnabled(progman));

    // Conversations that ended leave the server room for new ones, however many there were.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(executeThroughClient(instance, "[ShowGroup(Peltrano Demo,1)]"), 1) << i;

    // Unknown commands are refused; ExitProgman ends the server.
    EXPECT_EQ(executeThroughClient(instance, "[NoSuchCommand()]"), 0);
    EXPECT_EQ(executeThroughClient(instance, "[ExitProgman(0)]"), 1);
    EXPECT_EQ(awaitProgmanGone(), 0);
}
#endif

} // namespace
