// The ffmpeg program run as a child process that reads raw frames from a pipe on its
// standard input. It is started with posix_spawnp and an argument vector (no shell, so no
// name is ever interpreted); what it prints on its standard error goes to an unnamed
// temporary file, whose last line explains a failure. Starting one makes the process ignore
// SIGPIPE, so that an encoder that dies early is a failed write, not the end of the process.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

namespace render {

class FfmpegPipe {
public:
    FfmpegPipe() = default;
    // A child still running is stopped and waited for.
    ~FfmpegPipe();
    FfmpegPipe(const FfmpegPipe&) = delete;
    FfmpegPipe& operator=(const FfmpegPipe&) = delete;

    // Starts "ffmpeg" from the PATH with these arguments (the program name not included);
    // false with `error` set when it cannot be started (not installed, no memory).
    bool start(const std::vector<std::string>& arguments, std::string& error);
    // Writes all of `bytes` to the child's standard input; false when the child is gone. The
    // bytes are the caller's again once it returns.
    bool write(std::span<const std::uint8_t> bytes);
    // Closes the pipe and waits for the child: true when it exited with status 0, else false
    // with `error` set to what it said last.
    bool finish(std::string& error);

private:
    std::string lastLogLine() const;

    pid_t child_ = -1;
    int input_ = -1; // our end of the child's standard input
    int log_ = -1;   // the child's standard error
    std::size_t capacity_ = 0; // the pipe's size in bytes; 0 when unknown
};

} // namespace render
