// This program's end of the DDE transport: a listening Unix-domain socket "<pid>.sock" in
// the private runtime directory, the connections to other programs, and a reader thread.
//
// Rules:
// - Sockets are SOCK_SEQPACKET, so a frame arrives whole or not at all; a connection is kept
//   only when its peer runs as this user (SO_PEERCRED), and the peer's process id names it.
// - The reader thread alone accepts, receives and closes; it puts every frame (decoded and
//   checked, DdeFrame.h) and every end of a connection into the inbox, then wakes the GUI
//   thread through the backend. The GUI thread alone sends, and takes from the inbox.
// - A connection is shared: the GUI thread may send on one the reader has just found closed;
//   the send then fails, nothing worse.
// - The socket file is removed when the endpoint goes; a socket file nobody listens on (its
//   program ended without removing it) is removed by the next program that tries it.
#pragma once

#include "platform/kernel/UniqueFd.h"
#include "platform/user/DdeFrame.h"

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace plt::user {

struct DdeConnection {
    explicit DdeConnection(plt::kernel::UniqueFd socket, pid_t peer) : fd(std::move(socket)), pid(peer) {}
    plt::kernel::UniqueFd fd;
    pid_t pid = 0;
    std::atomic<bool> open{true};
};

struct DdeIncoming {
    std::shared_ptr<DdeConnection> from;
    std::optional<Frame> frame; // none: the connection ended
};

class DdeEndpoint {
public:
    // Listens in `directory`; nullptr when the socket cannot be made there.
    static std::unique_ptr<DdeEndpoint> open(const std::filesystem::path& directory);
    DdeEndpoint(const DdeEndpoint&) = delete;
    DdeEndpoint& operator=(const DdeEndpoint&) = delete;
    ~DdeEndpoint();

    const std::filesystem::path& directory() const { return directory_; }

    // The process ids of the other programs listening in the directory.
    std::vector<pid_t> peers() const;
    // An open connection to `pid`, made when there is none; nullptr when it cannot be made.
    std::shared_ptr<DdeConnection> connectionTo(pid_t pid);
    // Sends one frame; false when the connection is closed or the peer does not take it
    // within a second.
    bool send(DdeConnection& connection, const Frame& frame);

    std::optional<DdeIncoming> take();
    // Waits until the inbox holds something or `deadline` passes.
    void waitUntil(std::chrono::steady_clock::time_point deadline);
    bool hasIncoming() const;

private:
    DdeEndpoint(std::filesystem::path directory, plt::kernel::UniqueFd listener, plt::kernel::UniqueFd wakeup);
    void run();
    void adopt(plt::kernel::UniqueFd socket);
    void receive(const std::shared_ptr<DdeConnection>& connection, std::vector<std::byte>& buffer);
    void push(DdeIncoming incoming);

    std::filesystem::path directory_;
    std::filesystem::path socketPath_;
    plt::kernel::UniqueFd listener_;
    plt::kernel::UniqueFd wakeup_; // eventfd: stop, or a new connection to watch
    std::atomic<bool> stopping_{false};

    mutable std::mutex mutex_; // connections_ and inbox_
    std::condition_variable arrived_;
    std::vector<std::shared_ptr<DdeConnection>> connections_;
    std::deque<DdeIncoming> inbox_;

    std::thread reader_;
};

} // namespace plt::user
