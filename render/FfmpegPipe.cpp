#include "render/FfmpegPipe.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace render {

namespace {

constexpr const char* kProgram = "ffmpeg";
constexpr int kPipeBytes = 1 << 20;

void closeIfOpen(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

} // namespace

FfmpegPipe::~FfmpegPipe()
{
    closeIfOpen(input_);
    if (child_ > 0) {
        kill(child_, SIGTERM);
        int status = 0;
        while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    closeIfOpen(log_);
}

bool FfmpegPipe::start(const std::vector<std::string>& arguments, std::string& error)
{
    // A child that dies early must make write() fail, not end this process.
    std::signal(SIGPIPE, SIG_IGN);

    std::FILE* log = std::tmpfile();
    if (!log) {
        error = std::string("cannot make a log file for ffmpeg: ") + std::strerror(errno);
        return false;
    }
    log_ = fcntl(fileno(log), F_DUPFD_CLOEXEC, 0);
    std::fclose(log);
    int fds[2];
    if (log_ < 0 || pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("cannot start ffmpeg: ") + std::strerror(errno);
        return false;
    }
    input_ = fds[1];
    // A larger pipe takes a frame in fewer turns between this process and the child; the
    // system may refuse, and the pipe keeps its size.
    fcntl(input_, F_SETPIPE_SZ, kPipeBytes);
    const int capacity = fcntl(input_, F_GETPIPE_SZ);
    capacity_ = capacity > 0 ? std::size_t(capacity) : 0;

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kProgram));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, log_, STDERR_FILENO);
    const int failed = posix_spawnp(&child_, kProgram, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    if (failed != 0) {
        child_ = -1;
        error = failed == ENOENT ? std::string("ffmpeg is not installed (Debian package ffmpeg)")
                                 : std::string("cannot start ffmpeg: ") + std::strerror(failed);
        return false;
    }
    return true;
}

bool FfmpegPipe::write(std::span<const std::uint8_t> bytes)
{
    // All but a pipe's worth of the bytes is lent to the pipe page by page rather than copied
    // into it (a 1080p frame is 8 MB; copying them was most of this process's time). The
    // last pipe's worth is copied: it can only be all in once every lent page ahead of it
    // has been read, so on return the child holds nothing of the caller's and the caller
    // may change the bytes.
    if (capacity_ > 0 && bytes.size() > capacity_) {
        std::span<const std::uint8_t> lent = bytes.first(bytes.size() - capacity_);
        while (!lent.empty()) {
            iovec piece{const_cast<std::uint8_t*>(lent.data()), lent.size()};
            const ssize_t n = vmsplice(input_, &piece, 1, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            lent = lent.subspan(std::size_t(n));
        }
        bytes = bytes.last(capacity_);
    }
    while (!bytes.empty()) {
        const ssize_t n = ::write(input_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes = bytes.subspan(std::size_t(n));
    }
    return true;
}

bool FfmpegPipe::finish(std::string& error)
{
    closeIfOpen(input_);
    int status = 0;
    pid_t waited;
    while ((waited = waitpid(child_, &status, 0)) < 0 && errno == EINTR) {
    }
    child_ = -1;
    if (waited > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    const std::string said = lastLogLine();
    error = "ffmpeg failed" + (said.empty() ? std::string() : ": " + said);
    return false;
}

std::string FfmpegPipe::lastLogLine() const
{
    char tail[512];
    const off_t size = lseek(log_, 0, SEEK_END);
    if (size <= 0)
        return {};
    const off_t from = size > off_t(sizeof tail) ? size - off_t(sizeof tail) : 0;
    const ssize_t n = pread(log_, tail, std::size_t(size - from), from);
    if (n <= 0)
        return {};
    std::string text(tail, std::size_t(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    const auto newline = text.find_last_of('\n');
    return newline == std::string::npos ? text : text.substr(newline + 1);
}

} // namespace render
