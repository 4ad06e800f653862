// Replacing a file's contents all at once: readers see the old file or the new one, never a
// mixture, and a failure (a full disk, no permission, a crash) leaves the old file in place.
#pragma once

#include <filesystem>
#include <string_view>

namespace plt::kernel {

// Writes `contents` to a new file in the target's directory, flushes it to the disk, renames
// it over `target` and flushes the directory, so that the new contents outlive a power cut
// that comes after the call. An existing target keeps its permissions; a symbolic link is
// followed, so the file it points to is the one replaced. A target without any write
// permission is read-only and is not replaced. False on any failure, after which no
// temporary file remains. A replacement that succeeds also removes what replacements of the
// same target by processes that have ended left behind (removeAbandonedTemporaries).
bool writeFileAtomically(const std::filesystem::path& target, std::string_view contents);

// Removes the temporary files of replacements of `target` that never finished because their
// process ended (killed in the middle of a write): regular files of this user in the target's
// directory, named as writeFileAtomically names its temporary files for that target, whose
// process is no longer running. Nothing else is touched, whatever its name.
void removeAbandonedTemporaries(const std::filesystem::path& target);

} // namespace plt::kernel
