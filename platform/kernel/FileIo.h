// The files a program opened through the facade, named by HFILE.
//
// An HFILE is the POSIX descriptor number, as a DOS handle was the DOS one; only descriptors
// opened here are accepted, so a stray number never reads, moves or closes a descriptor that
// belongs to someone else (the window system, the test runner).
#pragma once

#include "platform/kernel/UniqueFd.h"

#include <cstddef>
#include <map>

namespace plt::kernel {

class OpenFiles {
public:
    // Takes the descriptor over; returns its HFILE.
    int adopt(UniqueFd fd);
    // The descriptor of an open file, or -1.
    int descriptor(int file) const;
    // False for a handle that is not open here, or when close() reports an error.
    bool close(int file);
    std::size_t count() const { return files_.size(); }

private:
    std::map<int, UniqueFd> files_;
};

OpenFiles& openFiles();

// Files opened through the facade and not yet closed: a test's leak check.
std::size_t openFileCount();

} // namespace plt::kernel
