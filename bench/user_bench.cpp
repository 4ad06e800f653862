// The message queue and the multimedia timer.
//
// PostGet: posting one message and getting it back, in absolute nanoseconds and as a share
// of a reference measured in the same run (a mutex-guarded deque push and pop, the least a
// thread-safe queue does).
// TimerLateness: how late a 10 ms one-shot timeSetEvent wakes a GetMessage, over 1000 tries,
// reported as a distribution (not a benchmark iteration: each try takes 10 ms).
#include "RatioReport.h"

#include "platform/mmsystem/MmSystem.h"
#include "platform/user/User.h"
#include "platform/user/UserState.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <vector>

namespace {

HWND benchWindow()
{
    static HWND hwnd = [] {
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "Bench";
        RegisterClass(&wc);
        return CreateWindow("Bench", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
    }();
    return hwnd;
}

void postGet(benchmark::State& state)
{
    const HWND hwnd = benchWindow();
    MSG msg;
    for (auto _ : state) {
        PostMessage(hwnd, WM_USER, 1, 2);
        GetMessage(&msg, 0, 0, 0);
        benchmark::DoNotOptimize(msg);
    }
}

void dequePushPop(benchmark::State& state)
{
    std::mutex mutex;
    std::deque<MSG> queue;
    MSG msg;
    for (auto _ : state) {
        {
            std::lock_guard lock(mutex);
            queue.push_back(MSG{1, WM_USER, 1, 2, 0, {}});
        }
        {
            std::lock_guard lock(mutex);
            msg = queue.front();
            queue.pop_front();
        }
        benchmark::DoNotOptimize(msg);
    }
}

void CALLBACK postTimer(UINT id, UINT, DWORD user, DWORD, DWORD)
{
    PostMessage(HWND(user), WM_TIMER, WPARAM(id), 0);
}

void timerLateness(int tries)
{
    using Clock = std::chrono::steady_clock;
    const HWND hwnd = benchWindow();
    TIMECAPS caps;
    timeGetDevCaps(&caps, sizeof caps);
    timeBeginPeriod(caps.wPeriodMin);
    std::vector<double> lateUs;
    lateUs.reserve(std::size_t(tries));
    for (int i = 0; i < tries; ++i) {
        const Clock::time_point start = Clock::now();
        const UINT id = timeSetEvent(10, 1, postTimer, DWORD(hwnd), TIME_ONESHOT);
        MSG msg;
        do
            GetMessage(&msg, hwnd, 0, 0);
        while (msg.message != WM_TIMER || msg.wParam != WPARAM(id));
        const double elapsedUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        lateUs.push_back(elapsedUs - 10000.0);
    }
    timeEndPeriod(caps.wPeriodMin);
    std::sort(lateUs.begin(), lateUs.end());
    auto at = [&](double q) { return lateUs[std::min(lateUs.size() - 1, std::size_t(q * double(lateUs.size())))]; };
    const auto within = std::count_if(lateUs.begin(), lateUs.end(), [](double v) { return v >= 0 && v <= 1000.0; });
    std::printf("\ntimeSetEvent(10 ms) to GetMessage, %d tries: lateness in microseconds\n", tries);
    std::printf("  min %.0f  p50 %.0f  p90 %.0f  p99 %.0f  max %.0f   within 0..1 ms: %.1f%%\n", lateUs.front(), at(0.5),
        at(0.9), at(0.99), lateUs.back(), 100.0 * double(within) / double(lateUs.size()));
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("MessageDequeMutex", dequePushPop);
    benchmark::RegisterBenchmark("PostMessage_GetMessage/ref:MessageDequeMutex", postGet);
    const int status = runBenchmarksWithRatios(argc, argv);
    // PELTRANO_TIMER_TRIES shortens the timer run (each try takes 10 ms).
    const char* tries = std::getenv("PELTRANO_TIMER_TRIES");
    timerLateness(tries ? std::max(1, std::atoi(tries)) : 1000);
    return status;
}
