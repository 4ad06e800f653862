// Profile calls inside a batch: the file read once and written once, the calls keeping what
// they mean, and nothing written without a commit.
#include "platform/kernel/Kernel.h"
#include "platform/kernel/ProfileBatch.h"

#include "tests/support/DirectoryEvents.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace fs = std::filesystem;
using plt::kernel::ProfileBatch;
using testsupport::DirectoryEvents;

// The helpers pass only the file's path and never the batch: while a batch is open, the ordinary
// profile calls for its file go to it by themselves.
class KernelProfileBatch : public ::testing::Test {
protected:
    std::string ini() const { return dir_ / "PELTRANO.INI"; }
    // The fallback is a dash, so a missing key can be told from an empty value.
    std::string get(const char* section, const char* key) const
    {
        char out[64];
        GetPrivateProfileString(section, key, "-", out, sizeof out, ini().c_str());
        return out;
    }
    // A null value or key goes through unchanged and deletes.
    bool put(const char* section, const char* key, const char* value) const
    {
        return WritePrivateProfileString(section, key, value, ini().c_str()) != FALSE;
    }

    testsupport::TempDir dir_;
};

TEST_F(KernelProfileBatch, ManyCallsReadTheFileOnceAndACommitWritesItOnce)
{
    const std::string before = "; mine\n[Last Information]\nNUMFILES=1\n[SLIDE0]\nNAME=A.BMP\n[SLIDE1]\nNAME=B.BMP\n";
    dir_.write("PELTRANO.INI", before);
    // Watching starts after the file is set up, so that first write is not counted.
    DirectoryEvents events(dir_.path());
    {
        ProfileBatch batch(ini());
        // SLIDE0 and SLIDE1 gain a key; the other 48 sections are new.
        for (int i = 0; i < 50; ++i) {
            const std::string section = "SLIDE" + std::to_string(i);
            ASSERT_TRUE(put(section.c_str(), "EFFECT", std::to_string(i).c_str()));
            EXPECT_EQ(get(section.c_str(), "EFFECT"), std::to_string(i)) << "a read sees the batch's writes";
        }
        ASSERT_TRUE(put("SLIDE1", nullptr, nullptr));
        EXPECT_EQ(get("SLIDE1", "NAME"), "-");
        EXPECT_EQ(get("slide0", "name"), "A.BMP") << "names keep their meaning in any case";
        EXPECT_EQ(GetPrivateProfileInt("Last Information", "NUMFILES", 9, (dir_.path() / "." / "PELTRANO.INI").c_str()),
            1u) << "the same file named another way";
        EXPECT_EQ(dir_.read("PELTRANO.INI"), before) << "nothing on the disk before the commit";
        ASSERT_TRUE(batch.commit());
    }
    EXPECT_EQ(events.of("PELTRANO.INI").opened, 1);
    // The new contents arrive by one rename, however many edits the batch took.
    EXPECT_EQ(events.of("PELTRANO.INI").renamedOnto, 1);
    EXPECT_EQ(events.total().created, 1) << "one temporary file";
    EXPECT_FALSE(events.overflowed());
    const std::string after = dir_.read("PELTRANO.INI");
    // Searching backwards from position 0 tests for a prefix. New sections are set apart by a
    // blank line; the one before SLIDE2 stood at the end of SLIDE1 and was deleted with it.
    EXPECT_EQ(after.rfind("; mine\n[Last Information]\nNUMFILES=1\n[SLIDE0]\nNAME=A.BMP\nEFFECT=0\n[SLIDE2]\nEFFECT=2\n\n[SLIDE3]", 0),
        0u) << after;
    EXPECT_NE(after.find("[SLIDE49]\nEFFECT=49\n"), std::string::npos);
    // The closing bracket keeps SLIDE10 to SLIDE19 from matching.
    EXPECT_EQ(after.find("SLIDE1]"), std::string::npos);

    // Writing the values the file holds changes nothing, so nothing is written.
    ProfileBatch unchanged(ini());
    ASSERT_TRUE(put("SLIDE0", "EFFECT", "0"));
    ASSERT_TRUE(put("NOSUCH", nullptr, nullptr));
    ASSERT_TRUE(unchanged.commit());
    // The watcher has been counting since the start, so 1 is still the rename of the first commit.
    EXPECT_EQ(events.of("PELTRANO.INI").renamedOnto, 1);
}

TEST_F(KernelProfileBatch, WithoutACommitTheFileStaysAndOtherFilesAreWrittenAtOnce)
{
    dir_.write("PELTRANO.INI", "[A]\nk=1\n");
    const std::string other = dir_ / "OTHER.INI";
    {
        ProfileBatch batch(ini());
        ASSERT_TRUE(put("A", "k", "2"));
        // The open batch covers its own file only; this write reaches the disk before the call
        // returns.
        ASSERT_TRUE(WritePrivateProfileString("B", "j", "3", other.c_str()));
        EXPECT_EQ(dir_.read("OTHER.INI"), "[B]\nj=3\n");
        // An edit by another program while the batch is open is not seen by it.
        dir_.write("PELTRANO.INI", "[A]\nk=outside\n");
        EXPECT_EQ(get("A", "k"), "2");
    }
    // Closing the batch drops k=2. Writing it here would have undone the edit made from outside.
    EXPECT_EQ(dir_.read("PELTRANO.INI"), "[A]\nk=outside\n");
    EXPECT_EQ(get("A", "k"), "outside") << "without a batch, every call reads the file afresh";
}

TEST_F(KernelProfileBatch, WritesTheFileCannotTakeFailAtOnce)
{
    fs::create_directory(ini()); // in the file's place, and unreadable as a file
    {
        ProfileBatch batch(ini());
        // The failure shows at the call itself, not at the commit, so the batch holds no edit and
        // the commit below has nothing to do.
        EXPECT_FALSE(put("A", "k", "1"));
        EXPECT_EQ(get("A", "k"), "-");
        EXPECT_TRUE(batch.commit()) << "nothing to write";
    }
    EXPECT_TRUE(fs::is_directory(ini()));

    const std::string missing = dir_ / "no/such/folder/PELTRANO.INI";
    ProfileBatch batch(missing);
    // The folder does not exist, so the file could never be written and the call fails at once.
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "1", missing.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, missing.c_str())) << "nothing to delete";
    EXPECT_FALSE(put("A", "k", "line\nbreak"));
}

TEST_F(KernelProfileBatch, AFailedCommitKeepsTheFile)
{
    dir_.write("PELTRANO.INI", "[A]\nk=1\n");
    fs::permissions(ini(), fs::perms::owner_read); // read-only: never replaced
    ProfileBatch batch(ini());
    // The batch accepts the edit although the file is read-only; that comes to light only when the
    // commit tries to replace it.
    ASSERT_TRUE(put("A", "k", "2"));
    EXPECT_FALSE(batch.commit());
    fs::permissions(ini(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(dir_.read("PELTRANO.INI"), "[A]\nk=1\n");
    // The failed commit did not discard the edit, so a second one works once the mode allows it.
    EXPECT_TRUE(batch.commit()) << "the edits stay to be written";
    EXPECT_EQ(dir_.read("PELTRANO.INI"), "[A]\nk=2\n");
}

TEST_F(KernelProfileBatch, ANestedBatchStartsFromTheOuterOneAndBringsItUpToDate)
{
    dir_.write("PELTRANO.INI", "[A]\nk=1\n");
    ProfileBatch outer(ini());
    ASSERT_TRUE(put("A", "k", "2"));
    {
        ProfileBatch inner(ini());
        // The inner batch starts from the outer one's uncommitted text; the disk still says k=1.
        EXPECT_EQ(get("A", "k"), "2");
        ASSERT_TRUE(put("A", "n", "3"));
        // This writes the outer batch's k=2 along with n=3, and the outer batch then takes over
        // the result, as the read of n below shows.
        ASSERT_TRUE(inner.commit());
    }
    EXPECT_EQ(dir_.read("PELTRANO.INI"), "[A]\nk=2\nn=3\n");
    EXPECT_EQ(get("A", "n"), "3");
    {
        // Closed without a commit, this batch leaves neither the disk nor the outer batch changed.
        ProfileBatch discarded(ini());
        ASSERT_TRUE(put("A", "n", "4"));
    }
    EXPECT_EQ(get("A", "n"), "3") << "what a batch closed without a commit wrote is gone";
    // Created only now, so the inner batch's rename is not among the events.
    DirectoryEvents events(dir_.path());
    ASSERT_TRUE(outer.commit());
    EXPECT_EQ(events.total().renamedOnto, 0) << "the outer batch holds what the file holds";
}

} // namespace
