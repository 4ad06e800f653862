#include "platform/kernel/DosServices.h"

#include "platform/kernel/Kernel.h"
#include "tests/support/TempDir.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace {

namespace fs = std::filesystem;
using plt::kernel::DosDateTime;
using plt::kernel::fromDosDateTime;
using plt::kernel::toDosDateTime;

constexpr std::uint16_t dosDate(int year, int month, int day)
{
    return static_cast<std::uint16_t>((year - 1980) << 9 | month << 5 | day);
}
constexpr std::uint16_t dosTime(int hour, int minute, int second)
{
    return static_cast<std::uint16_t>(hour << 11 | minute << 5 | second / 2);
}

std::time_t localMoment(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

TEST(KernelDosDateTime, PacksLocalTimeInTwoSecondSteps)
{
    struct Case {
        std::time_t moment;
        DosDateTime packed;
    };
    const std::vector<Case> cases = {
        {localMoment(1994, 3, 15, 13, 45, 30), {dosDate(1994, 3, 15), dosTime(13, 45, 30)}},
        {localMoment(1994, 3, 15, 13, 45, 31), {dosDate(1994, 3, 15), dosTime(13, 45, 30)}},
        {localMoment(1980, 1, 1, 0, 0, 0), {dosDate(1980, 1, 1), dosTime(0, 0, 0)}},
        {localMoment(2107, 12, 31, 23, 59, 58), {dosDate(2107, 12, 31), dosTime(23, 59, 58)}},
        {localMoment(1975, 6, 1, 12, 0, 0), {dosDate(1980, 1, 1), dosTime(0, 0, 0)}},
        {localMoment(2024, 2, 29, 6, 7, 8), {dosDate(2024, 2, 29), dosTime(6, 7, 8)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        const DosDateTime packed = toDosDateTime(c.moment);
        EXPECT_EQ(packed.date, c.packed.date);
        EXPECT_EQ(packed.time, c.packed.time);
    }
    EXPECT_EQ(fromDosDateTime({dosDate(1994, 3, 15), dosTime(13, 45, 30)}), localMoment(1994, 3, 15, 13, 45, 30));
}

TEST(KernelDosDateTime, FieldsThatNameNoMomentAreRefused)
{
    for (const DosDateTime bad : {DosDateTime{dosDate(1994, 13, 1), 0}, DosDateTime{dosDate(1994, 0, 1), 0},
                                  DosDateTime{dosDate(1994, 1, 0), 0}, DosDateTime{dosDate(1994, 4, 31), 0},
                                  DosDateTime{dosDate(1994, 2, 29), 0}, DosDateTime{dosDate(1994, 1, 1), dosTime(24, 0, 0)},
                                  DosDateTime{dosDate(1994, 1, 1), dosTime(0, 60, 0)},
                                  DosDateTime{dosDate(1994, 1, 1), static_cast<std::uint16_t>(30)}}) {
        SCOPED_TRACE(bad.date);
        EXPECT_FALSE(fromDosDateTime(bad));
    }
}

TEST(KernelDosFileTime, CopiedFileKeepsTheSourceDateAndTime)
{
    testsupport::TempDir dir;
    dir.write("SRC.DAT", "x");
    dir.write("DST.DAT", "x");
    OFSTRUCT of;
    const HFILE source = OpenFile((dir / "SRC.DAT").c_str(), &of, OF_READWRITE);
    const HFILE dest = OpenFile((dir / "DST.DAT").c_str(), &of, OF_WRITE);
    ASSERT_NE(source, HFILE_ERROR);
    ASSERT_NE(dest, HFILE_ERROR);

    ASSERT_EQ(_dos_setftime(source, dosDate(1994, 3, 15), dosTime(13, 45, 30)), 0u);
    unsigned d = 0;
    unsigned t = 0;
    ASSERT_EQ(_dos_getftime(source, &d, &t), 0u);
    EXPECT_EQ(d, dosDate(1994, 3, 15));
    EXPECT_EQ(t, dosTime(13, 45, 30));
    ASSERT_EQ(_dos_setftime(dest, d, t), 0u);
    _lclose(dest);
    _lclose(source);

    struct stat info {};
    ASSERT_EQ(::stat((dir / "DST.DAT").c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, localMoment(1994, 3, 15, 13, 45, 30));

    unsigned ignored = 0;
    EXPECT_NE(_dos_getftime(dest, &ignored, &ignored), 0u) << "closed handle";
    EXPECT_NE(_dos_setftime(2, d, t), 0u) << "not a file of this layer";
    EXPECT_NE(_dos_setftime(source, dosDate(1994, 13, 1), 0), 0u);
}

TEST(KernelDosDiskFree, MeasuresTheFileSystemThatWouldHoldThePath)
{
    testsupport::TempDir dir;
    struct statvfs volume {};
    ASSERT_EQ(::statvfs(dir.path().c_str(), &volume), 0);

    diskfree_t info;
    ASSERT_EQ(_dos_getdiskfree((dir / "not/yet/made").c_str(), &info), 0u);
    EXPECT_EQ(info.bytes_per_sector * info.sectors_per_cluster, volume.f_frsize);
    EXPECT_EQ(info.total_clusters, std::min<std::uint64_t>(volume.f_blocks, 0xFFFFFFFFu));
    EXPECT_LE(info.avail_clusters, info.total_clusters);

    const auto bytes = plt::kernel::freeDiskBytes(dir / "not/yet/made");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes % volume.f_frsize, 0u);
    EXPECT_EQ(_dos_getdiskfree(nullptr, &info), 87u);
}

TEST(KernelDosDirectories, MakeOneLevelAndChangeIntoIt)
{
    testsupport::TempDir dir;
    testsupport::CurrentDirectoryGuard guard;
    EXPECT_EQ(_mkdir((dir / "Peltrano").c_str()), 0);
    EXPECT_TRUE(fs::is_directory(dir.path() / "Peltrano"));

    EXPECT_EQ(_mkdir((dir / "PELTRANO").c_str()), -1) << "exists in another case";
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(_mkdir((dir / "a/b").c_str()), -1) << "one level at a time";
    EXPECT_EQ(errno, ENOENT);

    std::string subdir = dir / "peltrano\\Images";
    EXPECT_EQ(_mkdir(subdir.c_str()), 0);
    EXPECT_TRUE(fs::is_directory(dir.path() / "Peltrano/Images"));

    std::string dosName = dir / "PELTRANO\\IMAGES";
    EXPECT_EQ(_chdir(dosName.c_str()), 0);
    EXPECT_EQ(fs::current_path(), fs::canonical(dir.path() / "Peltrano/Images"));
    EXPECT_EQ(_chdir((dir / "missing").c_str()), -1);
    EXPECT_EQ(_chdir(nullptr), -1);
}

} // namespace
