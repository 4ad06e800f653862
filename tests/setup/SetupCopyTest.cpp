// COPYFILE: every length of file arrives whole with its date, time and permissions, under a
// temporary name that becomes the real one only when complete; failures give their codes
// and leave nothing behind.
#include "platform/kernel/FileIo.h"
#include "platform/kernel/GlobalMemory.h"
#include "setup/Setup.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using setup::COPYFILE;

class SetupCopyTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_EQ(plt::kernel::liveGlobalBlocks(), blocks);
        EXPECT_EQ(plt::kernel::openFileCount(), 0u);
    }
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path() / "out"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TempDir dir;
    std::size_t blocks = plt::kernel::liveGlobalBlocks();
};

TEST_F(SetupCopyTest, EveryLengthArrivesWholeWithItsDateAndTime)
{
    fs::create_directory(dir.path() / "out");
    // 2001-02-03 04:05:06 in whole seconds, which DOS dates hold to the even second.
    const auto stamp = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 20);
    for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(65534), std::size_t(65535),
                             std::size_t(65536), std::size_t(3 * 65535 + 17)}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = char(i * 7 + i / 251);
        const std::string source = dir.write("in.bin", bytes);
        fs::last_write_time(source, stamp);
        const std::string dest = dir / "out/copy.bin";
        dir.write("out/copy.bin", "an older, longer file that the copy replaces entirely");
        ASSERT_EQ(COPYFILE(source.c_str(), dest.c_str()), setup::COPY_DONE);
        EXPECT_EQ(dir.read("out/copy.bin"), bytes);
        const auto apart = fs::last_write_time(dest) - fs::last_write_time(source);
        EXPECT_LE(std::chrono::abs(apart), std::chrono::seconds(2)) << "the source's time, to DOS's two seconds";
        EXPECT_EQ(entries(), std::vector<std::string>{"copy.bin"}) << "no temporary file is left";
    }
}

TEST_F(SetupCopyTest, AProgramStaysExecutable)
{
    const std::string source = dir.write("prog", "#!/bin/sh\n");
    fs::permissions(source, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    const std::string dest = dir / "prog.copy";
    ASSERT_EQ(COPYFILE(source.c_str(), dest.c_str()), setup::COPY_DONE);
    EXPECT_EQ(fs::status(dest).permissions(), fs::status(source).permissions());
}

TEST_F(SetupCopyTest, FailuresGiveTheirCodesAndLeaveNothing)
{
    fs::create_directory(dir.path() / "out");
    const std::string source = dir.write("in.bin", "bytes");
    const std::string missing = dir / "none.bin";
    const std::string noDir = dir / "out/no/such/dir/copy.bin";
    EXPECT_EQ(COPYFILE(missing.c_str(), (dir / "out/a").c_str()), setup::COPY_NOSOURCE);
    EXPECT_EQ(COPYFILE(source.c_str(), noDir.c_str()), setup::COPY_NODEST);
    EXPECT_EQ(COPYFILE(source.c_str(), (dir / "out").c_str()), setup::COPY_NODEST) << "a directory in the file's place";
    // A source that opens but whose reading fails ends the copy instead of writing on.
    EXPECT_EQ(COPYFILE("/proc/self/mem", (dir / "out/mem").c_str()), setup::COPY_NOSOURCE);
    EXPECT_TRUE(entries().empty()) << "neither the file nor its temporary name stays";
}

// The copy goes to a temporary name that is renamed when complete: a link standing where the
// file or its temporary name goes is replaced, and what it points to is never written.
TEST_F(SetupCopyTest, LinksInTheFilesPlaceAreReplacedNotFollowed)
{
    fs::create_directory(dir.path() / "out");
    const std::string source = dir.write("in.bin", "new bytes");
    const std::string victim = dir.write("victim.txt", "keep me");
    fs::create_symlink(victim, dir / "out/copy.bin");
    fs::create_symlink(victim, dir / "out/copy.bin.setup-part");
    ASSERT_EQ(COPYFILE(source.c_str(), (dir / "out/copy.bin").c_str()), setup::COPY_DONE);
    EXPECT_EQ(dir.read("victim.txt"), "keep me");
    EXPECT_FALSE(fs::is_symlink(dir / "out/copy.bin"));
    EXPECT_EQ(dir.read("out/copy.bin"), "new bytes");
    EXPECT_EQ(entries(), std::vector<std::string>{"copy.bin"});
}

} // namespace
