#include "engine/Pacing.h"

#include "engine/StepShares.h"
#include "engine/TransStatus.h"
#include "platform/mmsystem/MmSystem.h"
#include "platform/user/User.h"

#include <algorithm>
#include <bitset>
#include <cstdint>

namespace engine {

namespace {

constexpr UINT kKeyDown = 0x100;
constexpr UINT kKeyUp = 0x101;
constexpr UINT kChar = 0x102;
constexpr UINT kDeadChar = 0x103;
constexpr UINT kSysKeyDown = 0x104;
constexpr UINT kSysKeyUp = 0x105;
constexpr WPARAM kMenuKey = 0x12;

using WaitFunction = WORD (*)();

// A transition paced on the clock (BeginTimedPacing).
struct TimedSteps {
    bool on = false;
    StepShares shares;
    DWORD start = 0;       // when the first step began
    std::int64_t next = 0; // the step being drawn
    DWORD framePeriod = 17; // ms of one display frame, rounded up
    bool shownYet = false;
    DWORD lastShown = 0;
};

struct PacingState {
    int mode = PACING_POLL;
    HWND timerWindow = 0;
    int period = 0;
    UINT begunResolution = 0;
    WORD abortKey = 0;
    DWORD begun = 0;              // GetTickCount() when the transition began
    std::bitset<256> keysPressed; // keys that went down since then
    UINT eventId = 0;
    bool stopRequest = false;
    WaitFunction wait = nullptr;
    FrameObserver* observer = nullptr;
    HDC target = 0;
    TimedSteps timed;
    PacingClock clock = nullptr;
};

PacingState pacing;

DWORD now() { return pacing.clock ? pacing.clock() : timeGetTime(); }

// Whether clock time a lies before b, across the wrap-around of the 32-bit clock.
bool before(DWORD a, DWORD b) { return std::int32_t(a - b) < 0; }

bool isKeyboard(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }
bool isMouse(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }

// Whether a keyboard message belongs to a key stroke that began before the transition: it was
// queued before, it is a held key's auto-repeat, or it releases a key that did not go down
// since. Such a stroke answered something else (a Continue box, the previous slide), never
// this transition. The first message of a stroke that does end the transition ends it, so a
// repeat never adds anything.
bool fromAnEarlierStroke(const MSG& msg)
{
    if (std::int32_t(msg.time - pacing.begun) < 0)
        return true;
    const std::size_t key = std::size_t(msg.wParam & 0xFF);
    switch (msg.message) {
    case kKeyDown:
    case kSysKeyDown:
        if (msg.lParam & KF_REPEAT_BIT)
            return true;
        pacing.keysPressed.set(key);
        return false;
    case kKeyUp:
    case kSysKeyUp:
        return !pacing.keysPressed.test(key);
    default: // the characters: they carry the key-down's repeat bit
        return (msg.lParam & KF_REPEAT_BIT) != 0;
    }
}

// The key test of a message taken or seen during the transition.
bool inputEnds(const MSG& msg)
{
    if (isKeyboard(msg.message) && fromAnEarlierStroke(msg))
        return false;
    return EndsTransition(msg.message, msg.wParam, pacing.abortKey);
}

void killEvent()
{
    if (pacing.eventId)
        timeKillEvent(pacing.eventId);
    pacing.eventId = 0;
}

WORD stopped()
{
    TRANSSTATUS = TS_STOPPED;
    return 1;
}

// One timer event of `period` ms, the timer window's messages dispatched meanwhile.
WORD waitForTimerEvent(int period)
{
    pacing.eventId = timeSetEvent(UINT(period), UINT(period), TimerEventProc, 0, TIME_ONESHOT);
    if (!pacing.eventId)
        return 0;
    MSG msg;
    for (;;) {
        if (GetMessage(&msg, pacing.timerWindow, 0, 0) <= 0)
            return 1; // the quit message: stop, status unchanged
        if (msg.message == WM_TIMER && msg.hwnd == pacing.timerWindow && msg.wParam == pacing.eventId) {
            killEvent();
            return pacing.stopRequest ? stopped() : 0;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        const bool ends = pacing.stopRequest || msg.message == WM_QUIT || msg.message == WM_DESTROY
            || inputEnds(msg);
        if (ends) {
            killEvent();
            return stopped();
        }
    }
}

WORD WaitTimerEvent()
{
    pacing.stopRequest = false;
    return waitForTimerEvent(pacing.period);
}

// One look at the input: the first pending keyboard message stays queued (the window gets
// it later); a mouse message is taken out only when the abort key asks for mouse input.
bool inputEndsTransition()
{
    MSG msg;
    if (PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE | PM_NOYIELD) && inputEnds(msg))
        return true;
    return pacing.abortKey == ABORT_ANY_INPUT && PeekMessage(&msg, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE | PM_NOYIELD);
}

// Looks at the input until the clock reaches `end`.
WORD pollUntil(DWORD end)
{
    for (;;) {
        if (inputEndsTransition())
            return stopped();
        if (!before(now(), end))
            return 0;
    }
}

WORD WaitDelay()
{
    const DWORD start = now();
    const DWORD end = start + DWORD(pacing.period);
    if (!before(start, end))
        return 0; // wrapped round or a negative period: no wait, no key test
    return pollUntil(end);
}

WORD CheckAbort() { return inputEndsTransition() ? stopped() : 0; }

WORD NoWait()
{
    if (!pacing.stopRequest)
        return 0;
    pacing.stopRequest = false;
    return stopped();
}

// Shows the window now: its pending messages dispatched (the timer mode), or the input
// looked at (the polling mode, whose look at the queue also shows what was drawn).
WORD showNow()
{
    if (pacing.mode == PACING_TIMER) {
        MSG msg;
        while (PeekMessage(&msg, pacing.timerWindow, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return 1; // as in the wait: stop, status unchanged
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            const bool ends = pacing.stopRequest || msg.message == WM_DESTROY || inputEnds(msg);
            if (ends)
                return stopped();
        }
        return 0;
    }
    return inputEndsTransition() ? stopped() : 0;
}

// Waits until `at`, which the wait ends by showing the window.
WORD showAt(DWORD at)
{
    const DWORD from = now();
    if (!before(from, at))
        return showNow();
    if (pacing.mode == PACING_TIMER)
        return waitForTimerEvent(int(at - from));
    return pollUntil(at);
}

// The frame step of a timed transition; see BeginTimedPacing.
WORD TimedStep()
{
    TimedSteps& t = pacing.timed;
    const std::int64_t i = t.next++;
    if (pacing.stopRequest) {
        pacing.stopRequest = false;
        return stopped();
    }
    if (pacing.mode == PACING_NONE)
        return 0;
    const DWORD at = now();
    const DWORD due = t.start + t.shares.endOf(i);
    const bool frameOver = !t.shownYet || !before(at, t.lastShown + t.framePeriod);
    // When the window may be shown next with this step on it.
    DWORD showTime = due;
    if (!frameOver && before(showTime, t.lastShown + t.framePeriod))
        showTime = t.lastShown + t.framePeriod;
    if (i + 1 < t.shares.steps()) {
        const DWORD nextDue = t.start + t.shares.endOf(i + 1);
        if (!before(showTime, nextDue) && !frameOver)
            return 0; // the next step is due by then too: drawn before the window is shown
    } else if (!before(at, due) && !frameOver) {
        return 0; // the last step or one beyond, late, within a display frame of the last showing
    }
    const WORD result = showAt(showTime);
    t.shownYet = true;
    t.lastShown = before(now(), showTime) ? showTime : now();
    if (pacing.observer)
        pacing.observer->onShown();
    return result;
}

} // namespace

bool EndsTransition(UINT message, WPARAM wParam, WORD wAbortKey)
{
    if (isMouse(message))
        return wAbortKey == ABORT_ANY_INPUT;
    if (!isKeyboard(message))
        return false;
    const bool plainKey = message == kKeyDown || message == kKeyUp || message == kChar || message == kDeadChar;
    if (!plainKey)
        return true; // every system-key message
    if (message == kKeyUp && wParam == kMenuKey)
        return true;
    return wParam == wAbortKey || wAbortKey == ABORT_ANY_KEY || wAbortKey == ABORT_ANY_INPUT;
}

void SetPacingMode(int nMode, HWND hwndTimer)
{
    pacing.mode = nMode;
    pacing.timerWindow = hwndTimer;
}

namespace {

// The wait for steps of nDelay ms; the timer mode begins its timer resolution.
void chooseWait(int nDelay, WORD wAbortKey)
{
    if (pacing.mode == PACING_TIMER && !pacing.timerWindow)
        pacing.mode = PACING_POLL;
    if (pacing.mode == PACING_NONE) {
        // Nothing waits, but an observer still learns the delay each step asks for.
        pacing.wait = NoWait;
        pacing.period = nDelay;
    } else if (pacing.mode == PACING_TIMER) {
        TIMECAPS caps;
        if (timeGetDevCaps(&caps, sizeof caps) == TIMERR_NOERROR) {
            pacing.period = nDelay < int(caps.wPeriodMin) ? int(caps.wPeriodMin) : nDelay;
            pacing.wait = WaitTimerEvent;
            timeBeginPeriod(UINT(pacing.period));
            pacing.begunResolution = UINT(pacing.period);
        } else {
            pacing.mode = PACING_POLL;
        }
    }
    if (pacing.mode == PACING_POLL) {
        pacing.wait = nDelay != 0 ? WaitDelay : CheckAbort;
        pacing.period = nDelay;
    }
    pacing.abortKey = wAbortKey;
    pacing.stopRequest = false; // a request made before this transition does not end it
    pacing.timed.on = false;
}

} // namespace

void BeginPacing(int nDelay, WORD wAbortKey)
{
    chooseWait(nDelay, wAbortKey);
    pacing.begun = GetTickCount();
    pacing.keysPressed.reset();
}

void BeginTimedPacing(DWORD durationMs, std::int64_t steps, int refreshHz, WORD wAbortKey)
{
    // The mode's own set-up, with the finest timer resolution: the waits are to the due times.
    BeginPacing(1, wAbortKey);
    TimedSteps& t = pacing.timed;
    t = TimedSteps{};
    t.on = true;
    t.shares = StepShares(durationMs, steps);
    t.framePeriod = DWORD((1000 + std::max(refreshHz, 1) - 1) / std::max(refreshHz, 1));
    t.start = now();
    pacing.wait = TimedStep;
}

WORD FinishTimedPacing()
{
    TimedSteps& t = pacing.timed;
    if (!t.on || t.next >= t.shares.steps())
        return 0;
    const DWORD rest = t.shares.totalMs() - (t.next == 0 ? 0 : t.shares.endOf(t.next - 1));
    t.next = t.shares.steps();
    if (pacing.observer)
        pacing.observer->onFrame(pacing.target, int(rest));
    if (pacing.mode == PACING_NONE)
        return 0;
    const WORD result = showAt(t.start + t.shares.totalMs());
    if (pacing.observer)
        pacing.observer->onShown();
    return result;
}

void SetStepDelay(int nDelay, WORD wAbortKey)
{
    pacing.timed.on = false;
    if (pacing.mode == PACING_TIMER) {
        pacing.period = nDelay < 1 ? 1 : nDelay;
        pacing.wait = WaitTimerEvent;
    } else {
        chooseWait(nDelay, wAbortKey); // the same transition: the keys' view of it stays
    }
}

WORD FrameStep()
{
    if (pacing.observer)
        pacing.observer->onFrame(pacing.target,
            pacing.timed.on ? int(pacing.timed.shares.shareOf(pacing.timed.next)) : pacing.period);
    return pacing.wait ? pacing.wait() : 0;
}

void EndPacing()
{
    pacing.timed.on = false;
    if (pacing.mode == PACING_TIMER && pacing.timerWindow)
        timeEndPeriod(pacing.begunResolution);
}

void StopTransition()
{
    pacing.stopRequest = true;
    if (pacing.timerWindow && pacing.eventId) {
        PostMessage(pacing.timerWindow, WM_TIMER, WPARAM(pacing.eventId), LPARAM(0));
        killEvent();
    }
}

void TimerEventProc(UINT idEvent, UINT, DWORD, DWORD, DWORD)
{
    PostMessage(pacing.timerWindow, WM_TIMER, WPARAM(idEvent), LPARAM(0));
}

void SetFrameObserver(FrameObserver* observer) { pacing.observer = observer; }

void SetFrameTarget(HDC hdcTarget) { pacing.target = hdcTarget; }

void SetPacingClock(PacingClock clock) { pacing.clock = clock; }

} // namespace engine
