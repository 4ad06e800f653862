// A run of private profile calls on one file that reads and writes the file once.
//
// While a batch is open, the profile calls of this thread that name its file (by the same
// absolute path) read the file as it was when the batch opened, with the batch's own writes
// applied; the writes reach the disk together, in one atomic replacement, when the batch is
// committed, and a batch closed without a commit leaves the file as it was. Each call keeps
// its meaning and its result: a write that the file cannot take (it could not be read, a
// name holds a line break) still fails at once. Calls that name other files go to the disk
// as without a batch.
//
// A batch opened while another is open on the same file starts from what that one holds,
// and its commit brings that one up to date.
//
// Whatever writes the file while a batch is open writes into the batch: open one around
// profile calls, not around code that may run a message loop (a message box, a dialog) whose
// handlers could write the file and expect it written.
#pragma once

#include "platform/kernel/ProfileDocument.h"

#include <filesystem>
#include <string_view>

namespace plt::kernel {

class ProfileBatch {
public:
    explicit ProfileBatch(std::string_view fileName);
    ~ProfileBatch();
    ProfileBatch(const ProfileBatch&) = delete;
    ProfileBatch& operator=(const ProfileBatch&) = delete;

    // Writes the batch's edits, when they changed the file, in one atomic replacement. False
    // when the file cannot be written; it then stays as it was.
    bool commit();

    // The file as the innermost batch of this thread open on the file `fileName` names holds
    // it, or null when there is none.
    static ProfileDocument* documentFor(std::string_view fileName);

private:
    std::filesystem::path name_; // absolute, as the calls that join the batch name the file
    ProfileBatch* enclosing_ = nullptr;
    ProfileDocument document_;
};

} // namespace plt::kernel
