/*
 * Replaces a leading "~" with the home directory, taken from the environment or else the user
 * database, and gives back text such as "~name/x" unchanged.
 */
#include "setup/HomeDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace setup {

namespace {

std::optional<std::string> homeDirectory()
{
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::string(home);
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no fixed limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // An unknown user can give 0 with found left null, so both are tested. pw_dir points into
    // buffer and is copied before that is freed.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir
        && found->pw_dir[0] == '/')
        return std::string(found->pw_dir);
    return std::nullopt;
}

} // namespace

std::string expandHomeDirectory(const std::string& path)
{
    if (path.empty() || path[0] != '~' || (path.size() > 1 && path[1] != '/' && path[1] != '\\'))
        return path;
    const std::optional<std::string> home = homeDirectory();
    if (!home)
        return path;
    std::string expanded = *home;
    // "~/x" under a home of "/" is "/x", not "//x".
    if (path.size() > 1 && !expanded.empty() && expanded.back() == '/')
        expanded.pop_back();
    return expanded + path.substr(1);
}

} // namespace setup
