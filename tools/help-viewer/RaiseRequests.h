// SIGUSR1 as a request to come to the front. The program that started the viewer sends it
// when its user asks for this help again. The signal handler only writes a byte to a socket;
// a notifier on the GUI thread reads it and calls back, so no Qt call runs in the handler.
//
// WinHelp starts the viewer with SIGUSR1 blocked, and holdBack() blocks it in a viewer
// started by hand, before any thread exists: a request sent before the handler is in place
// waits instead of ending the viewer, and only the GUI thread ever takes it.
#pragma once

#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace help_viewer {

class RaiseRequests {
public:
    // Blocks SIGUSR1 in the calling thread and the threads it starts later.
    static void holdBack();

    // Installs the handler and unblocks SIGUSR1 in the calling (GUI) thread. Without a
    // socket the requests stay blocked, and so are ignored.
    explicit RaiseRequests(std::function<void()> onRequest);
    RaiseRequests(const RaiseRequests&) = delete;
    RaiseRequests& operator=(const RaiseRequests&) = delete;
    ~RaiseRequests();

private:
    std::function<void()> onRequest_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace help_viewer
