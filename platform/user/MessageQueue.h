// The queue of posted messages: the source of truth for what the GUI thread handles next.
//
// Rules:
// - post() may be called from any thread; everything else from the GUI thread only;
// - messages come out in the order they were posted, among those that pass the filter;
// - a message for a window that no longer exists is dropped when it is reached;
// - the quit request is a flag beside the queue, reported when no posted message passes the
//   filter (so a filtered loop still sees it).
#pragma once

#include "platform/user/User.h"

#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace plt::user {

struct MessageFilter {
    HWND hwnd = 0;
    UINT first = 0;
    UINT last = 0;

    bool passesRange(UINT message) const
    {
        return (first == 0 && last == 0) || (message >= first && message <= last);
    }
};

class MessageQueue {
public:
    void post(const MSG& msg);

    // The first posted message passing `filter` for a window `alive` accepts (or for no
    // window); removed when `remove`. Messages for dead windows met on the way are dropped.
    std::optional<MSG> take(const MessageFilter& filter, bool remove, const std::function<bool(HWND)>& alive);

    void purge(HWND hwnd);
    void clear();
    std::size_t size() const;

    void postQuit(int exitCode);
    // The pending quit request's exit code, cleared when `remove`.
    std::optional<int> takeQuit(bool remove);

private:
    mutable std::mutex mutex_;
    std::deque<MSG> messages_;
    std::optional<int> quit_;
};

} // namespace plt::user
