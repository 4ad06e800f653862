#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/user/User.h"

#include <algorithm>
#include <chrono>

namespace plt::backend {

void HeadlessBackend::destroyWindow(HWND hwnd)
{
    std::erase(shown_, hwnd);
}

void HeadlessBackend::showWindow(HWND hwnd, bool visible)
{
    // The user acts on top-level windows; their controls show with them.
    if (visible && onShow_ && !(GetWindowLong(hwnd, GWL_STYLE) & LONG(WS_CHILD)))
        shown_.push_back(hwnd);
}

void HeadlessBackend::processEvents()
{
    // The action may show further windows (a message box from a dialog's button), so the
    // list is taken first.
    while (!shown_.empty() && onShow_) {
        const HWND hwnd = shown_.front();
        shown_.erase(shown_.begin());
        auto action = onShow_;
        action(hwnd);
    }
}

void HeadlessBackend::waitForEvents(int timeoutMs)
{
    ++waits_;
    std::unique_lock lock(wakeMutex_);
    if (timeoutMs < 0)
        wakeCv_.wait(lock, [&] { return woken_; });
    else
        wakeCv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return woken_; });
    woken_ = false;
}

void HeadlessBackend::wake()
{
    {
        std::lock_guard lock(wakeMutex_);
        woken_ = true;
    }
    wakeCv_.notify_one();
}

int HeadlessBackend::messageBox(HWND owner, const std::string& text, const std::string& caption, UINT style)
{
    int answer = 0;
    if (!messageBoxAnswers_.empty()) {
        answer = messageBoxAnswers_.front();
        messageBoxAnswers_.pop_front();
    } else {
        static constexpr int kButtons[6][3] = {
            {IDOK, IDOK, IDOK},
            {IDOK, IDCANCEL, IDCANCEL},
            {IDABORT, IDRETRY, IDIGNORE},
            {IDYES, IDNO, IDCANCEL},
            {IDYES, IDNO, IDNO},
            {IDRETRY, IDCANCEL, IDCANCEL},
        };
        const UINT set = std::min<UINT>(style & MB_TYPEMASK, 5);
        const UINT def = std::min<UINT>((style & MB_DEFMASK) >> 8, 2);
        answer = kButtons[set][def];
    }
    messageBoxes_.push_back({owner, text, caption, style, answer});
    return answer;
}

std::optional<std::string> HeadlessBackend::openFileName(const plt::user::OpenFileRequest& request)
{
    openFileRequests_.push_back(request);
    if (openFileAnswers_.empty())
        return std::nullopt;
    std::optional<std::string> answer = std::move(openFileAnswers_.front());
    openFileAnswers_.pop_front();
    return answer;
}

} // namespace plt::backend
