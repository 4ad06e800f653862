#include "platform/kernel/AtomicFile.h"

#include "platform/kernel/UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace plt::kernel {
namespace {

bool writeAll(int fd, std::string_view contents)
{
    while (!contents.empty()) {
        const ssize_t put = ::write(fd, contents.data(), contents.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        contents.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// A new, exclusively created file next to `target`. Its mode 0666 passes through the umask,
// as any file the program creates does.
std::optional<std::pair<UniqueFd, fs::path>> createTemporary(const fs::path& target)
{
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = target;
        candidate += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        UniqueFd fd(::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd)
            return std::pair{std::move(fd), std::move(candidate)};
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

bool writeFileAtomically(const fs::path& target, std::string_view contents)
{
    fs::path real = target;
    struct stat link {};
    if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        std::error_code error;
        real = fs::canonical(target, error);
        if (error)
            return false; // a dangling link: there is no file to replace
    }

    // A file without any write permission is read-only, as a file with the read-only
    // attribute is: replacing it would succeed in a writable directory, and must not.
    struct stat existing {};
    if (::stat(real.c_str(), &existing) == 0 && (existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;

    auto temporary = createTemporary(real);
    if (!temporary)
        return false;
    auto& [fd, path] = *temporary;

    struct stat old {};
    bool ok = writeAll(fd.get(), contents);
    if (ok && ::stat(real.c_str(), &old) == 0)
        ok = ::fchmod(fd.get(), old.st_mode & 07777) == 0;
    ok = fd.reset() == 0 && ok;
    ok = ok && ::rename(path.c_str(), real.c_str()) == 0;
    if (!ok)
        ::unlink(path.c_str());
    return ok;
}

} // namespace plt::kernel
