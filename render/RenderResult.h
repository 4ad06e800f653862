// How a run of peltrano-render ends: its exit code and, unless it is done, the one-line
// reason. Scripts tell the causes apart by the codes, so their values never change.
#pragma once

#include <string>

namespace render {

constexpr int kExitDone = 0;
constexpr int kExitBadArguments = 1;
constexpr int kExitUnreadablePicture = 2;
constexpr int kExitNoOutput = 3; // out of memory, or the output could not be written

struct RenderResult {
    int exitCode = kExitDone;
    std::string message;

    bool done() const { return exitCode == kExitDone; }
};

inline RenderResult failure(int exitCode, std::string message) { return {exitCode, std::move(message)}; }

} // namespace render
