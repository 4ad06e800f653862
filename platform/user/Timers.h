// Window timers (SetTimer). A timer does not queue messages: when the queue holds nothing
// else for a window, a due timer of it is reported as one WM_TIMER, so at most one is ever
// pending per timer, as on the platform. Removing that message starts the next period.
#pragma once

#include "platform/user/MessageQueue.h"
#include "platform/user/User.h"

#include <chrono>
#include <optional>
#include <vector>

namespace plt::user {

using Clock = std::chrono::steady_clock;

class Timers {
public:
    // Starts or restarts the timer (hwnd, id); returns the id to report (a new one for hwnd 0).
    UINT set(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC proc, Clock::time_point now);
    bool kill(HWND hwnd, UINT id);
    void killAll(HWND hwnd);
    void clear() { timers_.clear(); }

    // The WM_TIMER of the earliest due timer passing `filter`.
    std::optional<MSG> due(const MessageFilter& filter, bool remove, Clock::time_point now);
    // When the next timer that `filter` takes is due: a loop filtered to one window does not
    // wake (and spin) for another window's timer, which it could not take.
    std::optional<Clock::time_point> nextDue(const MessageFilter& filter) const;
    TIMERPROC procOf(HWND hwnd, UINT id) const;
    std::size_t count() const { return timers_.size(); }

private:
    struct Timer {
        HWND hwnd = 0;
        UINT id = 0;
        std::chrono::milliseconds period{1};
        TIMERPROC proc = nullptr;
        Clock::time_point due;
    };
    std::vector<Timer> timers_;
    UINT nextThreadTimerId_ = 1;
};

} // namespace plt::user
