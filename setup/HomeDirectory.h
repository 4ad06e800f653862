// The user's home directory in a destination the user types or the information file offers:
// "~" alone or at the start before a separator stands for it, as in a shell.
#pragma once

#include <string>

namespace setup {

// `path` with a leading "~" (alone, or followed by '/' or '\') replaced by the home
// directory: $HOME when it is an absolute path, else the one the user database names. Any
// other text, and a "~" when no home directory can be found, is returned unchanged.
std::string expandHomeDirectory(const std::string& path);

} // namespace setup
