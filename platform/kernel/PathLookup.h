// How a name given by a program becomes a path of this file system.
//
// Programs write names the DOS way: `\` separates directories, and a name may differ in case
// from the file on disk (PELTRl3.DIB for PELTRL3.DIB). A name is first taken as it is; only
// when that does not exist is each component matched case-insensitively (ASCII letters only)
// against its directory's entries, the exact spelling always winning and the lowest name in
// byte order breaking a tie among case variants. The case of a name is never changed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plt::kernel {

// The name with every `\` turned into `/`.
std::string toPosixSeparators(std::string_view name);

// True when a and b are equal ignoring the case of ASCII letters.
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// The existing file or directory that `name` names, or nullopt. Relative names are taken
// from the current directory and stay relative.
std::optional<std::filesystem::path> findExisting(std::string_view name);

// Where a file or directory called `name` is to be made: its parent directory found as
// findExisting finds it, its last component the entry that already matches it (in any case)
// or else the name as written. nullopt when the parent does not exist.
std::optional<std::filesystem::path> resolveForCreate(std::string_view name);

// The absolute, lexically normal form of `name` (no `.` or `..`, no trailing `/`), case kept.
// Only the current directory is consulted.
std::filesystem::path absolutePath(std::string_view name);

} // namespace plt::kernel
