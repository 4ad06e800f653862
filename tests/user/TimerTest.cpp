// Window timers: WM_TIMER made when due, at most one pending per timer, none after a kill
// or after the window is gone. Waits are generous: only order and presence are checked.
#include "UserTestSupport.h"

#include <chrono>
#include <thread>

using namespace usertest;

namespace {

int timerMessages(HWND hwnd, UINT id)
{
    int n = 0;
    MSG msg;
    while (PeekMessage(&msg, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE))
        n += msg.wParam == id;
    return n;
}

TEST_F(UserTest, ATimerFiresOnceHoweverLongItWasNotServed)
{
    const HWND a = makeWindow();
    drain();
    EXPECT_EQ(SetTimer(a, 5000, 5, nullptr), 5000u);
    std::this_thread::sleep_for(std::chrono::milliseconds(60)); // a dozen periods
    EXPECT_EQ(timerMessages(a, 5000), 1);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, a, WM_TIMER, WM_TIMER)); // waits for the next period
    EXPECT_EQ(msg.wParam, 5000);
    EXPECT_TRUE(KillTimer(a, 5000));
    EXPECT_FALSE(KillTimer(a, 5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(timerMessages(a, 5000), 0);
}

// A loop filtered to one window sleeps through another window's due timer and a thread
// timer, which it cannot take, until its own message comes: it does not spin on them.
TEST_F(UserTest, AFilteredWaitSleepsThroughTimersItCannotTake)
{
    const HWND a = makeWindow();
    const HWND b = makeWindow();
    drain();
    SetTimer(b, 7, 1, nullptr);
    const UINT thread = SetTimer(0, 0, 1, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(5)); // both due
    std::thread poster([a] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PostMessage(a, WM_USER + 1, 0, 0);
    });
    const long waitsBefore = headless().waits();
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, a, 0, 0));
    poster.join();
    EXPECT_EQ(msg.message, UINT(WM_USER + 1));
    EXPECT_LT(headless().waits() - waitsBefore, 10) << "the wait woke again and again for timers it cannot take";
    KillTimer(b, 7);
    KillTimer(0, thread);
}

TEST_F(UserTest, PostedMessagesGoBeforeTimersAndTimersDieWithTheirWindow)
{
    const HWND a = makeWindow();
    const HWND b = makeWindow();
    drain();
    SetTimer(a, 1, 1, nullptr);
    SetTimer(b, 2, 1, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    PostMessage(a, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER);
    DestroyWindow(b);
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.hwnd, a);
    KillTimer(a, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(PeekMessage(&msg, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
}

int procCalls = 0;
void CALLBACK CountingTimerProc(HWND, UINT, UINT, DWORD)
{
    ++procCalls;
}

TEST_F(UserTest, AThreadTimerCallsItsProcedureThroughDispatch)
{
    procCalls = 0;
    const UINT id = SetTimer(0, 0, 1, CountingTimerProc);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(SetTimer(0, 0, 1, nullptr), 0u); // a thread timer needs a procedure
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, WM_TIMER, WM_TIMER));
    EXPECT_EQ(msg.hwnd, 0);
    DispatchMessage(&msg);
    EXPECT_EQ(procCalls, 1);
    EXPECT_TRUE(KillTimer(0, id));
}

} // namespace
