#include "platform/user/Timers.h"

#include <algorithm>

namespace plt::user {

UINT Timers::set(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC proc, Clock::time_point now)
{
    const std::chrono::milliseconds period(std::max<UINT>(elapseMs, 1));
    if (hwnd == 0) {
        // A thread timer: the id is ours to choose, never one in use.
        id = nextThreadTimerId_++;
        if (nextThreadTimerId_ > 0xFFFF) // the id travels in a 16-bit wParam
            nextThreadTimerId_ = 1;
    }
    for (Timer& t : timers_) {
        if (t.hwnd == hwnd && t.id == id) {
            t.period = period;
            t.proc = proc;
            t.due = now + period;
            return id;
        }
    }
    timers_.push_back(Timer{hwnd, id, period, proc, now + period});
    return hwnd == 0 ? id : (id != 0 ? id : 1);
}

bool Timers::kill(HWND hwnd, UINT id)
{
    const auto before = timers_.size();
    std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    return timers_.size() != before;
}

void Timers::killAll(HWND hwnd)
{
    std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd; });
}

std::optional<MSG> Timers::due(const MessageFilter& filter, bool remove, Clock::time_point now)
{
    if (!filter.passesRange(WM_TIMER))
        return std::nullopt;
    Timer* earliest = nullptr;
    for (Timer& t : timers_) {
        if (t.due > now || (filter.hwnd != 0 && t.hwnd != filter.hwnd))
            continue;
        if (!earliest || t.due < earliest->due)
            earliest = &t;
    }
    if (!earliest)
        return std::nullopt;
    MSG msg;
    msg.hwnd = earliest->hwnd;
    msg.message = WM_TIMER;
    msg.wParam = static_cast<WPARAM>(earliest->id);
    msg.lParam = 0;
    if (remove)
        earliest->due = now + earliest->period;
    return msg;
}

std::optional<Clock::time_point> Timers::nextDue(const MessageFilter& filter) const
{
    if (!filter.passesRange(WM_TIMER))
        return std::nullopt;
    std::optional<Clock::time_point> next;
    for (const Timer& t : timers_) {
        if (filter.hwnd != 0 && t.hwnd != filter.hwnd)
            continue;
        if (!next || t.due < *next)
            next = t.due;
    }
    return next;
}

TIMERPROC Timers::procOf(HWND hwnd, UINT id) const
{
    for (const Timer& t : timers_)
        if (t.hwnd == hwnd && t.id == id)
            return t.proc;
    return nullptr;
}

} // namespace plt::user
