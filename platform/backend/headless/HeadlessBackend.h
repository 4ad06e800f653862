// The backend without a window system: windows exist only in the core, nothing is shown,
// and what a user would do is scripted by tests: the answers of message boxes and open-file
// dialogs, and actions run when a window is shown (a dialog's driver). Waiting sleeps until
// a post from any thread wakes it or the timeout passes.
#pragma once

#include "platform/user/Backend.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plt::backend {

class HeadlessBackend : public plt::user::Backend {
public:
    struct MessageBoxRecord {
        HWND owner = 0;
        std::string text;
        std::string caption;
        UINT style = 0;
        int answer = 0;
    };

    const char* name() const override { return "headless"; }

    void createWindow(HWND) override {}
    void destroyWindow(HWND hwnd) override;
    void showWindow(HWND hwnd, bool visible) override;
    void windowMoved(HWND) override {}
    void textChanged(HWND) override {}
    void menuChanged(HWND) override {}
    void enableWindow(HWND, bool) override {}
    void setFocus(HWND) override {}
    void activate(HWND) override {}
    void controlChanged(HWND) override {}
    void present(HWND, const RECT& rect) override
    {
        ++presents_;
        if (presented_.size() < kMostPresentedKept)
            presented_.push_back(rect);
    }
    void presentAll() override { ++presentAlls_; }
    void setCursor(HCURSOR) override {}

    void processEvents() override;
    void waitForEvents(int timeoutMs) override;
    void wake() override;

    int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) override;
    std::optional<std::string> openFileName(const plt::user::OpenFileRequest& request) override;
    void beep(UINT) override { ++beeps_; }

    // ---- scripting (tests)
    // The next message box answers this; without one queued, a box answers its default
    // button (MB_DEFBUTTONn of its button set).
    void pushMessageBoxAnswer(int answer) { messageBoxAnswers_.push_back(answer); }
    // The next open-file dialog chooses this path (nullopt: the user cancels); without one
    // queued the dialog is cancelled.
    void pushOpenFileAnswer(std::optional<std::string> path) { openFileAnswers_.push_back(std::move(path)); }
    // Called, from the message loop, once for every window that became visible: a test's
    // stand-in for the user in front of a dialog.
    void setOnShow(std::function<void(HWND)> action) { onShow_ = std::move(action); }

    const std::vector<MessageBoxRecord>& messageBoxes() const { return messageBoxes_; }
    const std::vector<plt::user::OpenFileRequest>& openFileRequests() const { return openFileRequests_; }
    int beeps() const { return beeps_; }
    long presents() const { return presents_; }
    // The rectangles presented since the last call (the first kMostPresentedKept of them).
    std::vector<RECT> takePresented() { return std::exchange(presented_, {}); }
    long presentAlls() const { return presentAlls_; }
    // The times the message loop waited for events (a loop that spins waits without end).
    long waits() const { return waits_; }

private:
    std::mutex wakeMutex_;
    std::condition_variable wakeCv_;
    bool woken_ = false;

    std::deque<int> messageBoxAnswers_;
    std::deque<std::optional<std::string>> openFileAnswers_;
    std::function<void(HWND)> onShow_;
    std::vector<HWND> shown_;
    std::vector<MessageBoxRecord> messageBoxes_;
    std::vector<plt::user::OpenFileRequest> openFileRequests_;
    int beeps_ = 0;
    long presents_ = 0;
    long presentAlls_ = 0;
    long waits_ = 0;
    static constexpr std::size_t kMostPresentedKept = 4096;
    std::vector<RECT> presented_;
};

// The current backend when it is the headless one, else nullptr.
HeadlessBackend* headlessBackend();

} // namespace plt::backend
