#include "platform/user/DdeEndpoint.h"

#include "platform/user/Backend.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>
#include <system_error>

namespace plt::user {

using plt::kernel::UniqueFd;

namespace {

std::filesystem::path socketPathOf(const std::filesystem::path& directory, pid_t pid)
{
    return directory / (std::to_string(pid) + ".sock");
}

// The address of `path`; false when the path does not fit an address.
bool addressOf(const std::filesystem::path& path, sockaddr_un& address)
{
    const std::string& s = path.native();
    if (s.size() >= sizeof(address.sun_path))
        return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, s.c_str(), s.size() + 1);
    return true;
}

// The peer's process id when it runs as this user; nullopt otherwise.
std::optional<pid_t> trustedPeer(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return std::nullopt;
    if (credentials.uid != ::getuid())
        return std::nullopt;
    return credentials.pid;
}

// A peer that stops reading must not stop this program: a send waits a second at most.
void limitSendTime(int fd)
{
    timeval limit{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

void notify(int eventFd)
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(eventFd, &one, sizeof one);
}

} // namespace

std::unique_ptr<DdeEndpoint> DdeEndpoint::open(const std::filesystem::path& directory)
{
    sockaddr_un address{};
    const std::filesystem::path path = socketPathOf(directory, ::getpid());
    if (!addressOf(path, address))
        return nullptr;
    UniqueFd listener(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (!listener)
        return nullptr;
    ::unlink(path.c_str()); // left by an ended program that had this process id
    if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener.get(), 16) != 0)
        return nullptr;
    UniqueFd wakeup(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wakeup) {
        ::unlink(path.c_str());
        return nullptr;
    }
    return std::unique_ptr<DdeEndpoint>(new DdeEndpoint(directory, std::move(listener), std::move(wakeup)));
}

DdeEndpoint::DdeEndpoint(std::filesystem::path directory, UniqueFd listener, UniqueFd wakeup)
    : directory_(std::move(directory)), socketPath_(socketPathOf(directory_, ::getpid())),
      listener_(std::move(listener)), wakeup_(std::move(wakeup))
{
    reader_ = std::thread([this] { run(); });
}

DdeEndpoint::~DdeEndpoint()
{
    stopping_ = true;
    notify(wakeup_.get());
    if (reader_.joinable())
        reader_.join();
    ::unlink(socketPath_.c_str());
}

std::vector<pid_t> DdeEndpoint::peers() const
{
    std::vector<pid_t> list;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= 5 || name.compare(name.size() - 5, 5, ".sock") != 0)
            continue;
        pid_t pid = 0;
        const char* end = name.data() + name.size() - 5;
        const auto [stop, bad] = std::from_chars(name.data(), end, pid);
        if (bad == std::errc() && stop == end && pid > 0 && pid != ::getpid())
            list.push_back(pid);
    }
    std::sort(list.begin(), list.end());
    return list;
}

std::shared_ptr<DdeConnection> DdeEndpoint::connectionTo(pid_t pid)
{
    {
        std::lock_guard lock(mutex_);
        for (const auto& c : connections_)
            if (c->pid == pid && c->open)
                return c;
    }
    sockaddr_un address{};
    const std::filesystem::path path = socketPathOf(directory_, pid);
    if (!addressOf(path, address))
        return nullptr;
    UniqueFd socket(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (!socket)
        return nullptr;
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno == ECONNREFUSED)
            ::unlink(path.c_str()); // nobody listens: its program ended
        return nullptr;
    }
    const std::optional<pid_t> peer = trustedPeer(socket.get());
    if (!peer || *peer != pid)
        return nullptr;
    limitSendTime(socket.get());
    auto connection = std::make_shared<DdeConnection>(std::move(socket), pid);
    {
        std::lock_guard lock(mutex_);
        connections_.push_back(connection);
    }
    notify(wakeup_.get()); // the reader watches the new connection too
    return connection;
}

bool DdeEndpoint::send(DdeConnection& connection, const Frame& frame)
{
    if (!connection.open)
        return false;
    const std::vector<std::byte> bytes = encodeFrame(frame);
    for (;;) {
        const ssize_t n = ::send(connection.fd.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        return n == ssize_t(bytes.size());
    }
}

std::optional<DdeIncoming> DdeEndpoint::take()
{
    std::lock_guard lock(mutex_);
    if (inbox_.empty())
        return std::nullopt;
    DdeIncoming incoming = std::move(inbox_.front());
    inbox_.pop_front();
    return incoming;
}

void DdeEndpoint::waitUntil(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(mutex_);
    arrived_.wait_until(lock, deadline, [&] { return !inbox_.empty(); });
}

bool DdeEndpoint::hasIncoming() const
{
    std::lock_guard lock(mutex_);
    return !inbox_.empty();
}

void DdeEndpoint::push(DdeIncoming incoming)
{
    {
        std::lock_guard lock(mutex_);
        inbox_.push_back(std::move(incoming));
    }
    arrived_.notify_all();
    backend().wake();
}

void DdeEndpoint::adopt(UniqueFd socket)
{
    const std::optional<pid_t> peer = trustedPeer(socket.get());
    if (!peer)
        return; // another user's program: the connection is closed at once
    limitSendTime(socket.get());
    std::lock_guard lock(mutex_);
    connections_.push_back(std::make_shared<DdeConnection>(std::move(socket), *peer));
}

void DdeEndpoint::receive(const std::shared_ptr<DdeConnection>& connection, std::vector<std::byte>& buffer)
{
    for (;;) {
        const ssize_t n = ::recv(connection->fd.get(), buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n <= 0) {
            connection->open = false;
            {
                std::lock_guard lock(mutex_);
                std::erase(connections_, connection);
            }
            push(DdeIncoming{connection, std::nullopt});
            return;
        }
        // A frame longer than the buffer was cut: it is garbage, as is anything decodeFrame
        // refuses.
        if (std::size_t(n) > kMaxFrameBytes)
            continue;
        if (std::optional<Frame> frame = decodeFrame(std::span(buffer.data(), std::size_t(n))))
            push(DdeIncoming{connection, std::move(frame)});
    }
}

void DdeEndpoint::run()
{
    std::vector<std::byte> buffer(kMaxFrameBytes + 1);
    std::vector<pollfd> fds;
    std::vector<std::shared_ptr<DdeConnection>> watched;
    while (!stopping_) {
        {
            std::lock_guard lock(mutex_);
            watched = connections_;
        }
        fds.assign({pollfd{wakeup_.get(), POLLIN, 0}, pollfd{listener_.get(), POLLIN, 0}});
        for (const auto& c : watched)
            fds.push_back(pollfd{c->fd.get(), POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(wakeup_.get(), &count, sizeof count);
        }
        if (fds[1].revents & POLLIN) {
            UniqueFd socket(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
            if (socket)
                adopt(std::move(socket));
        }
        for (std::size_t i = 0; i < watched.size(); ++i)
            if (fds[i + 2].revents)
                receive(watched[i], buffer);
    }
}

} // namespace plt::user
