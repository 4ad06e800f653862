// The thread that runs multimedia timer events.
//
// Rules:
// - one thread, started with the first event and joined at exit; it sleeps until the
//   earliest due event (with the kernel's timer slack at its minimum) and runs due callbacks
//   in due order, without holding the lock;
// - kill() of an event whose callback is running waits until the callback has returned,
//   unless it is called by that callback itself; afterwards the callback never runs again;
// - a one-shot event is gone once its callback starts; a periodic event's next due time is
//   counted from its previous due time, so periods do not drift.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace plt::mmsystem {

using Callback = void (*)(unsigned id, unsigned msg, std::uint32_t user, std::uint32_t dw1, std::uint32_t dw2);

class TimerThread {
public:
    using Clock = std::chrono::steady_clock;

    static TimerThread& instance();
    ~TimerThread();

    // The new event's id (1..0xFFFF, not in use), or 0 when every id is taken.
    unsigned add(std::chrono::milliseconds delay, bool periodic, Callback callback, std::uint32_t user);
    bool kill(unsigned id);
    std::size_t pending() const;

private:
    TimerThread() = default;
    void run();

    struct Event {
        unsigned id = 0;
        Clock::time_point due;
        std::chrono::milliseconds period{0};
        bool periodic = false;
        Callback callback = nullptr;
        std::uint32_t user = 0;
    };

    mutable std::mutex mutex_;
    std::condition_variable changed_;   // events added or killed, or stop
    std::condition_variable finished_;  // a callback returned
    std::vector<Event> events_;
    unsigned running_ = 0;              // id of the callback running now, 0 when none
    unsigned nextId_ = 1;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace plt::mmsystem
