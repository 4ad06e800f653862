#include "platform/kernel/ProfileDocument.h"

#include "platform/kernel/AtomicFile.h"
#include "platform/kernel/PathLookup.h"
#include "platform/kernel/UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace fs = std::filesystem;

namespace plt::kernel {
namespace {

// The file's text, or nullopt when it cannot be read (no permission, a directory, an I/O
// error).
std::optional<std::string> readText(const fs::path& path)
{
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat file {};
    if (!fd || ::fstat(fd.get(), &file) != 0)
        return std::nullopt;
    std::string text;
    text.reserve(static_cast<std::size_t>(std::max<off_t>(file.st_size, 0)));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return text;
        text.append(chunk, static_cast<std::size_t>(got));
    }
}

} // namespace

ProfileDocument ProfileDocument::load(std::string_view fileName)
{
    ProfileDocument document;
    document.name_ = fileName;
    document.path_ = findExisting(fileName);
    document.exists_ = document.path_.has_value();
    if (document.exists_) {
        const std::optional<std::string> text = readText(*document.path_);
        document.readable_ = text.has_value();
        if (text)
            document.file_ = ProfileFile::parse(*text);
    }
    return document;
}

bool ProfileDocument::edit(const char* section, const char* key, const char* value)
{
    if (!readable_)
        return false;
    bool changed = false;
    if (!key) {
        changed = file_.removeSection(section);
    } else if (!value) {
        changed = file_.removeKey(section, key);
    } else {
        // Only a value can make a file that does not exist; there is nothing to delete from one.
        if (!exists_ && !path_)
            path_ = resolveForCreate(name_);
        if (!path_)
            return false;
        changed = file_.setValue(section, key, value);
    }
    changed_ = changed_ || changed;
    return true;
}

bool ProfileDocument::save()
{
    // Unchanged text needs no write, so saving settings as they were costs nothing (and
    // succeeds where the file could not be written).
    if (!changed_)
        return true;
    if (!readable_ || !path_ || !writeFileAtomically(*path_, file_.text()))
        return false;
    exists_ = true;
    changed_ = false;
    return true;
}

} // namespace plt::kernel
