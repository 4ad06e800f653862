/*
 * Folds errno values into the DOS codes, several to one code where the cases share a result. An
 * errno without a case of its own becomes a general failure, so no input yields 0, which callers
 * use for success.
 */
#include "platform/kernel/DosError.h"

#include <cerrno>

namespace plt::kernel {

std::uint16_t dosErrorFromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return dos_error::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return dos_error::kPathNotFound;
    case EMFILE:
    case ENFILE:
        return dos_error::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    // Opening a directory for writing ends here, as access denied.
    case EISDIR:
    case ETXTBSY:
        return dos_error::kAccessDenied;
    case EBADF:
        return dos_error::kInvalidHandle;
    case ENOMEM:
        return dos_error::kNotEnoughMemory;
    case EINVAL:
        return dos_error::kInvalidParameter;
    case EROFS:
        return dos_error::kWriteProtect;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return dos_error::kDiskFull;
    case EEXIST:
        return dos_error::kFileExists;
    default:
        return dos_error::kGeneralFailure;
    }
}

} // namespace plt::kernel
