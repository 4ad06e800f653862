// The message pump: posting, sending, getting, peeking, translating and dispatching, and
// the window procedure's default handling.
#include "platform/kernel/ProgramStart.h"
#include "platform/user/Backend.h"
#include "platform/user/DdeLink.h"
#include "platform/user/Internal.h"
#include "platform/user/ModalLoops.h"
#include "platform/user/NativeEvents.h"
#include "platform/user/PointerTokens.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace plt::user {

namespace {

// Atomic because PostMessage may stamp a message on another thread while the GUI thread moves the
// mouse. Relaxed order is enough, as no other data is published through them.
std::atomic<int> cursorX{0};
std::atomic<int> cursorY{0};

// Time and mouse position are those of the moment the message is made, not of the moment the
// program takes it.
MSG stamped(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = tickCount();
    m.pt = POINT{cursorX.load(std::memory_order_relaxed), cursorY.load(std::memory_order_relaxed)};
    return m;
}

// The first visible window with something to paint that passes the filter.
HWND windowToPaint(const MessageFilter& filter)
{
    UserState& s = userState();
    if (!filter.passesRange(WM_PAINT))
        return 0;
    HWND found = 0;
    s.windows.forEach([&](std::uint16_t hwnd, const Window& w) {
        // WM_PAINT is derived from a non-empty update region instead of being queued, so it keeps
        // coming back until the region is emptied.
        if (found || w.update.empty() || (filter.hwnd != 0 && filter.hwnd != hwnd))
            return;
        if (IsWindowVisible(hwnd))
            found = hwnd;
    });
    return found;
}

// Copies the handles so that a broadcast does not iterate the window table while window procedures
// create or destroy windows.
std::vector<HWND> topLevelWindows()
{
    std::vector<HWND> list;
    userState().windows.forEach([&](std::uint16_t hwnd, const Window& w) {
        if (!w.isChild() && !w.remote)
            list.push_back(hwnd);
    });
    return list;
}

} // namespace

void setCursorPosition(int x, int y)
{
    cursorX.store(x, std::memory_order_relaxed);
    cursorY.store(y, std::memory_order_relaxed);
}

LRESULT sendMessageCore(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    UserState& s = userState();
    const Window* w = s.window(hwnd);
    if (!w || !w->proc)
        return 0;
    // The procedure is copied out and `w` is not used after the call, because the procedure may
    // destroy its own window. sendDepth counts nested sends: a procedure that sends again runs the
    // inner one at a depth one higher.
    const WNDPROC proc = w->proc;
    ++s.sendDepth;
    ++s.programEpoch;
    const LRESULT result = proc(hwnd, message, wParam, lParam);
    --s.sendDepth;
    return result;
}

// Sources are tried in a fixed order: queued messages, quit, painting, then timers. Each turn
// starts again from the top, so an event that ends the wait is handled before lower sources are
// looked at.
PumpResult pumpMessage(MSG& out, const MessageFilter& filter, bool remove, bool wait)
{
    UserState& s = userState();
    MessageQueue& queue = messageQueue();
    // A window may have gone since its message was posted, and posts from other threads were never
    // checked, so the queue is given this test to apply on taking.
    const auto alive = [&s](HWND h) { return s.window(h) != nullptr; };
    plt::kernel::announceProgramStarted();
    for (;;) {
        backend().processEvents();
        deliverDdeIncoming();
        if (std::optional<MSG> m = queue.take(filter, remove, alive)) {
            out = *m;
            return PumpResult::Message;
        }
        // Quit comes after the queue, so messages already posted that pass the filter are
        // delivered first. No filter applies to quit itself.
        if (std::optional<int> code = queue.takeQuit(remove)) {
            out = stamped(0, WM_QUIT, WPARAM(*code), 0);
            return PumpResult::Quit;
        }
        // Painting waits until no message is queued, so several invalidations can be served by one
        // WM_PAINT.
        if (const HWND hwnd = windowToPaint(filter)) {
            out = stamped(hwnd, WM_PAINT, 0, 0);
            return PumpResult::Message;
        }
        const Clock::time_point now = Clock::now();
        if (std::optional<MSG> t = s.timers.due(filter, remove, now)) {
            // The timer message is stamped afresh, giving it the current time and mouse position.
            out = stamped(t->hwnd, t->message, t->wParam, t->lParam);
            return PumpResult::Message;
        }
        // Before blocking, everything is shown at once, as the next event may be far off. A peek
        // only shows what is due, so a program polling in a tight loop does not present on each
        // call.
        presentPending(wait);
        if (!wait)
            return PumpResult::Nothing;
        // Stays -1 when no timer passes the filter, so that only an event or wake() ends the wait.
        int timeout = -1;
        if (std::optional<Clock::time_point> due = s.timers.nextDue(filter)) {
            // Rounded up because 0.4 ms cut to 0 would make the loop spin until the timer is due.
            // A timer already past gives a negative value, raised to 0.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now()).count();
            timeout = int(std::clamp<long long>(left, 0, 0x7FFFFFFF));
        }
        backend().waitForEvents(timeout);
    }
}

// A timer with its own procedure bypasses the window. The procedure is looked up now and not when
// the message was made, so a timer killed in between falls through to the window, or is dropped
// when it has none.
void dispatchCore(const MSG& msg)
{
    UserState& s = userState();
    if (msg.message == WM_TIMER) {
        if (const TIMERPROC proc = s.timers.procOf(msg.hwnd, msg.wParam)) {
            ++s.programEpoch;
            proc(msg.hwnd, WM_TIMER, msg.wParam, msg.time);
            return;
        }
    }
    if (msg.hwnd != 0)
        sendMessageCore(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

// True when `done` became true; false when the loop was told to end or the program is quitting.
// `done` is tested before pumping, so a condition that already holds returns without waiting.
bool runModalLoop(const std::function<bool()>& done)
{
    const ModalLoop loop(0);
    while (!done()) {
        if (loop.ending())
            return false;
        MSG msg;
        const PumpResult r = pumpMessage(msg, MessageFilter{}, true, true);
        if (r == PumpResult::Quit) {
            // The pump removed the quit, so it is posted again with the same exit code; otherwise
            // the loops outside this one would never see it and would keep running.
            messageQueue().postQuit(int(msg.wParam));
            return false;
        }
        if (r == PumpResult::Message) {
            TranslateMessage(&msg);
            dispatchCore(msg);
        }
    }
    return true;
}

} // namespace plt::user

using namespace plt::user;

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Off the GUI thread the window table is not ours to read: the message is checked when
    // it is taken from the queue.
    if (isGuiThread()) {
        // Joining comes before the handle is examined, so that the remote-window test and the
        // broadcast below already see the joined state.
        if (isDdeMessage(message))
            joinDde();
        if (isRemoteWindow(hwnd))
            return postToRemote(hwnd, message, wParam, lParam);
        // Each top-level window gets a message of its own, carrying its own handle in place of
        // HWND_BROADCAST.
        if (hwnd == HWND_BROADCAST) {
            for (HWND top : topLevelWindows())
                messageQueue().post(stamped(top, message, wParam, lParam));
            backend().wake();
            return TRUE;
        }
        // A handle of 0 is allowed: the message then belongs to no window and is for the program's
        // own loop to recognise.
        if (hwnd != 0 && !userState().window(hwnd))
            return FALSE;
    }
    messageQueue().post(stamped(hwnd, message, wParam, lParam));
    // Wakes a pump blocked in waitForEvents. The post must come first, or the pump could wake,
    // find the queue empty and sleep again.
    backend().wake();
    return TRUE;
}

// The first argument is ignored, since there is one queue; the message arrives with a window
// handle of 0.
BOOL PostAppMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PostMessage(HWND(0), message, wParam, lParam);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The window table and the procedures belong to the GUI thread, so a send from another thread
    // returns 0 without being delivered.
    if (!isGuiThread())
        return 0;
    if (isDdeMessage(message))
        joinDde();
    if (hwnd == HWND_BROADCAST) {
        // A window destroyed by an earlier recipient is skipped, because sendMessageCore looks
        // each handle up again.
        for (HWND top : topLevelWindows())
            sendMessageCore(top, message, wParam, lParam);
        broadcastToOtherPrograms(message, wParam, lParam);
        return 0;
    }
    if (isRemoteWindow(hwnd))
        return sendToRemote(hwnd, message, wParam, lParam);
    return sendMessageCore(hwnd, message, wParam, lParam);
}

// Passes a pointer through lParam as a token, which the receiver turns back with LParamPointer.
// The token object lives only until the send returns, so a receiver must not keep the value for
// later.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, const void* pointer)
{
    ScopedPointerToken token(pointer);
    return SendMessage(hwnd, message, wParam, token.token());
}

void PostQuitMessage(int exitCode)
{
    messageQueue().postQuit(exitCode);
    backend().wake();
}

// Returns -1 for a bad call, 0 for WM_QUIT and 1 for a message. -1 counts as true in a plain loop
// condition, so callers have to test for it.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last)
{
    if (!msg || !isGuiThread())
        return -1;
    UserState& s = userState();
    if (hwnd != 0 && !s.window(hwnd))
        return -1;
    const PumpResult r = pumpMessage(*msg, MessageFilter{hwnd, first, last}, true, true);
    // Kept for GetMessageTime and GetMessagePos, which describe the message last taken or peeked
    // at.
    s.lastMessage = *msg;
    ++s.programEpoch;
    return r == PumpResult::Quit ? FALSE : TRUE;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT flags)
{
    if (!msg || !isGuiThread())
        return FALSE;
    UserState& s = userState();
    ++s.programEpoch;
    if (hwnd != 0 && !s.window(hwnd))
        return FALSE;
    // A local message is filled so that the caller's is left untouched when nothing is found.
    MSG found;
    const PumpResult r = pumpMessage(found, MessageFilter{hwnd, first, last}, (flags & PM_REMOVE) != 0, false);
    // A pending quit also returns TRUE, with WM_QUIT in `msg`; the caller has to look at the
    // message to notice it.
    if (r == PumpResult::Nothing)
        return FALSE;
    *msg = found;
    s.lastMessage = found;
    return TRUE;
}

BOOL WaitMessage()
{
    MSG msg;
    // Nothing is removed, so the message that ended the wait is still there for the next
    // GetMessage or PeekMessage.
    pumpMessage(msg, MessageFilter{}, false, true);
    return TRUE;
}

DWORD GetMessageTime()
{
    return userState().lastMessage.time;
}

LONG GetMessagePos()
{
    const POINT p = userState().lastMessage.pt;
    // x goes in the low word and y in the high one: (300, 20) gives 0x0014012C. Negative
    // coordinates keep their low 16 bits, so a reader must sign-extend each half.
    return LONG(MAKELONG(WORD(p.x), WORD(p.y)));
}

BOOL InSendMessage()
{
    return FALSE; // every send is made on the one thread
}

DWORD GetTickCount()
{
    return tickCount();
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    // Bits 16 to 23 of lParam carry the character when the key event supplied one. Only when they
    // are 0 is it derived from the key code: 'A' (0x41) becomes 'a' (0x61), digits and the listed
    // control keys stand for themselves, and a key such as F4 gives no character.
    char c = char((msg->lParam >> 16) & 0xFF);
    if (c == 0) {
        const WPARAM vk = msg->wParam;
        if (vk >= 'A' && vk <= 'Z')
            c = char(vk - 'A' + 'a');
        else if ((vk >= '0' && vk <= '9') || vk == VK_SPACE || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK
            || vk == VK_TAB)
            c = char(vk);
    }
    if (c == 0)
        return FALSE;
    // The cast through unsigned char below keeps a character such as 0xE9 positive; sign extension
    // would turn it into a huge wParam.
    const UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // The character is part of the key's stroke: it keeps the key message's time.
    MSG character = stamped(msg->hwnd, charMessage, WPARAM(static_cast<unsigned char>(c)), msg->lParam);
    character.time = msg->time;
    messageQueue().post(character);
    return TRUE;
}

LONG DispatchMessage(const MSG* msg)
{
    if (!msg || !isGuiThread())
        return 0;
    UserState& s = userState();
    // Tested before the window check because a timer with a procedure may have no window at all.
    if (msg->message == WM_TIMER && s.timers.procOf(msg->hwnd, msg->wParam)) {
        dispatchCore(*msg);
        return 0;
    }
    if (!s.window(msg->hwnd))
        return 0;
    return sendMessageCore(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc)
{
    UserState& s = userState();
    if (hwnd != 0 && !s.window(hwnd))
        return 0;
    // Without a window there is nobody to receive WM_TIMER, so a procedure is required.
    if (hwnd == 0 && !proc)
        return 0;
    return s.timers.set(hwnd, id, elapse, proc, Clock::now());
}

BOOL KillTimer(HWND hwnd, UINT id)
{
    return userState().timers.kill(hwnd, id) ? TRUE : FALSE;
}

// Runs the procedure it is given, not the window's current one, so a procedure put in front of
// another can pass messages on to it.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!proc || !userState().window(hwnd))
        return 0;
    return proc(hwnd, message, wParam, lParam);
}

// A message without a case here returns 0. The cases for closing form a chain, WM_SYSCOMMAND to
// WM_CLOSE to DestroyWindow, and a window procedure can step in at either message.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    UserState& s = userState();
    Window* w = s.window(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        // The system uses the low four bits for itself, so they are masked off: 0xF032 is handled
        // as SC_MAXIMIZE (0xF030).
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: sendMessageCore(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        default: break;
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 is posted, so the key message is finished before the window starts to close.
        if (wParam == VK_F4 && !w->isChild())
            PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_ERASEBKGND: {
        const HBRUSH brush = w->windowClass ? w->windowClass->background : HBRUSH(0);
        // 0 tells the sender that the background was not erased: the class has no brush, or wParam
        // brought no DC to draw on.
        if (!brush || wParam == 0)
            return 0;
        fillWithBrush(HDC(wParam), RECT{0, 0, w->clientWidth(), w->clientHeight()}, brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Drawing nothing is still useful: BeginPaint empties the update region, without which the
        // pump would return WM_PAINT for this window again and again.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETTEXT: {
        const char* text = LParamPointer<const char>(lParam);
        setWindowTextCore(*w, text ? text : "");
        return TRUE;
    }
    case WM_GETTEXT:
        return copyOut(w->text, lParam, int(wParam));
    case WM_GETTEXTLENGTH:
        return LRESULT(std::min<std::size_t>(w->text.size(), 0x7FFFFFFF));
    case WM_ACTIVATE:
        // The low word is the activation state. A minimized window does not take the focus, as it
        // shows nothing to type into.
        if (LOWORD(wParam) != WA_INACTIVE && !w->minimized)
            setFocusTo(hwnd, true);
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_MOUSEACTIVATE:
        return 1; // MA_ACTIVATE
    default:
        return 0;
    }
}
