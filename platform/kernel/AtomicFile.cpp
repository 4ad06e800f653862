#include "platform/kernel/AtomicFile.h"

#include "platform/kernel/UniqueFd.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace plt::kernel {
namespace {

// A temporary file of a replacement is named "<target's name>.tmp<pid>-<counter>": the
// process id tells a file whose writer has ended from one still being written.
constexpr std::string_view kTemporaryInfix = ".tmp";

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

bool syncToDisk(int fd)
{
    int result;
    do
        result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

fs::path directoryOf(const fs::path& file)
{
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Makes the rename that put a file into `directory` durable. Its failure is not the
// replacement's: the file is in place and its contents are on the disk, and some file systems
// cannot flush a directory at all.
void syncDirectory(const fs::path& directory)
{
    UniqueFd fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        syncToDisk(fd.get());
}

// A new, exclusively created file next to `target`. Its mode 0666 passes through the umask,
// as any file the program creates does.
std::optional<std::pair<UniqueFd, fs::path>> createTemporary(const fs::path& target)
{
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = target;
        candidate += std::string(kTemporaryInfix) + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        UniqueFd fd(::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd)
            return std::pair{std::move(fd), std::move(candidate)};
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

// The id of the process that made the temporary file `name` for a target called `targetName`;
// nothing when `name` is not such a file's name.
std::optional<pid_t> temporaryWriter(std::string_view name, std::string_view targetName)
{
    if (!name.starts_with(targetName) || !name.substr(targetName.size()).starts_with(kTemporaryInfix))
        return std::nullopt;
    name.remove_prefix(targetName.size() + kTemporaryInfix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    auto isNumber = [](std::string_view digits) {
        return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const std::string_view pid = name.substr(0, dash);
    if (!isNumber(pid) || !isNumber(name.substr(dash + 1)))
        return std::nullopt;
    pid_t writer = 0;
    const auto [end, error] = std::from_chars(pid.data(), pid.data() + pid.size(), writer);
    if (error != std::errc() || end != pid.data() + pid.size() || writer <= 0)
        return std::nullopt;
    return writer;
}

bool processEnded(pid_t pid)
{
    return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

void removeAbandonedTemporaries(const fs::path& target)
{
    const std::string targetName = target.filename().string();
    std::error_code error;
    for (fs::directory_iterator entry(directoryOf(target), error), end; !error && entry != end; entry.increment(error)) {
        const fs::path& path = entry->path();
        const std::optional<pid_t> writer = temporaryWriter(path.filename().string(), targetName);
        struct stat file {};
        if (!writer || ::lstat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode) || file.st_uid != ::geteuid())
            continue;
        if (processEnded(*writer))
            ::unlink(path.c_str());
    }
}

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
    // The contents reach the disk before the name does: a crash after the rename must not
    // find an empty or partial file under the target's name.
    ok = ok && syncToDisk(fd.get());
    ok = fd.reset() == 0 && ok;
    ok = ok && ::rename(path.c_str(), real.c_str()) == 0;
    if (!ok) {
        ::unlink(path.c_str());
        return false;
    }
    syncDirectory(directoryOf(real));
    removeAbandonedTemporaries(real);
    return true;
}

} // namespace plt::kernel
