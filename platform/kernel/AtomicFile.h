// Replacing a file's contents all at once: readers see the old file or the new one, never a
// mixture, and a failure (a full disk, no permission, a crash) leaves the old file in place.
#pragma once

#include <filesystem>
#include <string_view>

namespace plt::kernel {

// Writes `contents` to a new file in the target's directory, flushes it to the disk and
// renames it over `target`. An existing target keeps its permissions; a symbolic link is
// followed, so the file it points to is the one replaced. A target without any write
// permission is read-only and is not replaced. False on any failure, after which
// no temporary file remains.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view contents);

} // namespace plt::kernel
