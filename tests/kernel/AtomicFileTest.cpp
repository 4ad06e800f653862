// Replacing a file atomically: the order in which its contents and its name reach the disk,
// and the removal of what killed replacements left behind.
//
// This program defines fsync and rename itself, so that the kernel library's calls of them
// come here first: each is recorded, then made as the C library makes it.
#include "platform/kernel/AtomicFile.h"

#include "tests/support/TempDir.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> calls;

std::string pathOf(int fd)
{
    std::error_code error;
    return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error).string();
}

} // namespace

extern "C" int fsync(int fd)
{
    calls.push_back("fsync " + pathOf(fd));
    return int(::syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to)
{
    calls.push_back("rename " + std::string(from) + " " + to);
    using Rename = int (*)(const char*, const char*);
    static const auto next = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    return next(from, to);
}

namespace {

// The id of a process that has ended.
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

class KernelAtomicFile : public ::testing::Test {
protected:
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TempDir dir_;
};

TEST_F(KernelAtomicFile, TheContentsReachTheDiskBeforeTheNameAndTheFolderAfterIt)
{
    const fs::path folder = fs::canonical(dir_.path());
    const std::string target = (folder / "PELTRANO.INI").string();
    dir_.write("PELTRANO.INI", "old");
    calls.clear();
    ASSERT_TRUE(plt::kernel::writeFileAtomically(target, "new"));
    const std::vector<std::string> made = calls;
    ASSERT_EQ(made.size(), 3u) << ::testing::PrintToString(made);
    const std::string temporary = made[0].substr(std::string("fsync ").size());
    EXPECT_EQ(temporary.rfind(target + ".tmp", 0), 0u) << made[0];
    EXPECT_EQ(made[1], "rename " + temporary + " " + target);
    EXPECT_EQ(made[2], "fsync " + folder.string());
    EXPECT_EQ(dir_.read("PELTRANO.INI"), "new");
}

TEST_F(KernelAtomicFile, RemovesTheTemporaryFilesOfEndedWritersOfItsTargetAndNothingElse)
{
    const std::string ended = std::to_string(endedProcess());
    const std::string running = std::to_string(::getppid());
    const std::vector<std::string> abandoned = {"PELTRANO.INI.tmp" + ended + "-1", "PELTRANO.INI.tmp" + ended + "-4711"};
    const std::vector<std::string> kept = {
        "PELTRANO.INI.tmp" + running + "-1",          // a replacement under way in a running process
        "PELTRANO.INI.tmp" + std::to_string(::getpid()) + "-99", // this process's own
        "PELTRANO.INI.tmp" + ended,                    // not a name the writer makes
        "PELTRANO.INI.tmp" + ended + "-",
        "PELTRANO.INI.tmp" + ended + "-1x",
        "PELTRANO.INI.tmp-1",
        "PELTRANO.INI.tmp" + ended + "-1.bak",
        "PELTRANO.INI.tmp99999999999999999999-1",
        "PELTRANO.INI.saving",
        "peltrano.ini.tmp" + ended + "-1",             // another file's: names are compared exactly
        "OTHER.INI.tmp" + ended + "-1",
        "xPELTRANO.INI.tmp" + ended + "-1",
    };
    for (const std::string& name : abandoned)
        dir_.write(name, "half a file");
    for (const std::string& name : kept)
        dir_.write(name, "keep");
    fs::create_directory(dir_.path() / ("PELTRANO.INI.tmp" + ended + "-2"));  // not a regular file
    fs::create_symlink("OTHER.INI.tmp" + ended + "-1", dir_.path() / ("PELTRANO.INI.tmp" + ended + "-3"));
    dir_.write("sub/PELTRANO.INI.tmp" + ended + "-1", "another folder");
    std::vector<std::string> expected = kept;
    for (const char* n : {"-2", "-3"})
        expected.push_back("PELTRANO.INI.tmp" + ended + n);
    expected.push_back("sub");

    plt::kernel::removeAbandonedTemporaries(dir_.path() / "PELTRANO.INI");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(), expected);
    EXPECT_TRUE(fs::exists(dir_.path() / ("sub/PELTRANO.INI.tmp" + ended + "-1")));

    // A replacement of the file removes them too.
    for (const std::string& name : abandoned)
        dir_.write(name, "half a file");
    ASSERT_TRUE(plt::kernel::writeFileAtomically(dir_.path() / "PELTRANO.INI", "whole"));
    expected.push_back("PELTRANO.INI");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(), expected);
}

} // namespace
