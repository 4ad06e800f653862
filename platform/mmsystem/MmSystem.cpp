#include "platform/mmsystem/MmSystem.h"

#include "platform/mmsystem/TimerThread.h"

#include <chrono>
#include <mutex>
#include <vector>

namespace {

constexpr UINT kPeriodMin = 1;
constexpr UINT kPeriodMax = 1000000;

// Periods begun and not yet ended; only counted, since every event is served at 1 ms.
std::mutex periodsMutex;
std::vector<UINT> periods;

} // namespace

MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT size)
{
    if (!caps || size != sizeof(TIMECAPS))
        return TIMERR_STRUCT;
    caps->wPeriodMin = kPeriodMin;
    caps->wPeriodMax = kPeriodMax;
    return TIMERR_NOERROR;
}

MMRESULT timeBeginPeriod(UINT period)
{
    if (period < kPeriodMin || period > kPeriodMax)
        return TIMERR_NOCANDO;
    std::lock_guard lock(periodsMutex);
    periods.push_back(period);
    return TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT period)
{
    std::lock_guard lock(periodsMutex);
    for (auto it = periods.begin(); it != periods.end(); ++it) {
        if (*it == period) {
            periods.erase(it);
            return TIMERR_NOERROR;
        }
    }
    return TIMERR_NOCANDO;
}

UINT timeSetEvent(UINT delay, UINT, LPTIMECALLBACK callback, DWORD user, UINT flags)
{
    if (!callback || delay < kPeriodMin || delay > kPeriodMax || (flags & ~TIME_PERIODIC) != 0)
        return 0;
    return plt::mmsystem::TimerThread::instance().add(std::chrono::milliseconds(delay), (flags & TIME_PERIODIC) != 0,
        callback, user);
}

MMRESULT timeKillEvent(UINT id)
{
    if (id == 0)
        return MMSYSERR_INVALPARAM;
    return plt::mmsystem::TimerThread::instance().kill(id) ? TIMERR_NOERROR : MMSYSERR_INVALPARAM;
}

DWORD timeGetTime()
{
    using namespace std::chrono;
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
