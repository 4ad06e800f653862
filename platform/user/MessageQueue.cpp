#include "platform/user/MessageQueue.h"

namespace plt::user {

void MessageQueue::post(const MSG& msg)
{
    std::lock_guard lock(mutex_);
    messages_.push_back(msg);
}

std::optional<MSG> MessageQueue::take(const MessageFilter& filter, bool remove, const std::function<bool(HWND)>& alive)
{
    std::lock_guard lock(mutex_);
    for (auto it = messages_.begin(); it != messages_.end();) {
        if (it->hwnd != 0 && !alive(it->hwnd)) {
            it = messages_.erase(it);
            continue;
        }
        if ((filter.hwnd == 0 || it->hwnd == filter.hwnd) && filter.passesRange(it->message)) {
            MSG found = *it;
            if (remove)
                messages_.erase(it);
            return found;
        }
        ++it;
    }
    return std::nullopt;
}

void MessageQueue::purge(HWND hwnd)
{
    std::lock_guard lock(mutex_);
    std::erase_if(messages_, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

void MessageQueue::clear()
{
    std::lock_guard lock(mutex_);
    messages_.clear();
    quit_.reset();
}

std::size_t MessageQueue::size() const
{
    std::lock_guard lock(mutex_);
    return messages_.size();
}

void MessageQueue::postQuit(int exitCode)
{
    std::lock_guard lock(mutex_);
    quit_ = exitCode;
}

std::optional<int> MessageQueue::takeQuit(bool remove)
{
    std::lock_guard lock(mutex_);
    std::optional<int> code = quit_;
    if (remove)
        quit_.reset();
    return code;
}

} // namespace plt::user
