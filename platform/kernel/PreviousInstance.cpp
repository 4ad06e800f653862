/*
 * Detects another running copy through a lock file: the name is checked, the file opened in the
 * private runtime directory and a non-blocking flock tried. On success the descriptor moves into a
 * process-wide map, because closing it would release the lock.
 */
#include "platform/kernel/PreviousInstance.h"

#include "platform/kernel/Module.h"
#include "platform/kernel/PrivateRuntimeDir.h"
#include "platform/kernel/UniqueFd.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <map>
#include <string>

namespace plt::kernel {

namespace {

// The locks this program holds, by name; kept until the program ends.
std::map<std::string, UniqueFd, std::less<>>& heldLocks()
{
    static std::map<std::string, UniqueFd, std::less<>> locks;
    return locks;
}

bool isPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

} // namespace

HINSTANCE previousInstance(std::string_view name)
{
    // A name already held must stop here: flock belongs to the open file description, so opening
    // the file again would conflict with this process's own lock.
    if (!isPlainFileName(name) || heldLocks().count(name))
        return 0;
    const std::optional<std::filesystem::path> dir = privateRuntimeDirectory();
    if (!dir)
        return 0;
    const std::filesystem::path file = *dir / (std::string(name) + ".instance");
    UniqueFd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd)
        return 0;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? programInstance() : HINSTANCE(0);
    heldLocks().emplace(std::string(name), std::move(fd));
    return 0;
}

} // namespace plt::kernel
