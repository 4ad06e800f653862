/*
 * Answers DOS-style requests for free space, file times and directories with POSIX calls. Paths go
 * through the PathLookup functions first, and file handles through openFiles(), so the time calls
 * work only on files in that table. Both time calls rely on one pair of converters between time_t
 * and the packed date and time words. The _dos_ calls return 0 or a DOS code, while _mkdir and
 * _chdir return -1 and leave the reason in errno.
 */
#include "platform/kernel/DosServices.h"

#include "platform/kernel/DosError.h"
#include "platform/kernel/FileIo.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/PathLookup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>

namespace fs = std::filesystem;

namespace plt::kernel {
namespace {

constexpr int kFirstDosYear = 1980;
constexpr int kLastDosYear = 1980 + 127;

// The nearest existing directory (or file) on the way up from `path`.
std::optional<fs::path> nearestExisting(std::string_view path)
{
    fs::path candidate = absolutePath(path);
    while (true) {
        if (std::optional<fs::path> found = findExisting(candidate.string()))
            return found;
        // The root is its own parent, which ends the climb. With only /data present, /data/new/sub
        // is tried first, then /data/new, then /data is returned.
        if (candidate == candidate.parent_path())
            return std::nullopt;
        candidate = candidate.parent_path();
    }
}

// A plain cast would wrap: with a 32-bit unsigned, 4294967301 clusters would be reported as 5.
unsigned saturate(std::uint64_t value)
{
    return static_cast<unsigned>(std::min<std::uint64_t>(value, UINT_MAX));
}

} // namespace

std::optional<std::uint64_t> freeDiskBytes(std::string_view path)
{
    const std::optional<fs::path> existing = nearestExisting(path);
    struct statvfs info {};
    if (!existing || ::statvfs(existing->c_str(), &info) != 0)
        return std::nullopt;
    // Widened before multiplying, so the product is computed in 64 bits. f_bavail counts in units
    // of f_frsize, not f_bsize.
    return std::uint64_t{info.f_bavail} * info.f_frsize;
}

DosDateTime toDosDateTime(std::time_t moment)
{
    std::tm local{};
    // On failure both words are 0; month 0 and day 0 name no date, and fromDosDateTime rejects
    // them.
    if (!::localtime_r(&moment, &local))
        return {};
    const int year = local.tm_year + 1900;
    if (year < kFirstDosYear)
        return {static_cast<std::uint16_t>(1 << 5 | 1), 0}; // 1980-01-01 00:00:00
    // The last moment the format holds, 2107-12-31 23:59:58.
    if (year > kLastDosYear)
        return {static_cast<std::uint16_t>(127 << 9 | 12 << 5 | 31), static_cast<std::uint16_t>(23 << 11 | 59 << 5 | 29)};
    DosDateTime packed;
    // 2024-03-15 13:45:31 packs to 44 << 9 | 3 << 5 | 15 = 22639 and 13 << 11 | 45 << 5 | 15 =
    // 28079; the odd second is lost. tm_mon counts from 0, DOS months from 1.
    packed.date = static_cast<std::uint16_t>((year - kFirstDosYear) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    packed.time = static_cast<std::uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    return packed;
}

std::optional<std::time_t> fromDosDateTime(DosDateTime packed)
{
    std::tm local{};
    local.tm_year = (packed.date >> 9) + kFirstDosYear - 1900;
    local.tm_mon = ((packed.date >> 5) & 0x0F) - 1;
    local.tm_mday = packed.date & 0x1F;
    local.tm_hour = packed.time >> 11;
    local.tm_min = (packed.time >> 5) & 0x3F;
    local.tm_sec = (packed.time & 0x1F) * 2;
    // Lets mktime decide whether daylight saving time applied at that local time.
    local.tm_isdst = -1;
    // The bit fields are wider than their meaning: month reaches 15, hour 31, minute 63 and second
    // 62. A day cannot exceed 31, so only 0 is refused here; days past the end of a shorter month
    // are caught below.
    if (local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday < 1 || local.tm_hour > 23 || local.tm_min > 59
        || local.tm_sec > 59)
        return std::nullopt;
    // mktime rewrites `local` in place, so the month must be saved before the call.
    const int monthBefore = local.tm_mon;
    const std::time_t moment = std::mktime(&local);
    // mktime moves 31 April to 1 May; such a date names no moment.
    if (moment == static_cast<std::time_t>(-1) || local.tm_mon != monthBefore)
        return std::nullopt;
    return moment;
}

} // namespace plt::kernel

unsigned _dos_getdiskfree(const char* path, diskfree_t* info)
{
    if (!path || !info)
        return plt::kernel::dos_error::kInvalidParameter;
    const std::optional<fs::path> existing = plt::kernel::nearestExisting(path);
    struct statvfs volume {};
    if (!existing)
        return plt::kernel::dos_error::kPathNotFound;
    if (::statvfs(existing->c_str(), &volume) != 0)
        return plt::kernel::dosErrorFromErrno(errno);
    // One "sector" per cluster of the file system's fragment size.
    info->bytes_per_sector = static_cast<unsigned>(volume.f_frsize);
    info->sectors_per_cluster = 1;
    // Counts beyond unsigned are capped, so a huge volume shows as very large rather than nearly
    // full.
    info->avail_clusters = plt::kernel::saturate(volume.f_bavail);
    info->total_clusters = plt::kernel::saturate(volume.f_blocks);
    return 0;
}

unsigned _dos_getftime(HFILE file, unsigned* date, unsigned* time)
{
    const int fd = plt::kernel::openFiles().descriptor(file);
    if (fd < 0)
        return plt::kernel::dos_error::kInvalidHandle;
    if (!date || !time)
        return plt::kernel::dos_error::kInvalidParameter;
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return plt::kernel::dosErrorFromErrno(errno);
    const plt::kernel::DosDateTime packed = plt::kernel::toDosDateTime(info.st_mtime);
    *date = packed.date;
    *time = packed.time;
    return 0;
}

unsigned _dos_setftime(HFILE file, unsigned date, unsigned time)
{
    const int fd = plt::kernel::openFiles().descriptor(file);
    if (fd < 0)
        return plt::kernel::dos_error::kInvalidHandle;
    // Checked before the narrowing below, which would turn 0x10021 into 0x0021, a valid
    // 1980-01-01.
    if (date > 0xFFFF || time > 0xFFFF)
        return plt::kernel::dos_error::kInvalidParameter;
    const std::optional<std::time_t> moment = plt::kernel::fromDosDateTime(
        {static_cast<std::uint16_t>(date), static_cast<std::uint16_t>(time)});
    if (!moment)
        return plt::kernel::dos_error::kInvalidParameter;
    // The first entry is the access time, left as it is; the second is the modification time, the
    // one _dos_getftime reads.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {*moment, 0}};
    if (::futimens(fd, times) != 0)
        return plt::kernel::dosErrorFromErrno(errno);
    return 0;
}

int _mkdir(const char* dirName)
{
    if (!dirName) {
        errno = EINVAL;
        return -1;
    }
    const std::optional<fs::path> target = plt::kernel::resolveForCreate(dirName);
    if (!target) {
        // The lookup returns only an empty optional, so errno has to be set by hand.
        errno = ENOENT;
        return -1;
    }
    return ::mkdir(target->c_str(), 0777) == 0 ? 0 : -1;
}

int _chdir(const char* dirName)
{
    if (!dirName) {
        errno = EINVAL;
        return -1;
    }
    const std::optional<fs::path> target = plt::kernel::findExisting(dirName);
    if (!target) {
        errno = ENOENT;
        return -1;
    }
    // The working directory belongs to the whole process, so this changes where later relative
    // names start.
    return ::chdir(target->c_str()) == 0 ? 0 : -1;
}
