// DDE between programs on the platform: global atoms shared by processes, WinExec, the
// frames of the transport and what a peer's garbage or disappearance does.
#include "platform/kernel/GlobalMemory.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/PrivateRuntimeDir.h"
#include "platform/user/DdeFrame.h"
#include "platform/user/DdeLink.h"
#include "platform/user/User.h"
#include "tests/dde/DdeTestSupport.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using namespace ddetest;
namespace fs = std::filesystem;

class DdeTest : public ::testing::Test {
protected:
    PrivateFolders folders;
    std::string log = folders.dir / "server.log";

    // A peer of this user: a raw socket connected to this program's endpoint; -1 when the
    // connection fails.
    int connectRawPeer() const
    {
        const fs::path socketPath = folders.dir.path() / "run" / "peltrano" / (std::to_string(::getpid()) + ".sock");
        const int peer = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socketPath.c_str());
        if (::connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(peer);
            return -1;
        }
        return peer;
    }
};

TEST_F(DdeTest, AtomsCountReferencesAndIgnoreCase)
{
    const ATOM a = GlobalAddAtom("Program Group");
    ASSERT_GE(a, 0xC000);
    EXPECT_EQ(GlobalAddAtom("PROGRAM group"), a);
    EXPECT_EQ(GlobalFindAtom("program GROUP"), a);
    char name[64];
    EXPECT_EQ(GlobalGetAtomName(a, name, sizeof name), 13u);
    EXPECT_STREQ(name, "Program Group"); // the spelling first added
    EXPECT_EQ(GlobalGetAtomName(a, name, 5), 4u);
    EXPECT_STREQ(name, "Prog");
    EXPECT_EQ(GlobalDeleteAtom(a), 0);
    EXPECT_EQ(GlobalFindAtom("Program Group"), a); // one reference left
    EXPECT_EQ(GlobalDeleteAtom(a), 0);
    EXPECT_EQ(GlobalFindAtom("Program Group"), 0);
    EXPECT_EQ(GlobalDeleteAtom(a), a);
    EXPECT_EQ(GlobalGetAtomName(a, name, sizeof name), 0u);

    // Integer atoms are not stored; names too long or empty have no atom.
    EXPECT_EQ(GlobalAddAtom("#1234"), 1234);
    EXPECT_EQ(GlobalAddAtom(MAKEINTATOM(77)), 77);
    EXPECT_EQ(GlobalGetAtomName(1234, name, sizeof name), 5u);
    EXPECT_STREQ(name, "#1234");
    EXPECT_EQ(GlobalAddAtom(""), 0);
    EXPECT_EQ(GlobalAddAtom(std::string(256, 'x').c_str()), 0);
    EXPECT_NE(GlobalAddAtom(std::string(255, 'x').c_str()), 0);
}

TEST_F(DdeTest, AnAtomNamesTheSameStringInAnotherProgram)
{
    const ATOM a = GlobalAddAtom("Shared between programs");
    ASSERT_NE(a, 0);
    const std::string command = std::string(DDE_TEST_SERVER) + " " + log + " exit atom=" + std::to_string(a);
    ASSERT_GE(WinExec(command.c_str(), SW_SHOWNA), 32u);
    const auto lines = awaitLog(log, [](const auto& l) { return l.size() >= 2; });
    EXPECT_TRUE(hasLine(lines, "ATOM Shared between programs"));
    GlobalDeleteAtom(a);
}

TEST_F(DdeTest, WinExecFindsProgramsAndReportsThePlatformsErrors)
{
    const fs::path bin = folders.dir / "bin";
    fs::create_directories(bin);
    fs::create_symlink(DDE_TEST_SERVER, bin / "testserver");
    folders.dir.write("bin/notes.txt", "text");
    folders.dir.write("bin/noformat", "\x7f" "ELF?");
    fs::permissions(bin / "noformat", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", bin.c_str(), 1);

    struct Case {
        std::string command;
        UINT result; // 32: success
    };
    const Case cases[] = {
        {"TESTSERVER.EXE " + log + " exit", 32}, // found in PATH, in any case, without ".EXE"
        {"missing-program", 2},
        {folders.dir / "nowhere/program", 3},
        {(bin / "notes.txt").string(), 5},
        {(bin / "noformat").string(), 11},
        {"", 2},
    };
    for (const Case& c : cases) {
        const UINT r = WinExec(c.command.c_str(), SW_SHOWMINIMIZED);
        if (c.result == 32)
            EXPECT_GE(r, 32u) << c.command;
        else
            EXPECT_EQ(r, c.result) << c.command;
    }
    ::setenv("PATH", oldPath.c_str(), 1);
    // WinExec returned once the program had started: its show command is logged already.
    EXPECT_TRUE(hasLine(linesOf(log), "SHOW 2"));
}

TEST_F(DdeTest, ARuntimeDirectoryOthersCouldUseIsRefused)
{
    ASSERT_TRUE(plt::kernel::privateRuntimeDirectory());
    const fs::path shared = folders.dir.path() / "run" / "peltrano";
    ::chmod(shared.c_str(), 0755);
    EXPECT_FALSE(plt::kernel::privateRuntimeDirectory());
    ::chmod(shared.c_str(), 0700);
    EXPECT_TRUE(plt::kernel::privateRuntimeDirectory());
}

TEST(DdeFrameTest, FramesTravelWholeAndGarbageIsRefused)
{
    using namespace plt::user;
    Frame f;
    f.type = FrameType::Post;
    f.sequence = 7;
    f.target = 0xB001;
    f.wParam = 0xB002;
    f.message = WM_DDE_EXECUTE;
    f.lParam = LPARAM(MAKELONG(0, 0x9001));
    f.data = std::string("[ShowGroup(x,1)]\0", 17);
    const std::vector<std::byte> bytes = encodeFrame(f);
    const std::optional<Frame> back = decodeFrame(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sequence, 7u);
    EXPECT_EQ(back->target, 0xB001);
    EXPECT_EQ(back->wParam, 0xB002);
    EXPECT_EQ(back->message, WM_DDE_EXECUTE);
    EXPECT_EQ(back->lParam, f.lParam);
    EXPECT_EQ(back->data, f.data);

    const auto broken = [&](std::size_t at, std::byte value) {
        std::vector<std::byte> b = bytes;
        b[at] = value;
        return b;
    };
    const std::vector<std::vector<std::byte>> garbage = {
        {},
        std::vector<std::byte>(bytes.begin(), bytes.begin() + 27),   // header cut
        std::vector<std::byte>(bytes.begin(), bytes.end() - 1),      // data shorter than announced
        broken(0, std::byte{'X'}),                                   // magic
        broken(4, std::byte{9}),                                     // type
        broken(5, std::byte{1}),                                     // type's zero bytes
        broken(18, std::byte{1}),                                    // message's zero bytes
        broken(27, std::byte{0x7F}),                                 // length far beyond the data
    };
    for (std::size_t i = 0; i < garbage.size(); ++i)
        EXPECT_FALSE(decodeFrame(garbage[i])) << i;
    std::vector<std::byte> oversized = encodeFrame(Frame{FrameType::Post, 0, 0, 0, 0, 0, std::string(kMaxFrameData + 1, 'x')});
    EXPECT_FALSE(decodeFrame(oversized));

    // A Find's names, and a Find whose flags promise what its data lacks.
    const Frame find = findFrame(FindRequest{std::string("PROGMAN"), std::nullopt});
    const std::optional<FindRequest> request = findRequestOf(find);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->className, "PROGMAN");
    EXPECT_FALSE(request->title);
    Frame noNul = find;
    noNul.data = "PROGMAN";
    EXPECT_FALSE(findRequestOf(noNul));
}

// A window that records the DDE messages it gets.
struct Received {
    UINT message = 0;
    HWND from = 0;
    LPARAM lParam = 0;
};
std::vector<Received> received;

LRESULT RecordingWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_DDE_FIRST && message <= WM_DDE_LAST) {
        received.push_back(Received{message, HWND(wParam), lParam});
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// A window that records what reaches it (received, cleared here).
HWND makeRecordingWindow()
{
    received.clear();
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingWndProc;
    wc.lpszClassName = "Recording";
    RegisterClass(&wc);
    return CreateWindow("Recording", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
}

void pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    MSG msg;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST_F(DdeTest, GarbageFromAPeerIsDroppedAndItsEndTerminatesTheConversation)
{
    const HWND hwnd = makeRecordingWindow();
    ASSERT_TRUE(hwnd);
    const ATOM service = GlobalAddAtom("PROGMAN"); // joins
    const std::size_t blocks = plt::kernel::liveGlobalBlocks();

    const int peer = connectRawPeer();
    ASSERT_GE(peer, 0);

    const auto sendBytes = [&](const std::vector<std::byte>& b) { ::send(peer, b.data(), b.size(), 0); };
    sendBytes(std::vector<std::byte>(5, std::byte{0xFF}));
    sendBytes(std::vector<std::byte>(100000, std::byte{0x41})); // longer than any frame
    using plt::user::Frame;
    using plt::user::FrameType;
    // Messages that may not cross, windows that are not there: dropped.
    sendBytes(encodeFrame(Frame{FrameType::Post, 0, hwnd, 0x0B07, WM_USER, 0, {}}));
    sendBytes(encodeFrame(Frame{FrameType::Post, 0, 0x0B0F, 0x0B07, WM_DDE_TERMINATE, 0, {}}));
    // Commands for this program's window: they arrive in a block of this program.
    sendBytes(encodeFrame(Frame{FrameType::Post, 0, hwnd, 0x0B07, WM_DDE_EXECUTE, LPARAM(MAKELONG(0, 0x9ABC)),
        std::string("[Reload()]\0", 11)}));

    pumpUntil([] { return !received.empty(); });
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, WM_DDE_EXECUTE);
    const HWND standIn = received[0].from;
    EXPECT_TRUE(IsWindow(standIn));
    const HGLOBAL commands = HIWORD(DWORD(received[0].lParam));
    ASSERT_NE(commands, 0x9ABC);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(commands)), "[Reload()]");
    GlobalUnlock(commands);
    EXPECT_EQ(plt::user::liveUserObjects(plt::ObjectKind::Window), 1u); // stand-ins not counted

    // The peer goes away mid-conversation: the window hears WM_DDE_TERMINATE from it, and
    // the stand-in is no window any more.
    received.clear();
    ::close(peer);
    pumpUntil([] { return !received.empty(); });
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, WM_DDE_TERMINATE);
    EXPECT_EQ(received[0].from, standIn);
    EXPECT_FALSE(IsWindow(standIn));
    EXPECT_FALSE(PostMessage(standIn, WM_DDE_ACK, hwnd, 0L));

    // The unacknowledged commands' block is the receiver's, as the protocol has it.
    EXPECT_EQ(GlobalFree(commands), 0);
    EXPECT_EQ(plt::kernel::liveGlobalBlocks(), blocks);
    GlobalDeleteAtom(service);
    DestroyWindow(hwnd);
}

// A peer of this user that floods a window with messages from windows it never names again,
// and commands it never sees acknowledged, holds no more than its bound here: the window
// table keeps room for other programs' conversations.
TEST_F(DdeTest, APeerCannotFillTheWindowTable)
{
    const HWND hwnd = makeRecordingWindow();
    ASSERT_TRUE(hwnd);
    const ATOM service = GlobalAddAtom("PROGMAN"); // joins
    const std::size_t blocks = plt::kernel::liveGlobalBlocks();

    const int peer = connectRawPeer();
    ASSERT_GE(peer, 0);
    using plt::user::Frame;
    using plt::user::FrameType;
    const auto sendFrame = [&](const Frame& f) {
        const std::vector<std::byte> b = encodeFrame(f);
        ASSERT_EQ(::send(peer, b.data(), b.size(), 0), ssize_t(b.size()));
    };
    // What this program sends the peer (answers, refusals), read so that it never waits.
    std::vector<Frame> answers;
    const auto readAnswers = [&] {
        std::vector<std::byte> buffer(plt::user::kMaxFrameBytes);
        for (ssize_t n; (n = ::recv(peer, buffer.data(), buffer.size(), MSG_DONTWAIT)) > 0;)
            if (std::optional<Frame> f = plt::user::decodeFrame(std::span(buffer.data(), std::size_t(n))))
                answers.push_back(*f);
    };
    const auto settle = [&] {
        pumpUntil([] { return false; }, std::chrono::milliseconds(100));
        readAnswers();
    };

    // Initiations nobody here takes up leave no stand-in behind.
    for (WORD i = 1; i <= 300; ++i) {
        sendFrame(Frame{FrameType::Send, i, 0, WPARAM(0x0100 + i), WM_DDE_INITIATE, 0, {}});
        if (i % 50 == 0)
            settle();
    }
    settle();
    EXPECT_EQ(std::count_if(received.begin(), received.end(), [](const Received& r) { return r.message == WM_DDE_INITIATE; }), 300);
    EXPECT_EQ(plt::user::remoteWindowCount(), 0u);

    // Messages from 5000 windows: the first 64 reach the window, the rest are dropped.
    received.clear();
    for (unsigned i = 1; i <= 5000; ++i) {
        sendFrame(Frame{FrameType::Post, 0, hwnd, WPARAM(0x1000 + i), WM_DDE_ACK, 0, {}});
        if (i % 500 == 0)
            settle();
    }
    settle();
    EXPECT_EQ(received.size(), 64u);
    EXPECT_EQ(plt::user::remoteWindowCount(), 64u);

    // Commands never acknowledged: 64 copies are held, the others are refused at once.
    received.clear();
    answers.clear();
    for (unsigned i = 1; i <= 100; ++i)
        sendFrame(Frame{FrameType::Post, 0, hwnd, WPARAM(0x1001), WM_DDE_EXECUTE, LPARAM(MAKELONG(0, 0x9000 + i)),
            std::string("[Reload()]\0", 11)});
    settle();
    EXPECT_EQ(received.size(), 64u);
    std::vector<HGLOBAL> held;
    for (const Received& r : received)
        held.push_back(HIWORD(DWORD(r.lParam)));
    EXPECT_EQ(plt::kernel::liveGlobalBlocks(), blocks + 64);
    EXPECT_EQ(std::count_if(answers.begin(), answers.end(), [](const Frame& f) {
        return f.message == WM_DDE_ACK && LOWORD(DWORD(f.lParam)) == 0;
    }), 36);

    // Another program still gets a conversation with the window.
    received.clear();
    ASSERT_GE(WinExec((std::string(DDE_TEST_SERVER) + " " + log).c_str(), SW_SHOWNA), 32u);
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, hwnd, LPARAM(MAKELONG(service, service)));
    const auto acknowledgement = [] {
        return std::find_if(received.begin(), received.end(), [](const Received& r) { return r.message == WM_DDE_ACK; });
    };
    pumpUntil([&] { return acknowledgement() != received.end(); });
    ASSERT_NE(acknowledgement(), received.end()) << "the server's answer found no room";
    const HWND server = acknowledgement()->from;
    EXPECT_TRUE(plt::user::isRemoteWindow(server));
    EXPECT_TRUE(PostMessage(server, WM_DDE_TERMINATE, hwnd, 0L));
    awaitLog(log, [](const auto& lines) { return hasLine(lines, "END"); });

    // The held commands are the window's to free, as the protocol has it.
    received.clear();
    ::close(peer);
    pumpUntil([] { return plt::user::remoteWindowCount() == 0; });
    EXPECT_EQ(plt::user::remoteWindowCount(), 0u);
    for (HGLOBAL h : held)
        EXPECT_EQ(GlobalFree(h), 0);
    EXPECT_EQ(plt::kernel::liveGlobalBlocks(), blocks);
    GlobalDeleteAtom(service);
    DestroyWindow(hwnd);
}

} // namespace
