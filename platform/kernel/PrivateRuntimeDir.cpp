#include "platform/kernel/PrivateRuntimeDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace plt::kernel {

namespace {

// Empty when neither the runtime directory nor a temporary directory is known.
std::filesystem::path chosenDirectory()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        return std::filesystem::path(runtime) / "peltrano";
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error)
        return {};
    return temporary / ("peltrano-" + std::to_string(::getuid()));
}

bool isPrivateDirectory(const struct stat& st)
{
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

} // namespace

std::optional<std::filesystem::path> privateRuntimeDirectory()
{
    const std::filesystem::path dir = chosenDirectory();
    if (dir.empty())
        return std::nullopt;
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0 || !isPrivateDirectory(st))
        return std::nullopt;
    return dir;
}

} // namespace plt::kernel
