#include "platform/kernel/FileIo.h"
#include "platform/kernel/Kernel.h"

#include "tests/support/TempDir.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr UINT kReadError = static_cast<UINT>(HFILE_ERROR);

// Checks that every test closes the files it opened.
class KernelFiles : public ::testing::Test {
protected:
    void SetUp() override { openBefore_ = plt::kernel::openFileCount(); }
    void TearDown() override { EXPECT_EQ(plt::kernel::openFileCount(), openBefore_) << "file left open"; }

    testsupport::TempDir dir_;

private:
    std::size_t openBefore_ = 0;
};

TEST_F(KernelFiles, CreateWriteReopenReadAndSeek)
{
    OFSTRUCT of;
    const HFILE out = OpenFile((dir_ / "Slides.DAT").c_str(), &of, OF_CREATE | OF_WRITE);
    ASSERT_NE(out, HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, 0);
    EXPECT_EQ(of.cBytes, sizeof(OFSTRUCT));
    EXPECT_EQ(fs::path(of.szPathName), dir_.path() / "Slides.DAT");
    EXPECT_EQ(_lwrite(out, "0123456789", 10), 10u);
    EXPECT_EQ(_lclose(out), 0);

    // Backslashes and another case find the file; szPathName names it as it is on disk.
    std::string name = dir_ / "slides.dat";
    std::replace(name.begin(), name.end(), '/', '\\');
    const HFILE in = OpenFile(name.c_str(), &of, OF_READ);
    ASSERT_NE(in, HFILE_ERROR);
    EXPECT_EQ(fs::path(of.szPathName), dir_.path() / "Slides.DAT");

    char buffer[16] = {};
    EXPECT_EQ(_lread(in, buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(_llseek(in, 0, 1), 4);
    EXPECT_EQ(_llseek(in, -3, 2), 7);
    EXPECT_EQ(_lread(in, buffer, sizeof buffer), 3u) << "a read stops at the end of the file";
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(_lread(in, buffer, sizeof buffer), 0u);
    EXPECT_EQ(_llseek(in, 0, 2), 10);
    EXPECT_EQ(_llseek(in, -20, 1), HFILE_ERROR) << "before the start of the file";
    EXPECT_EQ(_llseek(in, 0, 3), HFILE_ERROR) << "no such origin";
    EXPECT_EQ(_lwrite(in, "x", 1), kReadError) << "opened for reading only";
    EXPECT_EQ(_lclose(in), 0);
}

TEST_F(KernelFiles, CreateEmptiesTheExistingFileFoundInAnyCase)
{
    dir_.write("OLD.TXT", "previous contents");
    OFSTRUCT of;
    const HFILE file = OpenFile((dir_ / "old.txt").c_str(), &of, OF_CREATE | OF_READWRITE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "new", 3), 3u);
    EXPECT_EQ(_llseek(file, 0, 0), 0);
    char buffer[8] = {};
    EXPECT_EQ(_lread(file, buffer, sizeof buffer), 3u);
    _lclose(file);
    EXPECT_EQ(dir_.read("OLD.TXT"), "new");
    EXPECT_FALSE(fs::exists(dir_.path() / "old.txt"));
}

TEST_F(KernelFiles, ExistDeleteAndParseOpenNothing)
{
    dir_.write("Here.txt", "x");
    OFSTRUCT of;
    EXPECT_EQ(OpenFile((dir_ / "HERE.TXT").c_str(), &of, OF_EXIST), 1);
    EXPECT_EQ(fs::path(of.szPathName), dir_.path() / "Here.txt");

    EXPECT_EQ(OpenFile((dir_ / "here.TXT").c_str(), &of, OF_DELETE), 1);
    EXPECT_FALSE(fs::exists(dir_.path() / "Here.txt"));
    EXPECT_EQ(OpenFile((dir_ / "here.TXT").c_str(), &of, OF_DELETE), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, 2);

    testsupport::CurrentDirectoryGuard guard;
    fs::current_path(dir_.path());
    EXPECT_EQ(OpenFile("Sub\\Dir\\..\\Name.Ext", &of, OF_PARSE), 0);
    EXPECT_EQ(fs::path(of.szPathName), fs::current_path() / "Sub/Name.Ext") << "absolute, normal, case kept";
    EXPECT_FALSE(fs::exists(dir_.path() / "Sub"));
}

TEST_F(KernelFiles, FailuresReportDosErrorCodes)
{
    fs::create_directory(dir_.path() / "Folder");
    struct Failure {
        std::string name;
        UINT style;
        WORD error;
    };
    const std::vector<Failure> failures = {
        {dir_ / "missing.txt", OF_READ, 2},
        {dir_ / "missing.txt", OF_EXIST, 2},
        {dir_ / "nodir/file.txt", OF_READ, 3},
        {dir_ / "nodir/file.txt", OF_CREATE | OF_WRITE, 3},
        {dir_ / "folder", OF_READ, 5},
        {"", OF_READ, 2},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        OFSTRUCT of;
        EXPECT_EQ(OpenFile(f.name.c_str(), &of, f.style), HFILE_ERROR);
        EXPECT_EQ(of.nErrCode, f.error);
    }
    EXPECT_EQ(OpenFile("x", nullptr, OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen((dir_ / "missing.txt").c_str(), READ), HFILE_ERROR);
    EXPECT_EQ(_lcreat((dir_ / "nodir/x").c_str(), 0), HFILE_ERROR);
}

TEST_F(KernelFiles, UnreadableFileIsAccessDenied)
{
    if (!testsupport::permissionsApply())
        GTEST_SKIP() << "running with every permission";
    dir_.write("secret", "x");
    fs::permissions(dir_.path() / "secret", fs::perms::none);
    OFSTRUCT of;
    EXPECT_EQ(OpenFile((dir_ / "secret").c_str(), &of, OF_READ), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, 5);
}

TEST_F(KernelFiles, HandlesNotOpenedHereAreRefused)
{
    const HFILE closed = _lcreat((dir_ / "f").c_str(), 0);
    ASSERT_NE(closed, HFILE_ERROR);
    _lclose(closed);
    char byte = 0;
    // 0, 1 and 2 are the process's standard streams: never touched through this facade.
    for (const HFILE bad : {HFILE_ERROR, 0, 1, 2, closed, 4095}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(_lread(bad, &byte, 1), kReadError);
        EXPECT_EQ(_lwrite(bad, &byte, 1), kReadError);
        EXPECT_EQ(_llseek(bad, 0, 0), HFILE_ERROR);
        EXPECT_EQ(_lclose(bad), HFILE_ERROR);
    }
}

TEST_F(KernelFiles, LcreatLopenAndReopen)
{
    const HFILE created = _lcreat((dir_ / "Data.Bin").c_str(), 0);
    ASSERT_NE(created, HFILE_ERROR);
    EXPECT_EQ(_lwrite(created, "abc", 3), 3u);
    _lclose(created);

    const HFILE file = _lopen((dir_ / "DATA.BIN").c_str(), READ_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_llseek(file, 0, 2), 3);
    EXPECT_EQ(_lwrite(file, "def", 3), 3u);
    _lclose(file);
    EXPECT_EQ(dir_.read("Data.Bin"), "abcdef");

    OFSTRUCT of;
    std::strcpy(of.szPathName, (dir_ / "data.bin").c_str());
    const HFILE reopened = OpenFile(nullptr, &of, OF_REOPEN | OF_READ);
    ASSERT_NE(reopened, HFILE_ERROR);
    EXPECT_EQ(fs::path(of.szPathName), dir_.path() / "Data.Bin");
    _lclose(reopened);

    const HFILE readOnly = _lcreat((dir_ / "ro.bin").c_str(), 1);
    ASSERT_NE(readOnly, HFILE_ERROR);
    EXPECT_EQ(_lwrite(readOnly, "x", 1), 1u) << "the creating handle may still write";
    _lclose(readOnly);
    EXPECT_EQ(fs::status(dir_.path() / "ro.bin").permissions() & fs::perms::owner_write, fs::perms::none);
}

// The installer's copy: 65535-byte pieces through a global block until a short read.
TEST_F(KernelFiles, PieceByPieceCopyThroughAGlobalBlock)
{
    std::string source(150000, '\0');
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<char>(i * 7 + i / 251);
    dir_.write("SOURCE.DAT", source);

    OFSTRUCT ofIn;
    OFSTRUCT ofOut;
    const HFILE in = OpenFile((dir_ / "source.dat").c_str(), &ofIn, OF_READ);
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 65535);
    const HFILE out = OpenFile((dir_ / "COPY.DAT").c_str(), &ofOut, OF_CREATE | OF_WRITE);
    ASSERT_NE(in, HFILE_ERROR);
    ASSERT_NE(block, 0);
    ASSERT_NE(out, HFILE_ERROR);
    void* bytes = GlobalLock(block);
    UINT got = 0;
    do {
        got = _lread(in, bytes, 65535);
        ASSERT_NE(got, kReadError);
        ASSERT_EQ(_lwrite(out, bytes, got), got);
    } while (got == 65535);
    GlobalUnlock(block);
    _lclose(out);
    GlobalFree(block);
    _lclose(in);
    EXPECT_EQ(dir_.read("COPY.DAT"), source);
}

} // namespace
