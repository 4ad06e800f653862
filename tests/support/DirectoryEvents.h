// What happens to the entries of one directory while a test watches it (inotify): how often
// each was opened, created, or had another entry renamed onto it. Shows how many times a
// piece of code reads or replaces a file, whatever calls it makes to do so.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

namespace testsupport {

class DirectoryEvents {
public:
    struct Counts {
        int opened = 0;
        int created = 0;
        int renamedOnto = 0;
    };

    explicit DirectoryEvents(const std::filesystem::path& directory)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ < 0 || ::inotify_add_watch(fd_, directory.c_str(), IN_OPEN | IN_CREATE | IN_MOVED_TO) < 0)
            throw std::runtime_error("inotify is not available");
    }
    DirectoryEvents(const DirectoryEvents&) = delete;
    DirectoryEvents& operator=(const DirectoryEvents&) = delete;
    ~DirectoryEvents() { ::close(fd_); }

    // What happened to the entry `name` so far ("" is the directory itself).
    Counts of(const std::string& name)
    {
        drain();
        return counts_[name];
    }
    // What happened to all entries so far.
    Counts total()
    {
        drain();
        Counts sum;
        for (const auto& [name, c] : counts_) {
            sum.opened += c.opened;
            sum.created += c.created;
            sum.renamedOnto += c.renamedOnto;
        }
        return sum;
    }
    // More happened than the kernel keeps: the counts are too low.
    bool overflowed()
    {
        drain();
        return overflowed_;
    }

private:
    void drain()
    {
        alignas(inotify_event) char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                if (event->mask & IN_Q_OVERFLOW)
                    overflowed_ = true;
                Counts& c = counts_[event->len ? std::string(event->name) : std::string()];
                c.opened += (event->mask & IN_OPEN) ? 1 : 0;
                c.created += (event->mask & IN_CREATE) ? 1 : 0;
                c.renamedOnto += (event->mask & IN_MOVED_TO) ? 1 : 0;
            }
        }
    }

    int fd_;
    std::map<std::string, Counts> counts_;
    bool overflowed_ = false;
};

} // namespace testsupport
