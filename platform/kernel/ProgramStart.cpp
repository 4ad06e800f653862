#include "platform/kernel/ProgramStart.h"

#include "platform/kernel/Kernel.h"
#include "platform/kernel/Module.h"
#include "platform/kernel/PathLookup.h"
#include "platform/kernel/UniqueFd.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace plt::kernel {

namespace {

constexpr const char* kShowCommandVariable = "PELTRANO_SHOW_COMMAND";
constexpr const char* kStartedVariable = "PELTRANO_STARTED";

// WinExec's error results.
constexpr UINT kOutOfMemory = 0;
constexpr UINT kFileNotFound = 2;
constexpr UINT kPathNotFound = 3;
constexpr UINT kAccessDenied = 5;
constexpr UINT kInvalidExe = 11;

UINT errorOfErrno(int error)
{
    switch (error) {
    case ENOMEM:
    case EAGAIN: return kOutOfMemory;
    case ENOTDIR: return kPathNotFound;
    case EACCES:
    case EPERM: return kAccessDenied;
    case ENOEXEC:
    case E2BIG:
    case ELIBBAD: return kInvalidExe;
    default: return kFileNotFound;
    }
}

std::vector<std::string> wordsOf(std::string_view line)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// The name itself, then the name without a DOS program ending.
std::vector<std::string> spellingsOf(const std::string& name)
{
    std::vector<std::string> names{name};
    if (name.size() > 4) {
        const std::string_view ending(name.data() + name.size() - 4, 4);
        if (equalsIgnoreCase(ending, ".EXE") || equalsIgnoreCase(ending, ".COM"))
            names.push_back(name.substr(0, name.size() - 4));
    }
    return names;
}

struct Lookup {
    std::optional<std::filesystem::path> program;
    UINT error = kFileNotFound;
};

// Tries `dir`/`name` in each spelling; remembers a match that may not be run.
void tryIn(const std::filesystem::path& dir, const std::string& name, Lookup& lookup)
{
    for (const std::string& spelling : spellingsOf(name)) {
        const std::string candidate = dir.empty() ? spelling : (dir / spelling).string();
        const std::optional<std::filesystem::path> found = findExisting(candidate);
        struct stat st {};
        if (!found || ::stat(found->c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::access(found->c_str(), X_OK) == 0) {
            lookup.program = found;
            return;
        }
        lookup.error = kAccessDenied;
    }
}

Lookup findProgram(const std::string& word)
{
    Lookup lookup;
    const std::string name = toPosixSeparators(word);
    if (name.find('/') != std::string::npos) {
        const std::filesystem::path parent = std::filesystem::path(name).parent_path();
        if (!parent.empty() && !findExisting(parent.string()))
            lookup.error = kPathNotFound;
        else
            tryIn({}, name, lookup);
        return lookup;
    }
    tryIn(programDirectory(), name, lookup);
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "";
    while (!lookup.program && !dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        tryIn(dir.empty() ? std::filesystem::path(".") : std::filesystem::path(dir), name, lookup);
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    }
    return lookup;
}

// What the middle process of the double fork reports on the pipe.
struct StartReport {
    int started = 0; // 1: `value` is the new process's id; 0: `value` is an errno
    int value = 0;
};

void writeReport(int fd, int started, int value)
{
    const StartReport report{started, value};
    [[maybe_unused]] const ssize_t n = ::write(fd, &report, sizeof report);
}

// Reads one report; false at the end of the pipe.
bool readReport(int fd, StartReport& report)
{
    for (;;) {
        const ssize_t n = ::read(fd, &report, sizeof report);
        if (n < 0 && errno == EINTR)
            continue;
        return n == ssize_t(sizeof report);
    }
}

// Waits until the started program announces itself, ends, or kStartWaitMs pass.
void awaitStart(int readyFd)
{
    pollfd p{readyFd, POLLIN, 0};
    while (::poll(&p, 1, kStartWaitMs) < 0 && errno == EINTR) {
    }
}

} // namespace

std::optional<std::filesystem::path> findProgramFile(std::string_view word)
{
    return findProgram(std::string(word)).program;
}

void announceProgramStarted()
{
    static std::atomic<bool> announced{false};
    if (announced.exchange(true))
        return;
    const char* text = std::getenv(kStartedVariable);
    if (!text)
        return;
    const std::string_view s(text);
    const std::size_t colon = s.find(':');
    int fd = -1;
    unsigned long long inode = 0;
    if (colon == std::string_view::npos
        || std::from_chars(s.data(), s.data() + colon, fd).ec != std::errc()
        || std::from_chars(s.data() + colon + 1, s.data() + s.size(), inode).ec != std::errc())
        return;
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode) || st.st_ino != inode)
        return;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    ::close(fd);
}

int startupShowCommand(int fallback)
{
    const char* text = std::getenv(kShowCommandVariable);
    if (!text)
        return fallback;
    int value = fallback;
    const std::string_view s(text);
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size() || value < 0 || value > 0xFFFF)
        value = fallback;
    ::unsetenv(kShowCommandVariable);
    return value;
}

} // namespace plt::kernel

using namespace plt::kernel;

UINT WinExec(const char* cmdLine, UINT nCmdShow)
{
    const std::vector<std::string> words = wordsOf(cmdLine ? cmdLine : "");
    if (words.empty())
        return kFileNotFound;
    const Lookup lookup = findProgram(words.front());
    if (!lookup.program)
        return lookup.error;

    // Everything the child needs is made before the fork: after it only async-signal-safe
    // calls are allowed (other threads may hold the allocator's locks).
    const std::string program = lookup.program->string();
    std::vector<std::string> arguments = words;
    arguments.front() = program;
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return kOutOfMemory;
    UniqueFd readEnd(fds[0]);
    UniqueFd writeEnd(fds[1]);
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return kOutOfMemory;
    UniqueFd readyRead(fds[0]);
    UniqueFd readyWrite(fds[1]);
    struct stat readyPipe {};
    if (::fstat(readyWrite.get(), &readyPipe) != 0)
        return kOutOfMemory;

    const std::string showPrefix = std::string(kShowCommandVariable) + "=";
    const std::string startedPrefix = std::string(kStartedVariable) + "=";
    std::string show = showPrefix + std::to_string(nCmdShow);
    std::string started = startedPrefix + std::to_string(readyWrite.get()) + ":" + std::to_string(readyPipe.st_ino);
    std::vector<char*> envp;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, showPrefix.c_str(), showPrefix.size()) != 0
            && std::strncmp(*e, startedPrefix.c_str(), startedPrefix.size()) != 0)
            envp.push_back(*e);
    envp.push_back(show.data());
    envp.push_back(started.data());
    envp.push_back(nullptr);

    const pid_t middle = ::fork();
    if (middle < 0)
        return kOutOfMemory;
    if (middle == 0) {
        // The middle process ends at once, so the program it starts is nobody's child here
        // and is reaped by the system.
        const pid_t child = ::fork();
        if (child < 0) {
            writeReport(writeEnd.get(), 0, errno);
            ::_exit(1);
        }
        if (child == 0) {
            sigset_t none;
            ::sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::setsid();
            ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
            ::fcntl(readyWrite.get(), F_SETFD, 0); // the one descriptor the program keeps
            ::execve(argv[0], argv.data(), envp.data());
            writeReport(writeEnd.get(), 0, errno);
            ::_exit(127);
        }
        writeReport(writeEnd.get(), 1, int(child));
        ::_exit(0);
    }
    writeEnd.reset();
    readyWrite.reset();
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    // The middle process reports the new process's id; the new process reports only when it
    // could not be run, and the pipe ends once it runs (its end closes on exec). The two
    // reports may come in either order.
    int pid = -1;
    StartReport report;
    while (readReport(readEnd.get(), report)) {
        if (!report.started)
            return errorOfErrno(report.value);
        pid = report.value;
    }
    if (pid < 0)
        return kOutOfMemory;
    awaitStart(readyRead.get());
    return UINT(32 + pid % (0x10000 - 32));
}
