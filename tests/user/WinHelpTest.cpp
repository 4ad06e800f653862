// WinHelp: which help document a help file names, and the viewer processes it starts, brings
// to the front and ends. A stand-in viewer (FakeHelpViewer.cpp) records what it was given;
// the real viewer program, when it is built, is started the same way once.
#include "platform/user/HelpDocument.h"
#include "platform/user/HelpViewers.h"
#include "platform/user/User.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;
using plt::user::helpDocumentFor;
using plt::user::helpViewers;

// Waits until `condition` holds; the deadline only keeps a broken build from hanging, it
// measures nothing.
template <class Condition>
bool eventually(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The state letter (R, S, Z, ...) of `pid` while it is a child of this process, running or
// ended and not reaped; nullopt once it is reaped (it is then no process, or another's).
std::optional<char> childState(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t name = stat.rfind(')'); // the command name may hold spaces and parentheses
    if (name == std::string::npos)
        return std::nullopt;
    std::istringstream rest(stat.substr(name + 1));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    return parent == ::getpid() ? std::optional<char>(state) : std::nullopt;
}

bool isRunningChild(pid_t pid)
{
    const std::optional<char> state = childState(pid);
    return state && *state != 'Z';
}

bool isReaped(pid_t pid)
{
    return !childState(pid);
}

std::vector<pid_t> zombieChildren()
{
    std::vector<pid_t> zombies;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = std::stoi(name);
        if (childState(pid) == 'Z')
            zombies.push_back(pid);
    }
    return zombies;
}

// One line of the stand-in viewer's log.
struct Event {
    std::string kind; // start, fds or raise
    pid_t pid = 0;
    std::vector<std::string> fields;
};

std::vector<Event> readLog(const fs::path& log)
{
    std::vector<Event> events;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        Event event;
        std::string pid;
        std::getline(fields, event.kind, '\t');
        std::getline(fields, pid, '\t');
        event.pid = std::stoi(pid);
        for (std::string field; std::getline(fields, field, '\t');)
            event.fields.push_back(field);
        events.push_back(std::move(event));
    }
    return events;
}

std::vector<Event> eventsOf(const std::vector<Event>& events, const std::string& kind)
{
    std::vector<Event> out;
    std::copy_if(events.begin(), events.end(), std::back_inserter(out), [&](const Event& e) { return e.kind == kind; });
    return out;
}

std::string withBackslashes(std::string name)
{
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

TEST(UserHelpDocument, NamesTheHtmlDocumentBesideTheHelpFile)
{
    TempDir dir;
    dir.write("PELTRANO.html", "demo");
    dir.write("peltrdl.html", "effects");
    dir.write("Help/ZuZoDa.html", "third");
    const testsupport::CurrentDirectoryGuard keep;
    fs::current_path(dir.path());

    struct Case {
        std::string helpFile;
        fs::path document;
    };
    const Case cases[] = {
        {dir / "PELTRANO.HLP", dir.path() / "PELTRANO.html"},
        {withBackslashes(dir / "peltrano.hlp"), dir.path() / "PELTRANO.html"},
        {dir / "PELTRDL.HLP", dir.path() / "peltrdl.html"},
        {dir / "HELP/ZUZODA.HLP", dir.path() / "Help/ZuZoDa.html"},
        {"PELTRANO.HLP", dir.path() / "PELTRANO.html"}, // relative: from the current directory
        {"help\\zuzoda.hlp", dir.path() / "Help/ZuZoDa.html"},
        {dir / "PELTRANO", dir.path() / "PELTRANO.html"}, // no extension
        // Missing: where the document would be, the directory as found and the name as written.
        {dir / "MISSING.HLP", dir.path() / "MISSING.html"},
        {withBackslashes(dir / "HELP/Gone.Hlp"), dir.path() / "Help/Gone.html"},
        {dir / "NoDir/X.HLP", dir.path() / "NoDir/X.html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(helpDocumentFor(c.helpFile), std::optional<fs::path>(c.document)) << c.helpFile;
    for (const std::string& bad : std::vector<std::string>{"", "/", dir / "Help/", dir / ".."})
        EXPECT_EQ(helpDocumentFor(bad), std::nullopt) << bad;
}

class UserWinHelp : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_.write("PELTRANO.html", "<html><head><title>Demo</title></head><body>Demo</body></html>");
        dir_.write("PELTRDL.html", "<html><head><title>Effects</title></head><body>Effects</body></html>");
        dir_.write("STUBBORN.html", "<html><body>A viewer that ignores SIGTERM</body></html>");
        plt::user::setHelpViewerPath(FAKE_HELP_VIEWER);
    }

    void TearDown() override
    {
        for (const char* name : {"PELTRANO.HLP", "PELTRDL.HLP", "STUBBORN.HLP", "MISSING.HLP"})
            EXPECT_EQ(WinHelp(0, help(name).c_str(), HELP_QUIT, 0), TRUE);
        plt::user::setHelpViewerPath({});
        EXPECT_EQ(helpViewers().running(), 0u);
        EXPECT_EQ(zombieChildren(), std::vector<pid_t>{});
    }

    std::string help(const char* name) const { return dir_ / name; }
    std::vector<Event> log() const { return readLog(dir_.path() / "viewer.log"); }
    // The starts logged, once there are `count` of them.
    std::vector<Event> startsOnceThereAre(std::size_t count) const
    {
        EXPECT_TRUE(eventually([&] { return eventsOf(log(), "start").size() >= count; }));
        return eventsOf(log(), "start");
    }

    TempDir dir_;
};

TEST_F(UserWinHelp, ShowsEachDocumentInOneViewerAndBringsItToTheFrontWhenAskedAgain)
{
    ASSERT_EQ(WinHelp(0, help("PELTRANO.HLP").c_str(), HELP_INDEX, 0), TRUE);
    const std::vector<Event> first = startsOnceThereAre(1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].fields, std::vector<std::string>{(dir_.path() / "PELTRANO.html").string()});
    const pid_t demo = first[0].pid;
    EXPECT_EQ(helpViewers().viewerOf(dir_.path() / "PELTRANO.html"), demo);

    // The same document, however it is asked for, is the viewer already running.
    EXPECT_EQ(WinHelp(0, withBackslashes(dir_ / "peltrano.hlp").c_str(), HELP_INDEX, 0), TRUE);
    EXPECT_EQ(WinHelp(0, help("PELTRANO.HLP").c_str(), HELP_CONTEXT, 42), TRUE);
    EXPECT_EQ(WinHelp(0, help("PELTRANO.HLP").c_str(), HELP_KEY, 0), TRUE);
    // Signals sent close together may arrive as one: one request to come to the front.
    EXPECT_TRUE(eventually([&] { return !eventsOf(log(), "raise").empty(); }));
    for (const Event& raise : eventsOf(log(), "raise"))
        EXPECT_EQ(raise.pid, demo);
    EXPECT_TRUE(isRunningChild(demo)) << "SIGUSR1 must not end the viewer";

    // Another document has a viewer of its own; the requests above started none.
    ASSERT_EQ(WinHelp(0, help("PELTRDL.HLP").c_str(), HELP_CONTENTS, 0), TRUE);
    const std::vector<Event> starts = startsOnceThereAre(2);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NE(starts[1].pid, demo);
    EXPECT_EQ(starts[1].fields, std::vector<std::string>{(dir_.path() / "PELTRDL.html").string()});
    EXPECT_EQ(helpViewers().running(), 2u);
}

TEST_F(UserWinHelp, HelpQuitEndsAndReapsOnlyThatDocumentsViewer)
{
    ASSERT_EQ(WinHelp(0, help("PELTRANO.HLP").c_str(), HELP_INDEX, 0), TRUE);
    ASSERT_EQ(WinHelp(0, help("PELTRDL.HLP").c_str(), HELP_INDEX, 0), TRUE);
    const std::vector<Event> starts = startsOnceThereAre(2);
    ASSERT_EQ(starts.size(), 2u);
    const pid_t demo = starts[0].fields[0].ends_with("PELTRANO.html") ? starts[0].pid : starts[1].pid;
    const pid_t effects = demo == starts[0].pid ? starts[1].pid : starts[0].pid;

    EXPECT_EQ(WinHelp(0, help("ZUZODA.HLP").c_str(), HELP_QUIT, 0), TRUE) << "nothing to end";
    EXPECT_EQ(WinHelp(0, withBackslashes(dir_ / "peltrano.HLP").c_str(), HELP_QUIT, 0), TRUE);
    EXPECT_TRUE(isReaped(demo)) << "ended and reaped within the call, no zombie";
    EXPECT_TRUE(isRunningChild(effects));
    EXPECT_EQ(helpViewers().viewerOf(dir_.path() / "PELTRANO.html"), std::nullopt);

    // Asked again, the help opens in a new viewer.
    ASSERT_EQ(WinHelp(0, help("PELTRANO.HLP").c_str(), HELP_INDEX, 0), TRUE);
    const std::vector<Event> again = startsOnceThereAre(3);
    ASSERT_EQ(again.size(), 3u);
    EXPECT_NE(again[2].pid, demo);
    EXPECT_EQ(again[2].fields, std::vector<std::string>{(dir_.path() / "PELTRANO.html").string()});
}

TEST_F(UserWinHelp, ViewerThatIgnoresSigtermIsKilledOnQuit)
{
    ASSERT_EQ(WinHelp(0, help("STUBBORN.HLP").c_str(), HELP_INDEX, 0), TRUE);
    const pid_t stubborn = startsOnceThereAre(1).at(0).pid;
    EXPECT_EQ(WinHelp(0, help("STUBBORN.HLP").c_str(), HELP_QUIT, 0), TRUE);
    EXPECT_TRUE(isReaped(stubborn));
}

TEST_F(UserWinHelp, ViewerTheUserClosedIsReapedByTheNextCallAndOpensAgain)
{
    ASSERT_EQ(WinHelp(0, help("PELTRANO.HLP").c_str(), HELP_INDEX, 0), TRUE);
    const pid_t closed = startsOnceThereAre(1).at(0).pid;
    ASSERT_EQ(::kill(closed, SIGTERM), 0);
    ASSERT_TRUE(eventually([&] { return childState(closed) == 'Z'; }));

    EXPECT_EQ(WinHelp(0, help("PELTRANO.HLP").c_str(), HELP_SETINDEX, 0), TRUE);
    EXPECT_TRUE(isReaped(closed)) << "any call reaps";

    ASSERT_EQ(WinHelp(0, help("PELTRANO.HLP").c_str(), HELP_INDEX, 0), TRUE);
    const std::vector<Event> starts = startsOnceThereAre(2);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NE(starts[1].pid, closed);
    EXPECT_TRUE(eventsOf(log(), "raise").empty()) << "a new viewer, not a signal to the old one";
}

TEST_F(UserWinHelp, MissingDocumentStillStartsTheViewer)
{
    ASSERT_EQ(WinHelp(0, withBackslashes(dir_ / "missing.hlp").c_str(), HELP_INDEX, 0), TRUE);
    const std::vector<Event> starts = startsOnceThereAre(1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].fields, std::vector<std::string>{(dir_.path() / "missing.html").string()});
    EXPECT_EQ(WinHelp(0, help("MISSING.HLP").c_str(), HELP_INDEX, 0), TRUE);
    EXPECT_TRUE(eventually([&] { return eventsOf(log(), "raise").size() == 1; }))
        << "names differing in case are one document";
}

TEST_F(UserWinHelp, ViewerHoldsNoDescriptorOfTheProgram)
{
    const int leaky = ::open(help("PELTRANO.html").c_str(), O_RDONLY); // no O_CLOEXEC
    ASSERT_GE(leaky, 3);
    ASSERT_EQ(WinHelp(0, help("PELTRANO.HLP").c_str(), HELP_INDEX, 0), TRUE);
    ::close(leaky);
    ASSERT_TRUE(eventually([&] { return !eventsOf(log(), "fds").empty(); }));
    const Event held = eventsOf(log(), "fds").at(0);
    for (const std::string& fd : held.fields)
        EXPECT_LT(std::stoi(fd), 3) << "descriptor " << fd << " was inherited";
}

TEST_F(UserWinHelp, FailsForABadHelpFileACommandOrAViewerThatCannotRun)
{
    struct Case {
        const char* what;
        const char* helpFile;
        UINT command;
    };
    const std::string demo = help("PELTRANO.HLP");
    const std::string directory = dir_ / "";
    const Case badCalls[] = {
        {"no help file", nullptr, HELP_INDEX},
        {"empty help file", "", HELP_INDEX},
        {"a resource number", MAKEINTRESOURCE(7), HELP_INDEX},
        {"a directory", directory.c_str(), HELP_INDEX},
        {"unknown command", demo.c_str(), 0x0042},
    };
    for (const Case& c : badCalls)
        EXPECT_EQ(WinHelp(0, c.helpFile, c.command, 0), FALSE) << c.what;

    dir_.write("not-executable", "#!/bin/sh\n");
    ::chmod((dir_ / "not-executable").c_str(), 0644);
    fs::create_directory(dir_.path() / "a-directory");
    for (const char* viewer : {"no-such-viewer", "not-executable", "a-directory"}) {
        plt::user::setHelpViewerPath(dir_.path() / viewer);
        EXPECT_EQ(WinHelp(0, demo.c_str(), HELP_INDEX, 0), FALSE) << viewer;
        EXPECT_EQ(WinHelp(0, demo.c_str(), HELP_QUIT, 0), TRUE) << "nothing to end is no failure";
    }
    EXPECT_EQ(helpViewers().running(), 0u);
    EXPECT_FALSE(fs::exists(dir_.path() / "viewer.log")) << "no viewer ran";
}

TEST_F(UserWinHelp, HelpOnHelpShowsTheViewersOwnPage)
{
    const testsupport::CurrentDirectoryGuard keep;
    fs::current_path(dir_.path()); // the stand-in logs here when it has no document
    ASSERT_EQ(WinHelp(0, nullptr, HELP_HELPONHELP, 0), TRUE);
    const std::vector<Event> starts = startsOnceThereAre(1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(starts[0].fields.empty()) << "no document argument";
    EXPECT_EQ(WinHelp(0, nullptr, HELP_HELPONHELP, 0), TRUE);
    EXPECT_TRUE(eventually([&] { return eventsOf(log(), "raise").size() == 1; }));
    helpViewers().quit({});
    EXPECT_TRUE(isReaped(starts[0].pid));
}

TEST(UserHelpViewers, ViewersOutliveTheirTable)
{
    TempDir dir;
    dir.write("PELTRANO.html", "demo");
    std::optional<pid_t> pid;
    {
        plt::user::HelpViewers viewers;
        viewers.setProgram(FAKE_HELP_VIEWER);
        ASSERT_TRUE(viewers.show(dir.path() / "PELTRANO.html"));
        pid = viewers.viewerOf(dir.path() / "PELTRANO.html");
        ASSERT_TRUE(pid);
        ASSERT_TRUE(eventually([&] { return !readLog(dir.path() / "viewer.log").empty(); }));
    }
    // Still there to answer: it logs the request to come to the front.
    ASSERT_EQ(::kill(*pid, SIGUSR1), 0);
    EXPECT_TRUE(eventually([&] { return !eventsOf(readLog(dir.path() / "viewer.log"), "raise").empty(); }))
        << "help the user still reads stays open";
    ::kill(*pid, SIGKILL);
    ::waitpid(*pid, nullptr, 0);
}

#ifdef HELP_VIEWER_PROGRAM
// The real viewer, offscreen: it stays up on a document and on a missing one, takes a
// request to come to the front without ending, and ends on HELP_QUIT.
TEST_F(UserWinHelp, RealViewerRunsUntilHelpQuit)
{
    plt::user::setHelpViewerPath(HELP_VIEWER_PROGRAM);
    for (const char* name : {"PELTRANO.HLP", "MISSING.HLP"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(WinHelp(0, help(name).c_str(), HELP_INDEX, 0), TRUE);
        const std::optional<pid_t> pid = helpViewers().viewerOf(*helpDocumentFor(help(name)));
        ASSERT_TRUE(pid);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // time to fail at start
        EXPECT_TRUE(isRunningChild(*pid));
        EXPECT_EQ(WinHelp(0, help(name).c_str(), HELP_INDEX, 0), TRUE);
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // time to take SIGUSR1
        EXPECT_TRUE(isRunningChild(*pid)) << "a request to come to the front ended the viewer";
        EXPECT_EQ(WinHelp(0, help(name).c_str(), HELP_QUIT, 0), TRUE);
        EXPECT_TRUE(isReaped(*pid));
    }
}
#endif

} // namespace
