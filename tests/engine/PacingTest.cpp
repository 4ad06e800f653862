// The frame step in its three modes, the key test, and the stop request.
#include "EngineTestSupport.h"

#include <chrono>
#include <thread>

using namespace enginetest;
using namespace engine;

namespace {

TEST(KeyTest, WhatEndsATransition)
{
    struct Case {
        UINT message;
        WPARAM wParam;
        WORD abortKey;
        bool ends;
    };
    const Case cases[] = {
        {WM_KEYDOWN, 27, 27, true},     {WM_KEYDOWN, 'A', 27, false},  {WM_CHAR, 27, 27, true},
        {WM_KEYUP, 0x12, 27, true},     {WM_KEYUP, 'A', 27, false},    {WM_SYSKEYDOWN, 'A', 27, true},
        {WM_SYSCHAR, 'A', 27, true},    {0x108, 0, 27, true},          {WM_KEYDOWN, 'A', ABORT_ANY_KEY, true},
        {WM_MOUSEMOVE, 0, ABORT_ANY_KEY, false}, {WM_MOUSEMOVE, 0, ABORT_ANY_INPUT, true},
        {WM_LBUTTONDOWN, 0, 27, false}, {WM_PAINT, 0, ABORT_ANY_INPUT, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EndsTransition(c.message, c.wParam, c.abortKey), c.ends)
            << "message " << c.message << " key " << c.wParam << " abort " << c.abortKey;
}

class PacingTest : public EngineTest {};

TEST_F(PacingTest, TimerModeWaitsDispatchesAndStopsOnEscape)
{
    SetPacingMode(PACING_TIMER, window);
    int painted = 0;
    windowHook() = [&](UINT m, WPARAM) { painted += m == WM_USER + 1; };
    BeginPacing(5, 27);
    const auto before = std::chrono::steady_clock::now();
    PostMessage(window, WM_USER + 1, 0, 0L);
    EXPECT_EQ(FrameStep(), 0) << "the step ends with its timer event";
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(4));
    EXPECT_EQ(painted, 1) << "the window's messages are dispatched during the wait";

    PostMessage(window, WM_KEYDOWN, 'A', 0L);
    PostMessage(window, WM_KEYDOWN, 27, 0L);
    TRANSSTATUS = TS_RUNNING;
    EXPECT_NE(FrameStep(), 0);
    EXPECT_EQ(TRANSSTATUS, TS_STOPPED);
    EndPacing();
}

TEST_F(PacingTest, StopRequestFromTheWindowEndsTheWaitAtOnce)
{
    SetPacingMode(PACING_TIMER, window);
    windowHook() = [](UINT m, WPARAM) {
        if (m == WM_COMMAND)
            StopTransition();
    };
    BeginPacing(2000, 27);
    PostMessage(window, WM_COMMAND, 115, 0L);
    TRANSSTATUS = TS_RUNNING;
    const auto before = std::chrono::steady_clock::now();
    EXPECT_NE(FrameStep(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1500));
    EXPECT_EQ(TRANSSTATUS, TS_STOPPED);
    StopTransition(); // outside a wait: no effect on the next step
    PostMessage(window, WM_USER, 0, 0L);
    BeginPacing(1, 27);
    EXPECT_EQ(FrameStep(), 0);
    EndPacing();
}

TEST_F(PacingTest, PollingModeLooksAtTheFirstPendingKeyAndLeavesIt)
{
    SetPacingMode(PACING_POLL, window);
    BeginPacing(3, 27);
    EXPECT_EQ(FrameStep(), 0);
    PostMessage(window, WM_KEYDOWN, 'B', 0L);
    PostMessage(window, WM_KEYDOWN, 27, 0L);
    EXPECT_EQ(FrameStep(), 0) << "a key that does not end it hides the Escape behind it";
    MSG msg;
    PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE);
    TRANSSTATUS = TS_RUNNING;
    EXPECT_NE(FrameStep(), 0);
    EXPECT_EQ(TRANSSTATUS, TS_STOPPED);
    EXPECT_TRUE(PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) << "the Escape stays for the window";
    EXPECT_EQ(msg.wParam, 27);

    BeginPacing(-5, 27);
    PostMessage(window, WM_KEYDOWN, 27, 0L);
    EXPECT_EQ(FrameStep(), 0) << "a negative delay: no wait and no key test";
    BeginPacing(0, ABORT_ANY_INPUT);
    PostMessage(window, WM_MOUSEMOVE, 0, 0L);
    PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE);
    EXPECT_NE(FrameStep(), 0) << "delay 0 still looks at the input";
    EndPacing();
}

// What the user did with the key before the transition began (a Continue box closed with
// Escape, the Alt key held) must not end it; a stroke that begins now does.
TEST_F(PacingTest, KeyStrokesBegunBeforeTheTransitionNeverEndIt)
{
    const auto letTheClockTick = [] { std::this_thread::sleep_for(std::chrono::milliseconds(3)); };
    constexpr LPARAM kRepeat = KF_REPEAT_BIT | 1;
    constexpr LPARAM kRelease = LPARAM(0xC0000001);
    SetPacingMode(PACING_TIMER, window);
    TRANSSTATUS = TS_RUNNING;

    // Pressed (and released) while nothing ran, taken during the transition.
    PostMessage(window, WM_KEYDOWN, VK_ESCAPE, 1L);
    PostMessage(window, WM_KEYUP, VK_ESCAPE, kRelease);
    PostMessage(window, WM_SYSKEYDOWN, 'F', KF_ALTDOWN_BIT | 1);
    letTheClockTick();
    BeginPacing(1, 27);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(FrameStep(), 0) << "queued before the transition began";

    // Pressed before, held and released during it.
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } earlierStrokes[] = {
        {WM_KEYDOWN, VK_ESCAPE, kRepeat},  // its auto-repeat
        {WM_CHAR, VK_ESCAPE, kRepeat},     // and the repeat's character
        {WM_SYSKEYDOWN, 'F', KF_ALTDOWN_BIT | kRepeat},
        {WM_KEYUP, VK_ESCAPE, kRelease},   // its release
        {WM_KEYUP, 0x12, kRelease},        // the Alt key released
        {WM_SYSKEYUP, 'F', KF_ALTDOWN_BIT | kRelease},
    };
    for (const auto& m : earlierStrokes) {
        PostMessage(window, m.message, m.wParam, m.lParam);
        EXPECT_EQ(FrameStep(), 0) << "message " << m.message;
    }
    EXPECT_EQ(TRANSSTATUS, TS_RUNNING);

    // The Alt key pressed during the transition: its release ends it (the menu key).
    PostMessage(window, WM_KEYDOWN, 0x12, 1L);
    EXPECT_EQ(FrameStep(), 0);
    PostMessage(window, WM_KEYUP, 0x12, kRelease);
    EXPECT_NE(FrameStep(), 0);
    EXPECT_EQ(TRANSSTATUS, TS_STOPPED);
    EndPacing();

    // The next transition: a fresh Escape ends it; the Alt key pressed in the one before
    // is a key of the past here.
    TRANSSTATUS = TS_RUNNING;
    BeginPacing(1, 27);
    PostMessage(window, WM_KEYUP, 0x12, kRelease);
    EXPECT_EQ(FrameStep(), 0);
    PostMessage(window, WM_KEYDOWN, VK_ESCAPE, 1L);
    EXPECT_NE(FrameStep(), 0);
    EndPacing();

    // Polling: an earlier release at the head of the queue is looked at and left alone.
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    }
    SetPacingMode(PACING_POLL, window);
    TRANSSTATUS = TS_RUNNING;
    PostMessage(window, WM_KEYUP, VK_ESCAPE, kRelease);
    letTheClockTick();
    BeginPacing(2, 27);
    EXPECT_EQ(FrameStep(), 0);
    ASSERT_TRUE(PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_KEYUP));
    PostMessage(window, WM_KEYDOWN, VK_ESCAPE, 1L);
    EXPECT_NE(FrameStep(), 0);
    PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE);
    EndPacing();
}

struct CountingObserver : FrameObserver {
    int frames = 0;
    HDC target = 0;
    int delay = 0;
    void onFrame(HDC hdc, int nDelay) override
    {
        ++frames;
        target = hdc;
        delay = nDelay;
    }
};

TEST_F(PacingTest, NoWaitModeAndTheObserver)
{
    CountingObserver observer;
    SetFrameObserver(&observer);
    SetFrameTarget(dc);
    BeginPacing(1000, 27);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(FrameStep(), 0);
    EXPECT_EQ(observer.frames, 5);
    EXPECT_EQ(observer.target, dc);
    EXPECT_EQ(observer.delay, 1000) << "the delay is reported though nothing waits";
    BeginPacing(40, 27);
    FrameStep();
    EXPECT_EQ(observer.delay, 40) << "each transition's own delay, not the one before";
    EndPacing();
    SetFrameTarget(0);
}

TEST_F(PacingTest, AStepDelayInTheTimerModeOnlyChangesTheWait)
{
    SetPacingMode(PACING_TIMER, window);
    CountingObserver observer;
    SetFrameObserver(&observer);
    BeginPacing(5, 27);
    for (auto [asked, waited] : {std::pair{0, 1}, std::pair{-4, 1}, std::pair{3, 3}}) {
        SetStepDelay(asked, 27);
        EXPECT_EQ(FrameStep(), 0);
        EXPECT_EQ(observer.delay, waited) << asked;
    }
    EndPacing();
}

TEST_F(PacingTest, AStopRequestEndsTheNextStepInTheNoWaitMode)
{
    BeginPacing(0, 27);
    TRANSSTATUS = TS_RUNNING;
    StopTransition();
    EXPECT_NE(FrameStep(), 0);
    EXPECT_EQ(TRANSSTATUS, TS_STOPPED);
    EXPECT_EQ(FrameStep(), 0) << "one request ends one transition";
    StopTransition();
    BeginPacing(0, 27);
    EXPECT_EQ(FrameStep(), 0) << "a request before the transition began does not end it";
    TRANSSTATUS = TS_RUNNING;
}

} // namespace
