#include "tools/help-viewer/RaiseRequests.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace help_viewer {
namespace {

// The socket pair: the handler writes to [0], the notifier reads [1]. Set before the
// handler is installed and closed after it is removed.
int sockets[2] = {-1, -1};

void onSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(sockets[0], &byte, 1);
    errno = savedErrno;
}

void setBlocked(bool blocked)
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGUSR1);
    ::pthread_sigmask(blocked ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

} // namespace

void RaiseRequests::holdBack()
{
    setBlocked(true);
}

RaiseRequests::RaiseRequests(std::function<void()> onRequest) : onRequest_(std::move(onRequest))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, sockets) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(sockets[1], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        char bytes[64];
        while (::read(sockets[1], bytes, sizeof bytes) > 0) {
        }
        if (onRequest_)
            onRequest_();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGUSR1, &action, nullptr);
    setBlocked(false);
}

RaiseRequests::~RaiseRequests()
{
    if (!notifier_)
        return;
    setBlocked(true);
    notifier_.reset();
    for (int& fd : sockets) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace help_viewer
