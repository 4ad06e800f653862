// A scripted user for a window that runs its own message loop (a modal editor): once a
// top-level window of the given class exists, steps run one at a time from a timer, so each
// step sees the window after it handled and painted everything the step before did (a timer
// fires only when the queue is empty and nothing is left to paint). A script that runs out
// presses Escape on the window.
#pragma once

#include "platform/user/NativeEvents.h"
#include "platform/user/User.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pathtest {

class ScriptedUser {
public:
    using Step = std::function<void(HWND)>;

    // The timer runs in whatever loop runs next (the editor's own).
    void start(std::string className, std::vector<Step> steps, UINT periodMs = 1)
    {
        stop();
        active() = this;
        className_ = std::move(className);
        window_ = 0;
        steps_ = std::move(steps);
        next_ = 0;
        timer_ = SetTimer(0, 0, periodMs, &ScriptedUser::tick);
    }
    void stop()
    {
        if (timer_)
            KillTimer(0, timer_);
        timer_ = 0;
        if (active() == this)
            active() = nullptr;
    }
    ~ScriptedUser() { stop(); }

private:
    static ScriptedUser*& active()
    {
        static ScriptedUser* user = nullptr;
        return user;
    }
    static void tick(HWND, UINT, UINT, DWORD)
    {
        ScriptedUser* user = active();
        if (!user)
            return;
        if (!user->window_ && !(user->window_ = FindWindow(user->className_.c_str(), nullptr)))
            return;
        if (user->next_ < user->steps_.size()) {
            // A step may post what ends the loop; it is not run twice.
            const Step& step = user->steps_[user->next_++];
            step(user->window_);
            return;
        }
        const HWND window = user->window_;
        user->stop();
        plt::user::nativeKey(window, WM_KEYDOWN, VK_ESCAPE, 0, false);
    }

    std::string className_;
    HWND window_ = 0;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    UINT timer_ = 0;
};

} // namespace pathtest
