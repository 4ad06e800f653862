#include "platform/kernel/Kernel.h"

#include "tests/support/TempDir.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class KernelPrivateProfile : public ::testing::Test {
protected:
    std::string ini() const { return dir_ / "PELTRANO.INI"; }
    std::string get(const char* section, const char* key, const char* fallback = "") const
    {
        char out[512];
        GetPrivateProfileString(section, key, fallback, out, sizeof out, ini().c_str());
        return out;
    }
    // Names of a double-NUL list.
    static std::vector<std::string> names(const char* list)
    {
        std::vector<std::string> result;
        for (const char* p = list; *p; p += std::strlen(p) + 1)
            result.emplace_back(p);
        return result;
    }
    std::vector<std::string> filesInDir() const
    {
        std::vector<std::string> result;
        for (const auto& entry : fs::directory_iterator(dir_.path()))
            result.push_back(entry.path().filename().string());
        return result;
    }

    testsupport::TempDir dir_;
};

TEST_F(KernelPrivateProfile, IntegersAreTheLeadingDecimalDigits)
{
    dir_.write("PELTRANO.INI",
               "[S]\nplain=12\nblanks=   34   \ntail=56abc\nquoted=\"78\"\nnegative=-1\nword=abc\nhex=0xFF00FF\n"
               "empty=\nbig=16777215\nwrap=4294967297\n");
    const std::vector<std::pair<const char*, UINT>> cases = {
        {"plain", 12},    {"blanks", 34},   {"tail", 56},      {"quoted", 78},
        {"negative", 99}, {"word", 99},     {"hex", 0},        {"empty", 99},
        {"big", 16777215}, {"wrap", 1},     {"missing", 99},
    };
    for (const auto& [key, expected] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(GetPrivateProfileInt("s", key, 99, ini().c_str()), expected);
    }
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("Last Information", "NUMFILES", -1, ini().c_str())), -1);
    EXPECT_EQ(GetPrivateProfileInt("S", "plain", 5, (dir_ / "none.ini").c_str()), 5u);
}

TEST_F(KernelPrivateProfile, StringsAreCutToTheBufferAndCounted)
{
    dir_.write("PELTRANO.INI", "[Slide0]\nName=abcdefgh\n");
    char out[8];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(GetPrivateProfileString("SLIDE0", "NAME", "", out, 5, ini().c_str()), 4);
    EXPECT_STREQ(out, "abcd");
    EXPECT_EQ(out[5], 'x') << "nothing past the size given";

    EXPECT_EQ(GetPrivateProfileString("SLIDE0", "NAME", "", out, 0, ini().c_str()), 0);
    EXPECT_EQ(out[0], 'a') << "a size of 0 writes nothing";
    EXPECT_EQ(GetPrivateProfileString("SLIDE0", "NAME", "", out, 1, ini().c_str()), 0);
    EXPECT_EQ(out[0], '\0');

    EXPECT_EQ(GetPrivateProfileString("SLIDE0", "TCOLOR", "default  ", out, sizeof out, ini().c_str()), 7);
    EXPECT_STREQ(out, "default") << "the default loses its trailing blanks";
    EXPECT_EQ(GetPrivateProfileString("SLIDE0", "TCOLOR", nullptr, out, sizeof out, ini().c_str()), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(GetPrivateProfileString("SLIDE0", "NAME", "dflt", out, sizeof out, (dir_ / "none.ini").c_str()), 4);
    EXPECT_STREQ(out, "dflt");
}

TEST_F(KernelPrivateProfile, NullSectionOrKeyListsNames)
{
    dir_.write("PELTRANO.INI", "[Last Information]\nNUMFILES=1\n[SLIDE0]\nNAME=a\nTCOLOR=1\n[slide0]\nname=b\n");
    char out[64];
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", out, sizeof out, ini().c_str()), 24);
    EXPECT_EQ(names(out), (std::vector<std::string>{"Last Information", "SLIDE0"}));
    EXPECT_EQ(GetPrivateProfileString("Slide0", nullptr, "", out, sizeof out, ini().c_str()), 12);
    EXPECT_EQ(names(out), (std::vector<std::string>{"NAME", "TCOLOR"}));

    EXPECT_EQ(GetPrivateProfileString("NOSUCH", nullptr, "x", out, sizeof out, ini().c_str()), 0);
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(out[1], '\0');

    // Cut to 23 bytes: the second name loses its end and two NULs close the list.
    char small[24];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", small, 23, ini().c_str()), 21);
    EXPECT_EQ(std::string(small, 23), std::string("Last Information\0SLID\0\0", 23));
    EXPECT_EQ(small[23], 'x');
}

TEST_F(KernelPrivateProfile, WritingCreatesAndEditsInPlace)
{
    ASSERT_TRUE(WritePrivateProfileString("Last Information", "NUMFILES", "2", ini().c_str()));
    ASSERT_TRUE(WritePrivateProfileString("SLIDE0", "NAME", "/pics/a.bmp", ini().c_str()));
    ASSERT_TRUE(WritePrivateProfileString("SLIDE0", "EFFECT", "3", ini().c_str()));
    ASSERT_TRUE(WritePrivateProfileString("last information", "numfiles", "1", ini().c_str()));
    EXPECT_EQ(dir_.read("PELTRANO.INI"),
              "[Last Information]\nNUMFILES=1\n\n[SLIDE0]\nNAME=/pics/a.bmp\nEFFECT=3\n");

    ASSERT_TRUE(WritePrivateProfileString("SLIDE0", "NAME", nullptr, ini().c_str()));
    ASSERT_TRUE(WritePrivateProfileString("Last Information", nullptr, nullptr, ini().c_str()));
    EXPECT_EQ(dir_.read("PELTRANO.INI"), "[SLIDE0]\nEFFECT=3\n");
}

TEST_F(KernelPrivateProfile, NamesAreFoundInAnyCaseAndWithBackslashes)
{
    dir_.write("Settings/PELTRANO.INI", "[A]\nk=old\n");
    std::string name = dir_ / "settings\\peltrano.ini";
    ASSERT_TRUE(WritePrivateProfileString("a", "K", "new", name.c_str()));
    EXPECT_EQ(dir_.read("Settings/PELTRANO.INI"), "[A]\nk=new\n");
    EXPECT_EQ(fs::directory_iterator(dir_.path() / "Settings")->path().filename(), "PELTRANO.INI")
        << "no second file beside the first";
}

// The slide list's save: NUMFILES shrinks from 2 to 1 and sections past it are deleted,
// leaving sections 50 and above alone.
TEST_F(KernelPrivateProfile, SavingAShorterSlideList)
{
    dir_.write("PELTRANO.INI",
               "[Last Information]\nNUMFILES=2\n[SLIDE0]\nNAME=A.BMP\n[SLIDE1]\nNAME=B.BMP\n[SLIDE2]\nNAME=C.BMP\n"
               "[SLIDE50]\nNAME=KEEP.BMP\n");
    ASSERT_TRUE(WritePrivateProfileString("Last Information", "NUMFILES", "1", ini().c_str()));
    for (int i = 2; i <= 49; ++i) {
        char section[16];
        wsprintf(section, "SLIDE%i", i);
        ASSERT_TRUE(WritePrivateProfileString(section, nullptr, nullptr, ini().c_str()));
    }
    EXPECT_EQ(dir_.read("PELTRANO.INI"),
              "[Last Information]\nNUMFILES=1\n[SLIDE0]\nNAME=A.BMP\n[SLIDE1]\nNAME=B.BMP\n[SLIDE50]\nNAME=KEEP.BMP\n");
}

// With no settings file the program writes NUMFILES=-1 and deletes SLIDE0..49; the next
// start reads that back as "no slides".
TEST_F(KernelPrivateProfile, EmptyListRoundTrip)
{
    ASSERT_TRUE(WritePrivateProfileString("SLIDE0", nullptr, nullptr, ini().c_str()));
    EXPECT_FALSE(fs::exists(ini())) << "deleting from a missing file creates nothing";
    ASSERT_TRUE(WritePrivateProfileString("Last Information", "NUMFILES", "-1", ini().c_str()));
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("Last Information", "NUMFILES", -1, ini().c_str())), -1);
    EXPECT_EQ(get("Last Information", "NUMFILES"), "-1");
}

TEST_F(KernelPrivateProfile, ReplacementIsAtomicAndLeavesNoTemporaryFile)
{
    dir_.write("PELTRANO.INI", "[A]\nk=1\n");
    fs::permissions(ini(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::ifstream reader(ini(), std::ios::binary); // opened before the write: sees the old file whole
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", ini().c_str()));
    const std::string seen{std::istreambuf_iterator<char>(reader), std::istreambuf_iterator<char>()};
    EXPECT_EQ(seen, "[A]\nk=1\n");
    EXPECT_EQ(dir_.read("PELTRANO.INI"), "[A]\nk=2\n");
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"PELTRANO.INI"});
    EXPECT_EQ(fs::status(ini()).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(KernelPrivateProfile, UnwritableDirectoryFailsAndKeepsTheFile)
{
    if (!testsupport::permissionsApply())
        GTEST_SKIP() << "running with every permission";
    dir_.write("PELTRANO.INI", "[A]\nk=1\n");
    fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "2", ini().c_str()));
    EXPECT_TRUE(WritePrivateProfileString("A", "k", "1", ini().c_str())) << "an unchanged value needs no write";
    fs::permissions(dir_.path(), fs::perms::owner_all);
    EXPECT_EQ(dir_.read("PELTRANO.INI"), "[A]\nk=1\n");
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"PELTRANO.INI"});
}

TEST_F(KernelPrivateProfile, ReadOnlyFileIsNotReplaced)
{
    // Mode bits, not access rights: the file stays read-only even for a user with every right.
    dir_.write("PELTRANO.INI", "[A]\nk=1\n");
    fs::permissions(ini(), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "2", ini().c_str()));
    EXPECT_EQ(dir_.read("PELTRANO.INI"), "[A]\nk=1\n");
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"PELTRANO.INI"});
}

TEST_F(KernelPrivateProfile, UnreadableFileIsNotOverwritten)
{
    if (!testsupport::permissionsApply())
        GTEST_SKIP() << "running with every permission";
    dir_.write("PELTRANO.INI", "[A]\nk=1\nother=keep\n");
    fs::permissions(ini(), fs::perms::owner_write);
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "2", ini().c_str()));
    fs::permissions(ini(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(dir_.read("PELTRANO.INI"), "[A]\nk=1\nother=keep\n");
}

// Whoever runs the test: a directory where the file should be cannot be read. It reads as an
// empty file, and nothing replaces it.
TEST_F(KernelPrivateProfile, AFileThatCannotBeReadReadsAsEmptyAndIsKept)
{
    fs::create_directory(ini());
    EXPECT_EQ(get("A", "k", "dflt"), "dflt");
    EXPECT_EQ(GetPrivateProfileInt("A", "k", 7, ini().c_str()), 7u);
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "2", ini().c_str()));
    EXPECT_TRUE(fs::is_directory(ini()));
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"PELTRANO.INI"});
}

TEST_F(KernelPrivateProfile, RefusesWhatCannotBeWrittenAsOneLine)
{
    struct Refused {
        const char* section;
        const char* key;
        const char* value;
    };
    for (const Refused& r : std::vector<Refused>{{nullptr, "k", "v"},
                                                 {"", "k", "v"},
                                                 {"A]", "k", "v"},
                                                 {"A\nB", "k", "v"},
                                                 {"A", "k=j", "v"},
                                                 {"A", "", "v"},
                                                 {"A", "[k", "v"},
                                                 {"A", ";k", "v"},
                                                 {"A", "k", "line\nbreak"}}) {
        SCOPED_TRACE(std::string(r.section ? r.section : "(null)") + "/" + r.key);
        EXPECT_FALSE(WritePrivateProfileString(r.section, r.key, r.value, ini().c_str()));
    }
    EXPECT_FALSE(fs::exists(ini()));
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", nullptr));
}

TEST_F(KernelPrivateProfile, BadFilesReadAndWriteWithoutHarm)
{
    const std::vector<std::string> contents = {
        std::string("[A]\r\nk=crlf\r\n"),
        std::string("[A]\nk=no newline"),
        std::string("\0\x01\xff[A]\0\nk=v\n", 12),
        std::string("[A]\nk=") + std::string(100000, 'x') + "\n",
    };
    for (const std::string& text : contents) {
        dir_.write("PELTRANO.INI", text);
        char out[16];
        GetPrivateProfileString("A", "k", "", out, sizeof out, ini().c_str());
        GetPrivateProfileString(nullptr, nullptr, "", out, sizeof out, ini().c_str());
        ASSERT_TRUE(WritePrivateProfileString("A", "k2", "v2", ini().c_str()));
        EXPECT_EQ(get("A", "k2"), "v2");
    }
    EXPECT_EQ(GetPrivateProfileInt("A", "k", 7, ini().c_str()), 7u);
    dir_.write("PELTRANO.INI", "[A]\r\nk=crlf\r\n");
    EXPECT_EQ(get("A", "k"), "crlf");
}

} // namespace
