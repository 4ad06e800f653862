// A private profile file as the profile calls see it: read from the disk once, edited in
// memory, and written back in one atomic replacement.
#pragma once

#include "platform/kernel/ProfileFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plt::kernel {

class ProfileDocument {
public:
    // Reads the file that `fileName` names (found as files are, in any case). A file that does
    // not exist reads as empty. One that exists but cannot be read reads as empty too, and
    // refuses every edit: it is never replaced by a file holding only the edits.
    static ProfileDocument load(std::string_view fileName);

    const ProfileFile& file() const { return file_; }

    // One edit as WritePrivateProfileString makes it: a null key removes the section, a null
    // value the key. False when the file cannot take edits (it could not be read, or it does
    // not exist and neither does its directory).
    bool edit(const char* section, const char* key, const char* value);

    // Writes the edits made since the load or the last save, when they changed the text, in
    // one atomic replacement. False when the file cannot be written; it then stays as it was
    // and the edits stay to be saved.
    bool save();

private:
    std::string name_;
    std::optional<std::filesystem::path> path_; // the file on the disk, once it exists or is to be made
    bool exists_ = false;
    bool readable_ = true;
    bool changed_ = false;
    ProfileFile file_;
};

} // namespace plt::kernel
