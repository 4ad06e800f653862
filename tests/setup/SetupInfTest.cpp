// The information file read into the installer's tables and answered through SETUPINFOSYS:
// sections and their lines, the fields' sizes, the tables' capacities, the 10240-byte limit,
// and files that are missing, empty, cut short or not text at all.
#include "platform/kernel/FileIo.h"
#include "platform/kernel/GlobalMemory.h"
#include "setup/SetupInf.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace setup;

class SetupInfTest : public ::testing::Test {
protected:
    // Writes the text as SETUP.INF and reads it; the result of query 0.
    LONG read(const std::string& text)
    {
        std::string path = dir.write("SETUP.INF", text);
        return SETUPINFOSYS(SI_READINF, 0, &path);
    }
    std::string text(int query, int index = 0)
    {
        std::string out = "(untouched)";
        SETUPINFOSYS(query, index, &out);
        return out;
    }
    void TearDown() override
    {
        EXPECT_EQ(plt::kernel::liveGlobalBlocks(), blocks);
        EXPECT_EQ(plt::kernel::openFileCount(), 0u);
    }

    testsupport::TempDir dir;
    std::size_t blocks = plt::kernel::liveGlobalBlocks();
};

// Every section and the line forms the reader must take, refuse or skip.
constexpr const char* kInf =
    "AppName=Before any section\r\n"
    "[Application]\r\n"
    "  appname =  Sample Application  \r\n"
    "DefDir=\tC:\\SAMPLE\r\n"
    "SpaceNeeded=1.5\r\n"
    "DefPMGroup= SAMPLE.GRP , Sample Group \r\n"
    "AppName\r\n"
    "Unknown=ignored\r\n"
    "   ; a comment after blanks\r\n"
    "[Disks]\r\n"
    "1=Disk One\r\n"
    "2=First label of two\r\n"
    "2=Second label of two\r\n"
    "no separator\r\n"
    "[Dirs]\r\n"
    "7=.\r\n"
    "3=HELP\r\n"
    "[Other]\r\n"
    "9=SKIPPED\r\n"
    "[files]\r\n"
    "Program, APP.EXE, 7, 1, N\r\n"
    "Help file,APP.HLP,3,2,Yes\r\n"
    "Read me,README.TXT,3,2,yes please\r\n"
    "Lost,LOST.DAT,42,9,\r\n"
    "Too few,FIELDS,1,1\r\n"
    "[PM Info]\r\n"
    "APP.EXE,Application\r\n"
    "NOTEPAD.EXE README.TXT,Read Me,APP.HLP,3\r\n"
    "app.exe,Icon only,,5\r\n"
    "no comma\r\n"
    "[End]\r\n"
    "[Files]\r\n"
    "After end,AFTER.TXT,1,1,N\r\n";

TEST_F(SetupInfTest, EverySectionFillsItsTable)
{
    ASSERT_EQ(read(kInf), 0);
    EXPECT_EQ(text(SI_APPNAME), "Sample Application");
    EXPECT_EQ(text(SI_DEFDIR), "C:\\SAMPLE");
    EXPECT_EQ(SETUPINFOSYS(SI_SPACENEEDED, 0, nullptr), 1);
    EXPECT_EQ(text(SI_GROUPFILE), "SAMPLE.GRP");
    EXPECT_EQ(text(SI_GROUPNAME), "Sample Group");

    ASSERT_EQ(SETUPINFOSYS(SI_NDISKS, 0, nullptr), 3);
    EXPECT_EQ(text(SI_DISKLABEL, 1), "First label of two");
    EXPECT_EQ(SETUPINFOSYS(SI_FINDDISK, 2, nullptr), 2) << "the later of two equal numbers";
    EXPECT_EQ(SETUPINFOSYS(SI_FINDDISK, 5, nullptr), -1);

    ASSERT_EQ(SETUPINFOSYS(SI_NDIRS, 0, nullptr), 2) << "the unknown section's line is not a directory";
    EXPECT_EQ(text(SI_DIRPATH, 0), ".");
    EXPECT_EQ(SETUPINFOSYS(SI_FINDDIR, 3, nullptr), 1);
    EXPECT_EQ(SETUPINFOSYS(SI_FINDDIR, 9, nullptr), -1);

    ASSERT_EQ(SETUPINFOSYS(SI_NFILES, 0, nullptr), 4) << "no line with fewer than five fields, none after [End]";
    struct FileRow {
        const char* description;
        const char* name;
        const char* dirPath;
        LONG nDir;
        const char* label;
        LONG nDisk;
        LONG bSkip;
    };
    const FileRow rows[] = {
        {"Program", "APP.EXE", ".", 7, "Disk One", 1, 0},
        {"Help file", "APP.HLP", "HELP", 3, "Second label of two", 2, 1},
        {"Read me", "README.TXT", "HELP", 3, "Second label of two", 2, 1},
        {"Lost", "LOST.DAT", "", 42, "", 9, 0},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const FileRow& row = rows[i];
        EXPECT_EQ(text(SI_FILEDESC, i), row.description);
        EXPECT_EQ(text(SI_FILENAME, i), row.name);
        std::string out;
        EXPECT_EQ(SETUPINFOSYS(SI_FILEDIR, i, &out), row.nDir);
        EXPECT_EQ(out, row.dirPath);
        EXPECT_EQ(SETUPINFOSYS(SI_FILEDISK, i, &out), row.nDisk);
        EXPECT_EQ(out, row.label);
        EXPECT_EQ(SETUPINFOSYS(SI_FILESKIP, i, nullptr), row.bSkip);
    }

    ASSERT_EQ(SETUPINFOSYS(SI_NPMITEMS, 0, nullptr), 3);
    std::string out;
    EXPECT_EQ(SETUPINFOSYS(SI_PMCMDLINE, 0, &out), 0) << "APP.EXE lies in DIRINFO entry 0";
    EXPECT_EQ(out, "APP.EXE");
    EXPECT_EQ(text(SI_PMTITLE, 0), "Application");
    EXPECT_EQ(SETUPINFOSYS(SI_PMICON, 0, &out), LONG(MAKELONG(0, 0))) << "no icon file: the command line's";
    EXPECT_EQ(out, "APP.EXE");

    EXPECT_EQ(SETUPINFOSYS(SI_PMCMDLINE, 1, &out), -1) << "a program and a document are no listed file";
    EXPECT_EQ(out, "NOTEPAD.EXE README.TXT");
    EXPECT_EQ(SETUPINFOSYS(SI_PMICON, 1, &out), LONG(MAKELONG(1, 3)));
    EXPECT_EQ(out, "APP.HLP");

    EXPECT_EQ(SETUPINFOSYS(SI_PMCMDLINE, 2, &out), 0) << "file names compare without regard to case";
    EXPECT_EQ(SETUPINFOSYS(SI_PMICON, 2, &out), LONG(MAKELONG(0, 5)));
    EXPECT_EQ(out, "app.exe");
}

TEST_F(SetupInfTest, QueriesOutsideTheTablesCopyNothing)
{
    ASSERT_EQ(read(kInf), 0);
    for (int query : {SI_DISKLABEL, SI_DIRPATH, SI_FILEDESC, SI_FILENAME, SI_FILEDIR, SI_FILEDISK, SI_PMCMDLINE,
                      SI_PMTITLE, SI_PMICON}) {
        SCOPED_TRACE(query);
        for (int index : {-1, 4, 200, 65535}) { // no table holds more than 4 entries here
            std::string out = "(untouched)";
            EXPECT_EQ(SETUPINFOSYS(query, index, &out), 0);
            EXPECT_EQ(out, "(untouched)");
        }
    }
    std::string out = "(untouched)";
    EXPECT_EQ(SETUPINFOSYS(23, 0, &out), 0);
    EXPECT_EQ(SETUPINFOSYS(-1, 0, &out), 0);
    EXPECT_EQ(out, "(untouched)");
    EXPECT_EQ(SETUPINFOSYS(SI_APPNAME, 0, nullptr), 0) << "a text query without a buffer copies nothing";
    out = "missing.txt";
    EXPECT_EQ(SETUPINFOSYS(SI_FINDFILEDIR, 0, &out), -1);
}

// A generated file with more entries in every section than its table holds.
TEST_F(SetupInfTest, FullTablesIgnoreFurtherEntries)
{
    std::string inf = "[Disks]\r\n";
    for (int i = 1; i <= 12; ++i)
        inf += std::to_string(i) + "=Disk " + std::to_string(i) + "\r\n";
    inf += "[Dirs]\r\n";
    for (int i = 1; i <= 30; ++i)
        inf += std::to_string(i) + "=D" + std::to_string(i) + "\r\n";
    inf += "[Files]\r\n";
    for (int i = 1; i <= 210; ++i)
        inf += "F,F" + std::to_string(i) + ",1,1,N\r\n";
    inf += "[PM Info]\r\n";
    for (int i = 1; i <= 25; ++i)
        inf += "P" + std::to_string(i) + ",T\r\n";
    ASSERT_LT(inf.size(), std::size_t(CB_INFREAD));
    ASSERT_EQ(read(inf), 0);
    EXPECT_EQ(SETUPINFOSYS(SI_NDISKS, 0, nullptr), MAX_DISKS);
    EXPECT_EQ(SETUPINFOSYS(SI_NDIRS, 0, nullptr), MAX_DIRS);
    EXPECT_EQ(SETUPINFOSYS(SI_NFILES, 0, nullptr), MAX_FILES);
    EXPECT_EQ(SETUPINFOSYS(SI_NPMITEMS, 0, nullptr), MAX_PMITEMS);
    EXPECT_EQ(text(SI_DISKLABEL, MAX_DISKS - 1), "Disk 10");
    EXPECT_EQ(text(SI_DIRPATH, MAX_DIRS - 1), "D25");
    EXPECT_EQ(text(SI_FILENAME, MAX_FILES - 1), "F200");
    EXPECT_EQ(text(SI_PMCMDLINE, MAX_PMITEMS - 1), "P20");
}

// Display texts are cut to their fields; names and paths are never cut into other names.
TEST_F(SetupInfTest, TextsAreCutToTheirFieldsAndPathsKeptWhole)
{
    const std::string longText(120, 'x');
    const std::string longPath = "/opt/" + std::string(90, 'p') + "/dir";
    const std::string longName = std::string(40, 'n') + ".EXE";
    ASSERT_EQ(read("[Application]\r\nAppName=" + longText + "\r\nDefDir=" + longPath + "\r\nDefPMGroup="
                   + longName + "," + longText + "\r\n[Disks]\r\n1=" + longText + "\r\n[Dirs]\r\n1=" + longPath
                   + "\r\n[Files]\r\n" + longText + "," + longName + ",1,1,N\r\n[PM Info]\r\n" + longName + " "
                   + longPath + "," + longText + "," + longName + ",1\r\n"),
        0);
    struct Row {
        int query;
        std::string expected;
    };
    const Row rows[] = {
        {SI_APPNAME, std::string(CB_APPNAME - 1, 'x')},
        {SI_GROUPNAME, std::string(CB_GROUPNAME - 1, 'x')},
        {SI_DISKLABEL, std::string(CB_LABEL - 1, 'x')},
        {SI_FILEDESC, std::string(CB_DESCRIPTION - 1, 'x')},
        {SI_PMTITLE, std::string(CB_TITLE - 1, 'x')},
        {SI_DEFDIR, longPath},
        {SI_GROUPFILE, longName},
        {SI_DIRPATH, longPath},
        {SI_FILENAME, longName},
        {SI_PMCMDLINE, longName + " " + longPath},
        {SI_PMICON, longName},
    };
    for (const Row& row : rows)
        EXPECT_EQ(text(row.query), row.expected) << "query " << row.query;
}

TEST_F(SetupInfTest, NumbersAreTheLeadingDigitsWrappedAt16Bits)
{
    const std::pair<const char*, LONG> rows[] = {
        {"", 0}, {"900", 900}, {"007", 7}, {"12K", 12}, {"-5", 0}, {"x1", 0}, {"65535", 65535}, {"65536", 0},
        {"65537", 1},
        {"99999999999999999999", 65535}, // 10^20 - 1, and 10^20 is a multiple of 2^16
    };
    for (const auto& [value, expected] : rows) {
        ASSERT_EQ(read(std::string("[Application]\r\nSpaceNeeded=") + value + "\r\n"), 0);
        EXPECT_EQ(SETUPINFOSYS(SI_SPACENEEDED, 0, nullptr), expected) << value;
    }
}

TEST_F(SetupInfTest, OnlyTheFirst10240BytesAreSeen)
{
    std::string inf = "[Files]\r\nFirst,FIRST.TXT,1,1,N\r\n";
    inf += std::string(std::size_t(CB_INFREAD) - 12 - inf.size(), ';') + "\r\n"; // one long comment
    inf += "Cut,CUT.TXT,1,1,N\r\n[End]\r\n"; // "Cut,CUT.TX" is all that is read of it
    ASSERT_EQ(read(inf), 0);
    EXPECT_EQ(SETUPINFOSYS(SI_NFILES, 0, nullptr), 1) << "the line cut at the limit lacks its fourth comma";
    EXPECT_EQ(text(SI_FILENAME, 0), "FIRST.TXT");
}

TEST_F(SetupInfTest, LineEndsOfEveryKindAndALastLineWithoutOne)
{
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(eol)));
        const std::string e = eol;
        ASSERT_EQ(read("[Application]" + e + "AppName=A" + e + "[Dirs]" + e + "1=ONE" + e + "2=TWO"), 0);
        EXPECT_EQ(text(SI_APPNAME), "A");
        EXPECT_EQ(SETUPINFOSYS(SI_NDIRS, 0, nullptr), 2);
        EXPECT_EQ(text(SI_DIRPATH, 1), "TWO");
    }
}

TEST_F(SetupInfTest, BadFilesGiveTheirResultAndLeaveNoTables)
{
    ASSERT_EQ(read(kInf), 0);
    ASSERT_EQ(read(""), 0) << "an empty file parses to nothing";
    EXPECT_EQ(SETUPINFOSYS(SI_NFILES, 0, nullptr), 0) << "a second reading starts from empty tables";
    EXPECT_EQ(text(SI_APPNAME), "");

    std::string missing = dir / "NONE.INF";
    EXPECT_EQ(SETUPINFOSYS(SI_READINF, 0, &missing), 2);
    std::string directory = dir.path().string();
    EXPECT_EQ(SETUPINFOSYS(SI_READINF, 0, &directory), 2) << "a directory opens but cannot be read";

    // Text stops at a zero byte; what follows it is not read as lines.
    ASSERT_EQ(read(std::string("[Dirs]\r\n1=A\r\n\0\r\n2=B\r\n", 19)), 0);
    EXPECT_EQ(SETUPINFOSYS(SI_NDIRS, 0, nullptr), 1);

    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::string noise(std::size_t(random() % 12000), '\0');
        for (char& c : noise)
            c = "[]=,;\r\n \tAaY09\x80\xff"[random() % 16];
        noise.insert(0, round % 2 ? "[Files]\r\n" : "[PM Info]\r\n");
        ASSERT_EQ(read(noise), 0);
        EXPECT_LE(SETUPINFOSYS(SI_NFILES, 0, nullptr), MAX_FILES);
        EXPECT_LE(SETUPINFOSYS(SI_NPMITEMS, 0, nullptr), MAX_PMITEMS);
    }
}

TEST(SetupInfStrip, RemovesBlanksAndTabsAtBothEndsOnly)
{
    const std::pair<std::string, std::string> rows[] = {
        {"", ""}, {" \t ", ""}, {"a", "a"}, {"\t a b \t", "a b"}, {"a\t\tb", "a\t\tb"}, {"  x", "x"}, {"x  ", "x"},
        {"\r x", "\r x"},
    };
    for (const auto& [in, out] : rows) {
        std::string s = in;
        EXPECT_EQ(&STRIPENDBLANKS(s), &s);
        EXPECT_EQ(s, out) << '"' << in << '"';
    }
}

} // namespace
