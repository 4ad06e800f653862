// The multimedia timer: one-shot events whose callback posts to a window wake the GUI
// thread's GetMessage; killed events post nothing; bad arguments get the platform's answers.
// Waits are generous: only order and presence are checked, never accuracy.
#include "platform/mmsystem/MmSystem.h"
#include "platform/user/User.h"
#include "platform/user/UserState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::atomic<int> calls{0};

// As the pacing code's callback: post WM_TIMER with the event id to the window in dwUser.
void CALLBACK PostingCallback(UINT id, UINT, DWORD user, DWORD, DWORD)
{
    ++calls;
    PostMessage(HWND(user), WM_TIMER, WPARAM(id), 0);
}

class MmSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plt::user::resetUser();
        calls = 0;
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "Paced";
        ASSERT_NE(RegisterClass(&wc), 0);
        window = CreateWindow("Paced", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
        ASSERT_NE(window, 0);
    }
    void TearDown() override
    {
        DestroyWindow(window);
        plt::user::resetUser();
    }
    HWND window = 0;
};

TEST_F(MmSystemTest, AOneShotEventPostsOnceAndWakesGetMessage)
{
    TIMECAPS caps;
    ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
    EXPECT_EQ(caps.wPeriodMin, 1u);
    ASSERT_EQ(timeBeginPeriod(caps.wPeriodMin), TIMERR_NOERROR);
    const DWORD start = timeGetTime();
    const UINT id = timeSetEvent(15, 15, PostingCallback, DWORD(window), TIME_ONESHOT);
    ASSERT_NE(id, 0u);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, window, 0, 0));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.wParam, WPARAM(id));
    EXPECT_GE(timeGetTime() - start, 14u); // not before its time (the clock counts whole ms)
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(calls.load(), 1);
    EXPECT_FALSE(PeekMessage(&msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM); // a fired one-shot event is gone
    EXPECT_EQ(timeEndPeriod(caps.wPeriodMin), TIMERR_NOERROR);
}

TEST_F(MmSystemTest, AKilledEventPostsNothing)
{
    const UINT oneShot = timeSetEvent(30, 1, PostingCallback, DWORD(window), TIME_ONESHOT);
    const UINT periodic = timeSetEvent(5, 1, PostingCallback, DWORD(window), TIME_PERIODIC);
    ASSERT_NE(oneShot, 0u);
    ASSERT_NE(periodic, 0u);
    EXPECT_NE(oneShot, periodic);
    EXPECT_EQ(timeKillEvent(oneShot), TIMERR_NOERROR);
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(timeKillEvent(periodic), TIMERR_NOERROR);
    MSG msg;
    while (PeekMessage(&msg, window, 0, 0, PM_REMOVE)) // what came before the kill
        EXPECT_EQ(msg.wParam, WPARAM(periodic));
    const int before = calls.load();
    EXPECT_GE(before, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_EQ(calls.load(), before);
    EXPECT_FALSE(PeekMessage(&msg, window, 0, 0, PM_REMOVE));
}

std::atomic<UINT> selfId{0};
void CALLBACK SelfKillingCallback(UINT id, UINT, DWORD, DWORD, DWORD)
{
    ++calls;
    timeKillEvent(id); // from the callback itself: must not wait for itself
    selfId = id;
}

TEST_F(MmSystemTest, APeriodicEventMayKillItselfFromItsCallback)
{
    const UINT id = timeSetEvent(2, 1, SelfKillingCallback, 0, TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(selfId.load(), id);
}

TEST_F(MmSystemTest, BadArgumentsGetThePlatformsAnswers)
{
    EXPECT_EQ(timeGetDevCaps(nullptr, sizeof(TIMECAPS)), TIMERR_STRUCT);
    TIMECAPS caps;
    EXPECT_EQ(timeGetDevCaps(&caps, 2), TIMERR_STRUCT);
    EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
    EXPECT_EQ(timeEndPeriod(12345), TIMERR_NOCANDO); // never begun
    EXPECT_EQ(timeSetEvent(0, 0, PostingCallback, 0, TIME_ONESHOT), 0u);
    EXPECT_EQ(timeSetEvent(10, 0, nullptr, 0, TIME_ONESHOT), 0u);
    EXPECT_EQ(timeSetEvent(10, 0, PostingCallback, 0, 0x80), 0u);
    EXPECT_EQ(timeKillEvent(0), MMSYSERR_INVALPARAM);
    EXPECT_EQ(timeKillEvent(0xFFFF), MMSYSERR_INVALPARAM);
    // A callback posting to a window that is gone by then: dropped, no crash.
    const UINT id = timeSetEvent(5, 1, PostingCallback, DWORD(window), TIME_ONESHOT);
    ASSERT_NE(id, 0u);
    DestroyWindow(window);
    window = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}

} // namespace
