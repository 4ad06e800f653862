#include "platform/user/HelpViewers.h"

#include "platform/kernel/Module.h"
#include "platform/kernel/PathLookup.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <thread>

namespace fs = std::filesystem;

namespace plt::user {
namespace {

constexpr const char* kViewerName = "peltrano-help";

// posix_spawn's two option records, destroyed with their owner.
class SpawnAttributes {
public:
    SpawnAttributes() { ok_ = ::posix_spawnattr_init(&attributes_) == 0; }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    ~SpawnAttributes()
    {
        if (ok_)
            ::posix_spawnattr_destroy(&attributes_);
    }
    bool ok() const { return ok_; }
    posix_spawnattr_t* get() { return &attributes_; }

private:
    posix_spawnattr_t attributes_{};
    bool ok_ = false;
};

class SpawnFileActions {
public:
    SpawnFileActions() { ok_ = ::posix_spawn_file_actions_init(&actions_) == 0; }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;
    ~SpawnFileActions()
    {
        if (ok_)
            ::posix_spawn_file_actions_destroy(&actions_);
    }
    bool ok() const { return ok_; }
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
    bool ok_ = false;
};

// The viewer's process, or nullopt when it cannot be started (the header says what it gets).
std::optional<pid_t> spawnViewer(const fs::path& program, const fs::path& document)
{
    std::string programName = program.string();
    std::string documentName = document.string();
    std::vector<char*> argv{programName.data()};
    if (!documentName.empty())
        argv.push_back(documentName.data());
    argv.push_back(nullptr);

    SpawnFileActions actions;
    SpawnAttributes attributes;
    if (!actions.ok() || !attributes.ok())
        return std::nullopt;
    // The program's files, sockets and pipes stay its own: a viewer that outlives it must not
    // hold them open.
    if (::posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1) != 0)
        return std::nullopt;
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGTERM, SIGUSR1, SIGINT, SIGHUP, SIGPIPE, SIGCHLD})
        sigaddset(&defaults, signal);
    if (::posix_spawnattr_setsigmask(attributes.get(), &blocked) != 0
        || ::posix_spawnattr_setsigdefault(attributes.get(), &defaults) != 0
        || ::posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) != 0)
        return std::nullopt;

    pid_t pid = 0;
    if (::posix_spawn(&pid, programName.c_str(), actions.get(), attributes.get(), argv.data(), environ) != 0)
        return std::nullopt;
    return pid;
}

// True when `pid` has ended and is reaped (or was reaped by someone else, or was never ours).
bool reaped(pid_t pid)
{
    for (;;) {
        const pid_t result = ::waitpid(pid, nullptr, WNOHANG);
        if (result == pid)
            return true;
        if (result == 0)
            return false;
        if (errno != EINTR)
            return true; // ECHILD: no such child any more
    }
}

void waitBlocking(pid_t pid)
{
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

void HelpViewers::setProgram(fs::path program)
{
    const std::lock_guard lock(mutex_);
    program_ = std::move(program);
}

fs::path HelpViewers::program() const
{
    const std::lock_guard lock(mutex_);
    if (!program_.empty())
        return program_;
    const fs::path directory = plt::kernel::programDirectory();
    return directory.empty() ? fs::path() : directory / kViewerName; // never one of the current directory
}

bool HelpViewers::show(const fs::path& document)
{
    const fs::path viewer = program();
    const std::lock_guard lock(mutex_);
    reapLocked();
    if (const auto known = findLocked(document); known != viewers_.end()) {
        ::kill(known->pid, SIGUSR1);
        return true;
    }
    if (viewer.empty() || ::access(viewer.c_str(), X_OK) != 0)
        return false;
    const std::optional<pid_t> pid = spawnViewer(viewer, document);
    if (!pid)
        return false;
    viewers_.push_back({document.string(), *pid});
    return true;
}

void HelpViewers::quit(const fs::path& document)
{
    const std::lock_guard lock(mutex_);
    reapLocked();
    const auto known = findLocked(document);
    if (known == viewers_.end())
        return;
    const pid_t pid = known->pid;
    viewers_.erase(known);
    ::kill(pid, SIGTERM);
    ::kill(pid, SIGCONT); // a stopped viewer takes its SIGTERM only once it runs
    const auto deadline = std::chrono::steady_clock::now() + kQuitGrace;
    while (!reaped(pid)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            waitBlocking(pid);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void HelpViewers::reap()
{
    const std::lock_guard lock(mutex_);
    reapLocked();
}

std::optional<pid_t> HelpViewers::viewerOf(const fs::path& document)
{
    const std::lock_guard lock(mutex_);
    reapLocked();
    const auto known = findLocked(document);
    return known == viewers_.end() ? std::nullopt : std::optional<pid_t>(known->pid);
}

std::size_t HelpViewers::running()
{
    const std::lock_guard lock(mutex_);
    reapLocked();
    return viewers_.size();
}

void HelpViewers::reapLocked()
{
    std::erase_if(viewers_, [](const Viewer& viewer) { return reaped(viewer.pid); });
}

std::vector<HelpViewers::Viewer>::iterator HelpViewers::findLocked(const fs::path& document)
{
    const std::string name = document.string();
    return std::find_if(viewers_.begin(), viewers_.end(),
        [&](const Viewer& viewer) { return plt::kernel::equalsIgnoreCase(viewer.document, name); });
}

HelpViewers& helpViewers()
{
    static HelpViewers viewers;
    return viewers;
}

void setHelpViewerPath(fs::path program)
{
    helpViewers().setProgram(std::move(program));
}

} // namespace plt::user
