// The queue: order and filters, the quit request, sending and re-entry, nested loops,
// messages to destroyed windows, posting from another thread, and pointers in lParam.
#include "UserTestSupport.h"

#include <chrono>
#include <thread>

using namespace usertest;

namespace {

using Taken = std::vector<std::pair<HWND, UINT>>;

TEST_F(UserTest, PostedMessagesComeOutInOrderThroughWindowAndRangeFilters)
{
    const HWND a = makeWindow("a");
    const HWND b = makeWindow("b");
    drain(); // creation's paints and activations
    PostMessage(a, WM_USER + 1, 0, 0);
    PostMessage(b, WM_USER + 2, 0, 0);
    PostMessage(a, WM_USER + 3, 0, 0);
    PostMessage(b, WM_COMMAND, 7, 0);
    PostMessage(0, WM_USER + 4, 0, 0);

    MSG msg;
    // A window filter skips the other window's messages and keeps them.
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2u);
    // A range filter.
    ASSERT_TRUE(PeekMessage(&msg, 0, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, b);
    // PM_NOREMOVE leaves the message where it was.
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE | PM_NOYIELD));
    EXPECT_EQ(msg.message, WM_USER + 1u);
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1u);
    // Nothing in the range: FALSE, and nothing removed.
    EXPECT_FALSE(PeekMessage(&msg, a, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(drain(), (Taken{{a, WM_USER + 1}, {a, WM_USER + 3}, {0, WM_USER + 4}}));
}

TEST_F(UserTest, QuitIsReportedWhateverTheFilterAndEndsGetMessage)
{
    const HWND a = makeWindow();
    drain();
    PostMessage(a, WM_USER, 0, 0);
    PostQuitMessage(42);
    MSG msg;
    ASSERT_EQ(GetMessage(&msg, a, WM_TIMER, WM_TIMER), FALSE); // the posted message does not pass
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 42);
    ASSERT_EQ(GetMessage(&msg, 0, 0, 0), TRUE); // the quit was taken; the posted message is still there
    EXPECT_EQ(msg.message, WM_USER);
}

TEST_F(UserTest, BadWindowsGetThePlatformsAnswers)
{
    const HWND a = makeWindow();
    DestroyWindow(a);
    MSG msg{};
    const HWND bogus[] = {a, HWND(0x1234), HWND(0xB000), HWND(0xBFFF)};
    for (HWND h : bogus) {
        SCOPED_TRACE(h);
        EXPECT_FALSE(PostMessage(h, WM_USER, 0, 0));
        EXPECT_EQ(SendMessage(h, WM_GETTEXTLENGTH, 0, 0L), 0);
        EXPECT_EQ(GetMessage(&msg, h, 0, 0), -1);
        EXPECT_FALSE(PeekMessage(&msg, h, 0, 0, PM_REMOVE));
        EXPECT_FALSE(IsWindow(h));
        EXPECT_FALSE(DestroyWindow(h));
        EXPECT_FALSE(ShowWindow(h, SW_SHOW));
        EXPECT_EQ(GetDC(h), 0);
        EXPECT_EQ(SetTimer(h, 1, 10, nullptr), 0u);
        RECT r{1, 2, 3, 4};
        const RECT empty{};
        GetClientRect(h, &r);
        EXPECT_TRUE(EqualRect(&r, &empty));
        EXPECT_EQ(GetWindowText(h, nullptr, 0), 0);
        EXPECT_EQ(GetWindowWord(h, 0), 0);
        EXPECT_EQ(DispatchMessage(&msg), 0);
    }
}

TEST_F(UserTest, MessagesForAWindowDestroyedMeanwhileAreDropped)
{
    const HWND a = makeWindow("a");
    const HWND b = makeWindow("b");
    drain();
    PostMessage(a, WM_USER + 1, 0, 0);
    PostMessage(b, WM_USER + 2, 0, 0);
    PostMessage(a, WM_USER + 3, 0, 0);
    DestroyWindow(a);
    EXPECT_EQ(drain(), (Taken{{b, WM_USER + 2}}));
}

// A window procedure that sends itself a chain of messages while handling one.
LRESULT CALLBACK ReentrantProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    seen().push_back({hwnd, message, wParam, lParam});
    if (message == WM_USER && wParam < 3) {
        const LRESULT inner = SendMessage(hwnd, WM_USER, WPARAM(wParam + 1), 0L);
        return inner + 10;
    }
    if (message == WM_USER + 1) {
        DestroyWindow(hwnd); // the procedure destroys its own window mid-send
        return IsWindow(hwnd) ? 1 : 2;
    }
    return message == WM_USER ? 100 : DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(UserTest, SendMessageReentersTheProcedureAndSurvivesItsWindowsDestruction)
{
    WNDCLASS wc;
    wc.lpfnWndProc = ReentrantProc;
    wc.lpszClassName = "Reentrant";
    ASSERT_NE(RegisterClass(&wc), 0);
    const HWND w = CreateWindow("Reentrant", "", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, 0, nullptr);
    seen().clear();
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0L), 130); // 100 at depth 3, +10 per level
    std::vector<WPARAM> depths;
    for (const Seen& s : seen())
        if (s.message == WM_USER)
            depths.push_back(s.wParam);
    EXPECT_EQ(depths, (std::vector<WPARAM>{0, 1, 2, 3}));
    EXPECT_EQ(SendMessage(w, WM_USER + 1, 0, 0L), 2);
    EXPECT_FALSE(IsWindow(w));
}

// A procedure that, on WM_USER, runs its own loop until WM_USER + 1 arrives (as a
// transition waits for its timer message), dispatching what comes meanwhile.
LRESULT CALLBACK NestedLoopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    seen().push_back({hwnd, message, wParam, lParam});
    if (message == WM_USER) {
        PostMessage(hwnd, WM_USER + 2, 0, 0);
        PostMessage(hwnd, WM_USER + 1, 0, 0);
        MSG msg;
        while (GetMessage(&msg, hwnd, 0, 0)) {
            if (msg.message == WM_USER + 1)
                return 1;
            DispatchMessage(&msg);
        }
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(UserTest, NestedLoopsTakeTheirMessagesAndLeaveTheRestToTheOuterLoop)
{
    WNDCLASS wc;
    wc.lpfnWndProc = NestedLoopProc;
    wc.lpszClassName = "Nested";
    ASSERT_NE(RegisterClass(&wc), 0);
    const HWND n = CreateWindow("Nested", "", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, 0, nullptr);
    const HWND other = makeWindow();
    drain();
    seen().clear();
    PostMessage(n, WM_USER, 0, 0);
    PostMessage(other, WM_USER + 5, 0, 0);
    const Taken outer = drain();
    // The inner loop was filtered to its window: the other window's message waited for the
    // outer loop; the inner loop's own messages never reached it.
    EXPECT_EQ(outer, (Taken{{n, WM_USER}, {other, WM_USER + 5}}));
    EXPECT_EQ(messagesOf(n), (std::vector<UINT>{WM_USER, WM_USER + 2}));
}

TEST_F(UserTest, APostFromAnotherThreadWakesAWaitingGetMessage)
{
    const HWND a = makeWindow();
    drain();
    std::thread poster([a] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        PostMessage(a, WM_USER + 9, 1, 2);
    });
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    poster.join();
    EXPECT_EQ(msg.hwnd, a);
    EXPECT_EQ(msg.message, WM_USER + 9u);
    EXPECT_EQ(msg.lParam, 2);
}

TEST_F(UserTest, TranslateMessageMakesCharactersOfKeys)
{
    const HWND a = makeWindow();
    drain();
    PostMessage(a, WM_KEYDOWN, 'Q', 1L);                           // no character given: from the key
    PostMessage(a, WM_KEYDOWN, 'Q', LPARAM(1 | ('Q' << 16)));      // the character the backend saw
    PostMessage(a, WM_KEYDOWN, VK_SHIFT, 1L);                      // no character at all
    seen().clear();
    drain();
    std::vector<WPARAM> chars;
    for (const Seen& s : seen())
        if (s.message == WM_CHAR)
            chars.push_back(s.wParam);
    EXPECT_EQ(chars, (std::vector<WPARAM>{'q', 'Q'}));

    // The character belongs to the key's stroke: it has the key's time, not the translation's.
    PostMessage(a, WM_KEYDOWN, VK_ESCAPE, 1L);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    MSG key, character;
    ASSERT_TRUE(PeekMessage(&key, a, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_TRUE(TranslateMessage(&key));
    ASSERT_TRUE(PeekMessage(&character, a, WM_CHAR, WM_CHAR, PM_REMOVE));
    EXPECT_EQ(character.wParam, WPARAM(VK_ESCAPE));
    EXPECT_EQ(character.time, key.time);
}

LRESULT CALLBACK CreateProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    seen().push_back({hwnd, message, wParam, lParam});
    if (message == WM_NCCREATE || message == WM_CREATE) {
        const CREATESTRUCT* cs = LParamPointer<CREATESTRUCT>(lParam);
        const char* mode = cs ? static_cast<const char*>(cs->lpCreateParams) : nullptr;
        if (!mode)
            return message == WM_NCCREATE ? FALSE : -1;
        if (message == WM_NCCREATE && std::string(mode) == "fail-nc")
            return FALSE;
        if (message == WM_CREATE && std::string(mode) == "fail-create")
            return -1;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(UserTest, CreationSeesItsParameterAndCanBeRefused)
{
    WNDCLASS wc;
    wc.lpfnWndProc = CreateProc;
    wc.lpszClassName = "Creator";
    ASSERT_NE(RegisterClass(&wc), 0);
    const HWND ok = CreateWindow("Creator", "t", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, 0, "ok");
    EXPECT_NE(ok, 0);
    EXPECT_EQ(messagesOf(ok).front(), WM_NCCREATE);
    // The token the procedure saw is dead once CreateWindow returned.
    for (const Seen& s : seen()) {
        if (s.message == WM_CREATE) {
            EXPECT_EQ(LParamPointer<CREATESTRUCT>(s.lParam), nullptr);
        }
    }

    seen().clear();
    EXPECT_EQ(CreateWindow("Creator", "t", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, 0, "fail-nc"), 0);
    EXPECT_EQ(CreateWindow("Creator", "t", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, 0, "fail-create"), 0);
    // A refused WM_CREATE destroys the window properly: WM_DESTROY and WM_NCDESTROY follow.
    std::vector<UINT> afterCreate;
    bool past = false;
    for (const Seen& s : seen()) {
        if (s.message == WM_CREATE)
            past = true;
        else if (past)
            afterCreate.push_back(s.message);
    }
    EXPECT_EQ(afterCreate, (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ(plt::user::liveUserObjects(plt::ObjectKind::Window), 1u);
    EXPECT_FALSE(UnregisterClass("Creator", 0)); // a window of the class lives
    DestroyWindow(ok);
    EXPECT_TRUE(UnregisterClass("creator", 0));
    EXPECT_EQ(CreateWindow("Creator", "t", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, 0, "ok"), 0);
}

TEST_F(UserTest, DestroyingAParentTellsItAndItsChildrenInThePlatformsOrder)
{
    const HWND parent = makeWindow("p");
    const HWND child = CreateWindow("Recorder", "c", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, parent, HMENU(5), 0, nullptr);
    const HWND owned = CreateWindow("Recorder", "o", WS_POPUP, 0, 0, 20, 20, parent, 0, 0, nullptr);
    ASSERT_NE(child, 0);
    ASSERT_NE(owned, 0);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetDlgCtrlID(child), 5);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
    seen().clear();
    DestroyWindow(parent);
    std::vector<std::pair<HWND, UINT>> order;
    for (const Seen& s : seen())
        if (s.message == WM_DESTROY || s.message == WM_NCDESTROY)
            order.emplace_back(s.hwnd, s.message);
    EXPECT_EQ(order, (Taken{{owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {parent, WM_DESTROY}, {child, WM_DESTROY},
                         {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}}));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(owned));
}

TEST_F(UserTest, WindowTextIsCutToTheBufferWithANul)
{
    const HWND a = makeWindow("Peltrano Demo");
    struct Case {
        int size;
        int result;
        const char* text;
    };
    const Case cases[] = {{1, 0, ""}, {2, 1, "P"}, {8, 7, "Peltran"}, {14, 13, "Peltrano Demo"}, {100, 13, "Peltrano Demo"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<char> buffer(std::size_t(c.size) + 4, '#');
        EXPECT_EQ(GetWindowText(a, buffer.data(), c.size), c.result);
        EXPECT_STREQ(buffer.data(), c.text);
        EXPECT_EQ(buffer[std::size_t(c.size)], '#'); // nothing written past the buffer
    }
    char untouched = '#';
    EXPECT_EQ(GetWindowText(a, &untouched, 0), 0);
    EXPECT_EQ(untouched, '#');
    EXPECT_EQ(GetWindowText(a, nullptr, -5), 0);
    EXPECT_EQ(GetWindowTextLength(a), 13);
    const std::string huge(100000, 'x');
    SetWindowText(a, huge.c_str());
    EXPECT_EQ(GetWindowTextLength(a), 100000);
}

TEST_F(UserTest, WindowWordsStayInsideTheExtraBytes)
{
    const HWND a = makeWindow();
    EXPECT_EQ(SetWindowWord(a, 0, 0x1234), 0);
    EXPECT_EQ(SetWindowLong(a, 4, 0x0A0B0C0D), 0);
    EXPECT_EQ(GetWindowWord(a, 0), 0x1234);
    EXPECT_EQ(GetWindowLong(a, 4), 0x0A0B0C0D);
    EXPECT_EQ(GetWindowWord(a, 6), 0x0A0B);
    // The class gave 8 extra bytes: a word at 7 or a long at 5 would reach past them.
    EXPECT_EQ(SetWindowWord(a, 7, 1), 0);
    EXPECT_EQ(GetWindowLong(a, 5), 0);
    EXPECT_EQ(GetWindowWord(a, -100), 0);
    EXPECT_EQ(GetWindowLong(a, GWL_STYLE) & LONG(WS_CAPTION), LONG(WS_CAPTION));
}

TEST_F(UserTest, PointerTokensLiveExactlyAsLongAsTheirCall)
{
    const HWND a = makeWindow();
    char text[] = "hello";
    LPARAM kept = 0;
    // A subclass procedure that keeps the token it got.
    static LPARAM* keep = nullptr;
    keep = &kept;
    SubclassWindow(a, [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_SETTEXT)
            *keep = lParam;
        return DefWindowProc(hwnd, message, wParam, lParam);
    });
    SendMessage(a, WM_SETTEXT, 0, static_cast<const void*>(text));
    char back[16];
    GetWindowText(a, back, sizeof back);
    EXPECT_STREQ(back, "hello");
    EXPECT_NE(kept, 0);
    EXPECT_EQ(LParamPointer<char>(kept), nullptr);
    // Small numbers are never tokens.
    for (LPARAM n : {LPARAM(1), LPARAM(0xFFFF), LPARAM(MAKELONG(3, 4)), LPARAM(-1)})
        EXPECT_EQ(LParamPointer<void>(n), nullptr);
}

} // namespace
