/*
 * Implements the DOS-style file calls over POSIX descriptors. OpenFile, _lopen and _lcreat find or
 * create the file through openExisting or createFile, then hand the descriptor to the one table
 * behind openFiles(). Reading, writing, seeking and closing look the handle up there first and
 * fail for a number the table does not hold. OpenFile also reports the path and a DOS error code
 * in the caller's OFSTRUCT; the other calls signal failure by their return value alone.
 */
#include "platform/kernel/FileIo.h"

#include "platform/kernel/DosError.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/PathLookup.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace plt::kernel {

int OpenFiles::adopt(UniqueFd fd)
{
    // The number is read before ownership moves into the table; it serves as both the key and the
    // HFILE.
    const int file = fd.get();
    files_[file] = std::move(fd);
    return file;
}

int OpenFiles::descriptor(int file) const
{
    const auto it = files_.find(file);
    return it == files_.end() ? -1 : it->second.get();
}

bool OpenFiles::close(int file)
{
    const auto it = files_.find(file);
    if (it == files_.end())
        return false;
    // The entry goes even when closing reports an error, since the system may give the same number
    // to a later open.
    const int result = it->second.reset();
    files_.erase(it);
    return result == 0;
}

OpenFiles& openFiles()
{
    // Built on first use and shared by all the calls below, so a handle from one is known to the
    // others.
    static OpenFiles files;
    return files;
}

std::size_t openFileCount()
{
    return openFiles().count();
}

} // namespace plt::kernel

namespace {

using plt::kernel::UniqueFd;
using plt::kernel::dosErrorFromErrno;
using plt::kernel::openFiles;
namespace dos_error = plt::kernel::dos_error;

// The outcome of opening a file: a descriptor and the path it was found at, or a DOS error.
struct OpenResult {
    // Empty whenever `error` is set; callers test this rather than the code.
    UniqueFd fd;
    fs::path path;
    WORD error = 0;
};

int accessFlags(unsigned access)
{
    // Only the low two bits choose the access, so other style bits may be passed along. Any value
    // but write and read-write opens read-only.
    switch (access & 3u) {
    case OF_WRITE:
        return O_WRONLY;
    case OF_READWRITE:
        return O_RDWR;
    default:
        return O_RDONLY;
    }
}

// A name that does not exist is "file not found" when its directory exists, else "path not
// found", as DOS tells the two apart.
WORD missingError(std::string_view name)
{
    // Separators are converted first because parent_path splits only at the host's own. A bare
    // name has an empty parent, meaning the current directory, and so counts as file not found.
    const fs::path parent = fs::path(plt::kernel::toPosixSeparators(name)).parent_path();
    return parent.empty() || plt::kernel::findExisting(parent.string()) ? dos_error::kFileNotFound
                                                                        : dos_error::kPathNotFound;
}

// Opens an existing file; a directory is refused as DOS refuses it.
OpenResult openExisting(std::string_view name, int flags)
{
    OpenResult result;
    const std::optional<fs::path> found = plt::kernel::findExisting(name);
    if (!found) {
        result.error = missingError(name);
        return result;
    }
    result.path = *found;
    result.fd = UniqueFd(::open(found->c_str(), flags | O_CLOEXEC));
    if (!result.fd) {
        result.error = dosErrorFromErrno(errno);
        return result;
    }
    // open() accepts a directory for reading, so the type is checked afterwards, on the descriptor
    // itself rather than on the path again.
    struct stat info {};
    if (::fstat(result.fd.get(), &info) != 0 || S_ISDIR(info.st_mode)) {
        result.fd.reset();
        result.error = dos_error::kAccessDenied;
    }
    return result;
}

// Creates a file, or empties the existing one that the name finds in any case.
OpenResult createFile(std::string_view name, int flags, mode_t mode)
{
    OpenResult result;
    const std::optional<fs::path> target = plt::kernel::resolveForCreate(name);
    if (!target) {
        result.error = dos_error::kPathNotFound;
        return result;
    }
    result.path = *target;
    // The mode matters only when the file is new, and the umask reduces it; an existing file is
    // emptied but keeps its permissions.
    result.fd = UniqueFd(::open(target->c_str(), flags | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
    if (!result.fd)
        result.error = dosErrorFromErrno(errno);
    return result;
}

// Copies a path into szPathName; false when it does not fit whole.
bool storePath(OFSTRUCT& record, const fs::path& path)
{
    const std::string text = path.string();
    // A length equal to the array size is refused too, as the NUL needs the last byte.
    if (text.size() >= sizeof record.szPathName) {
        record.szPathName[0] = '\0';
        return false;
    }
    std::memcpy(record.szPathName, text.c_str(), text.size() + 1);
    return true;
}

// Records the error with the absolute form of the requested name and returns HFILE_ERROR, so a
// caller can return the result directly. A path too long for the record leaves szPathName empty,
// but the error code stays.
HFILE fail(OFSTRUCT& record, std::string_view name, WORD error)
{
    record.nErrCode = error;
    storePath(record, plt::kernel::absolutePath(name));
    return HFILE_ERROR;
}

} // namespace

// The style bits are tested in a fixed order: OF_PARSE wins over OF_DELETE, and both win over
// opening or creating. Success is 0 for a parse, 1 for a delete or an existence test, and
// otherwise a handle that the caller must close with _lclose.
HFILE OpenFile(const char* fileName, OFSTRUCT* reOpenBuff, UINT style)
{
    if (!reOpenBuff)
        return HFILE_ERROR;
    OFSTRUCT& record = *reOpenBuff;
    // OF_REOPEN takes the name from the record that the call is about to overwrite.
    const std::string name = (style & OF_REOPEN) ? std::string(record.szPathName) : std::string(fileName ? fileName : "");
    record.cBytes = sizeof(OFSTRUCT);
    record.fFixedDisk = 1;
    record.nErrCode = 0;
    if (name.empty())
        return fail(record, name, dos_error::kFileNotFound);

    if (style & OF_PARSE)
        return storePath(record, plt::kernel::absolutePath(name)) ? 0 : fail(record, name, dos_error::kPathNotFound);

    if (style & OF_DELETE) {
        const std::optional<fs::path> found = plt::kernel::findExisting(name);
        if (!found)
            return fail(record, name, missingError(name));
        if (::unlink(found->c_str()) != 0)
            return fail(record, name, dosErrorFromErrno(errno));
        // Stores the name the lookup found, which may differ from the one asked for.
        storePath(record, plt::kernel::absolutePath(found->string()));
        return 1;
    }

    // Creation never uses read-only access, because POSIX leaves O_TRUNC with O_RDONLY undefined.
    OpenResult opened = (style & OF_CREATE) ? createFile(name, (style & 3u) == OF_WRITE ? O_WRONLY : O_RDWR, 0666)
                                            : openExisting(name, accessFlags(style));
    if (!opened.fd)
        return fail(record, name, opened.error);
    if (!storePath(record, plt::kernel::absolutePath(opened.path.string())))
        return fail(record, name, dos_error::kPathNotFound);
    if (style & OF_EXIST)
        return 1; // the descriptor closes here
    // Only here does the file enter the table; every earlier return leaves no handle to close.
    return openFiles().adopt(std::move(opened.fd));
}

HFILE _lopen(const char* pathName, int readWrite)
{
    if (!pathName)
        return HFILE_ERROR;
    OpenResult opened = openExisting(pathName, accessFlags(static_cast<unsigned>(readWrite)));
    return opened.fd ? openFiles().adopt(std::move(opened.fd)) : HFILE_ERROR;
}

HFILE _lcreat(const char* pathName, int attribute)
{
    if (!pathName)
        return HFILE_ERROR;
    // Bit 0 of the attribute makes a new file read-only. The handle returned can still write,
    // since the mode governs later opens.
    const mode_t mode = (attribute & 1) ? 0444 : 0666;
    OpenResult opened = createFile(pathName, O_RDWR, mode);
    return opened.fd ? openFiles().adopt(std::move(opened.fd)) : HFILE_ERROR;
}

UINT _lread(HFILE file, void* buffer, UINT bytes)
{
    const int fd = openFiles().descriptor(file);
    if (fd < 0 || (!buffer && bytes > 0))
        return static_cast<UINT>(HFILE_ERROR);
    auto* next = static_cast<char*>(buffer);
    UINT done = 0;
    // read() may deliver less than asked, so the loop goes on until the request is filled or the
    // file ends. Asking for 100 bytes with 60 left returns 60.
    while (done < bytes) {
        const ssize_t got = ::read(fd, next + done, bytes - done);
        if (got < 0 && errno == EINTR)
            continue;
        // Bytes already read are reported in preference to the error; only a failure before the
        // first byte returns HFILE_ERROR.
        if (got < 0)
            return done > 0 ? done : static_cast<UINT>(HFILE_ERROR);
        if (got == 0)
            break;
        done += static_cast<UINT>(got);
    }
    return done;
}

UINT _lwrite(HFILE file, const void* buffer, UINT bytes)
{
    const int fd = openFiles().descriptor(file);
    if (fd < 0 || (!buffer && bytes > 0))
        return static_cast<UINT>(HFILE_ERROR);
    const auto* next = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < bytes) {
        const ssize_t put = ::write(fd, next + done, bytes - done);
        if (put < 0 && errno == EINTR)
            continue;
        // A full disk or file size limit gives a short count, even 0, instead of HFILE_ERROR, so
        // callers must compare the result with `bytes` to notice it. Other errors return
        // HFILE_ERROR only if nothing was written.
        if (put <= 0)
            return done > 0 || (put < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
                       ? done
                       : static_cast<UINT>(HFILE_ERROR);
        done += static_cast<UINT>(put);
    }
    return done;
}

LONG _llseek(HFILE file, LONG offset, int origin)
{
    const int fd = openFiles().descriptor(file);
    if (fd < 0 || origin < 0 || origin > 2)
        return HFILE_ERROR;
    // Origins 0, 1 and 2 mean start, current position and end; other values were refused above, so
    // the last branch can only be 2.
    const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
    const off_t position = ::lseek(fd, offset, whence);
    if (position < 0 || position > LONG_MAX)
        return HFILE_ERROR;
    return static_cast<LONG>(position);
}

HFILE _lclose(HFILE file)
{
    return openFiles().close(file) ? 0 : HFILE_ERROR;
}
