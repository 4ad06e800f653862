// The directory this user's programs share for what passes between them at run time: the
// global atom table and the sockets through which DDE messages travel.
//
// Rules:
// - It is $XDG_RUNTIME_DIR/peltrano when that variable holds an absolute path, otherwise
//   peltrano-<uid> in the system's temporary directory ($TMPDIR or its default).
// - It is made with mode 0700 when missing. An existing one is used only when it is a real
//   directory (not a symbolic link), owned by this user, and open to nobody else: another
//   user's directory, or one anybody could put a socket into, is refused.
// - The environment is read on every call, so a program (or a test) that changes
//   XDG_RUNTIME_DIR gets the new place from then on.
#pragma once

#include <filesystem>
#include <optional>

namespace plt::kernel {

// The directory, made or checked as above; nullopt when it cannot be made or is refused.
std::optional<std::filesystem::path> privateRuntimeDirectory();

} // namespace plt::kernel
