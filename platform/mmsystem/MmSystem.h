// The multimedia timer calls, with the platform's names, constants and return values:
// device capabilities, resolution periods, one-shot and periodic events, and the
// millisecond clock.
//
// Events run on one high-resolution timer thread of their own. A callback runs there, not
// on the GUI thread: it may only post (PostMessage is safe from any thread). Once
// timeKillEvent has returned, the event's callback is not running and never runs again.
#pragma once

#include "platform/Win16Types.h"

using MMRESULT = UINT;
// TIMECALLBACK: (event id, reserved, the caller's dwUser, reserved, reserved).
using LPTIMECALLBACK = void (*)(UINT idEvent, UINT msg, DWORD dwUser, DWORD dw1, DWORD dw2);

constexpr MMRESULT TIMERR_NOERROR = 0;
constexpr MMRESULT TIMERR_NOCANDO = 97;
constexpr MMRESULT TIMERR_STRUCT = 129;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;

constexpr UINT TIME_ONESHOT = 0x0000;
constexpr UINT TIME_PERIODIC = 0x0001;

// TIMECAPS. Periods are milliseconds.
struct TIMECAPS {
    UINT wPeriodMin = 0;
    UINT wPeriodMax = 0;
};
using LPTIMECAPS = TIMECAPS*;

// Period range 1 ms .. 1000000 ms. TIMERR_STRUCT for a null record or a size other than
// sizeof(TIMECAPS).
MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT size);
// TIMERR_NOCANDO for a period outside the range; every begun period needs its end.
MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);
// The event's id (never 0), or 0 for a delay outside the period range, a null callback or
// an unknown flag.
UINT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD user, UINT flags);
// MMSYSERR_INVALPARAM for an id that names no pending event.
MMRESULT timeKillEvent(UINT id);
// Milliseconds of the monotonic clock (the same clock as GetTickCount), wrapping at 32 bits.
DWORD timeGetTime();
