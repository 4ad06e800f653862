#include "platform/mmsystem/TimerThread.h"

#include <sys/prctl.h>

#include <algorithm>

namespace plt::mmsystem {

TimerThread& TimerThread::instance()
{
    static TimerThread timers;
    return timers;
}

TimerThread::~TimerThread()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        events_.clear();
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

unsigned TimerThread::add(std::chrono::milliseconds delay, bool periodic, Callback callback, std::uint32_t user)
{
    std::lock_guard lock(mutex_);
    if (events_.size() >= 0xFFFF)
        return 0;
    // Ids wrap within 16 bits (the pacing code keeps one in a word) and skip those in use
    // and the one whose callback may still be running.
    unsigned id = nextId_;
    auto inUse = [&](unsigned candidate) {
        return candidate == running_
            || std::any_of(events_.begin(), events_.end(), [&](const Event& e) { return e.id == candidate; });
    };
    while (inUse(id))
        id = id % 0xFFFF + 1;
    nextId_ = id % 0xFFFF + 1;
    events_.push_back(Event{id, Clock::now() + delay, delay, periodic, callback, user});
    if (!thread_.joinable())
        thread_ = std::thread([this] { run(); });
    changed_.notify_all();
    return id;
}

bool TimerThread::kill(unsigned id)
{
    std::unique_lock lock(mutex_);
    const auto before = events_.size();
    std::erase_if(events_, [&](const Event& e) { return e.id == id; });
    const bool found = events_.size() != before;
    const bool runningNow = running_ == id && id != 0;
    if (runningNow && std::this_thread::get_id() != thread_.get_id())
        finished_.wait(lock, [&] { return running_ != id; });
    if (found)
        changed_.notify_all();
    return found || runningNow;
}

std::size_t TimerThread::pending() const
{
    std::lock_guard lock(mutex_);
    return events_.size();
}

void TimerThread::run()
{
    // Wake-ups as close to the due time as the kernel allows.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (events_.empty()) {
            changed_.wait(lock);
            continue;
        }
        auto next = std::min_element(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.due < b.due; });
        const Clock::time_point due = next->due;
        if (Clock::now() < due) {
            changed_.wait_until(lock, due);
            continue;
        }
        Event event = *next;
        if (event.periodic)
            next->due += event.period;
        else
            events_.erase(next);
        running_ = event.id;
        lock.unlock();
        event.callback(event.id, 0, event.user, 0, 0);
        lock.lock();
        running_ = 0;
        finished_.notify_all();
    }
}

} // namespace plt::mmsystem
