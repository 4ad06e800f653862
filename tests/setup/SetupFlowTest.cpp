// The installer's main sequence with a scripted user: a whole installation, every way to
// cancel, too little space, directories that cannot be made, disks to be asked for, and
// information files that would write outside the destination.
#include "tests/setup/SetupTestSupport.h"

#include <sys/mount.h>

#include <fstream>

namespace {

using namespace setuptest;
namespace fs = std::filesystem;

constexpr const char* kInf =
    "[Application]\r\n"
    "AppName=Sample\r\n"
    "DefDir=SAMPLE\r\n"
    "SpaceNeeded=10\r\n"
    "DefPMGroup=SAMPLE.GRP,Sample\r\n"
    "[Disks]\r\n"
    "1=Sample Disk 1\r\n"
    "2=Sample Disk 2\r\n"
    "[Dirs]\r\n"
    "1=.\r\n"
    "2=HELP\r\n"
    "3=HELP\\PICS\r\n"
    "[Files]\r\n"
    "Program,APP.BIN,1,1,N\r\n"
    "Help,APP.HTML,2,1,N\r\n"
    "Picture,SKY.BMP,3,2,N\r\n"
    "Skipped,OLD.TXT,1,1,Y\r\n"
    "[PM Info]\r\n"
    "APP.BIN,Sample\r\n";

class SetupFlowTest : public InstallerTest {
protected:
    // The sample distribution, its second disk in the folder `disk2`.
    void writeDisks(const std::string& disk2 = "DISK2")
    {
        writeInf(kInf);
        dir.write("DISK1/APP.BIN", "program");
        dir.write("DISK1/HELP/APP.HTML", "<p>help</p>");
        dir.write(disk2 + "/HELP/PICS/SKY.BMP", "picture");
    }
    // The files under `root`, relative to it.
    static std::vector<std::string> filesUnder(const std::string& root)
    {
        std::vector<std::string> files;
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(root, error))
            if (!entry.is_directory())
                files.push_back(fs::relative(entry.path(), root).string());
        std::sort(files.begin(), files.end());
        return files;
    }
    const std::vector<std::string> kInstalled{"APP.BIN", "HELP/APP.HTML", "HELP/PICS/SKY.BMP"};
};

TEST_F(SetupFlowTest, InstallsEveryFileAndReportsTheProgramGroup)
{
    for (const auto& [pm, message] : {std::pair{1, 1009u}, std::pair{0, 1010u}}) {
        SCOPED_TRACE(pm);
        fs::remove_all(dest);
        writeDisks();
        pmResult = pm;
        pmCalls = 0;
        EXPECT_EQ(install({dest}), std::vector<unsigned>{message});
        EXPECT_EQ(pmCalls, 1);
        EXPECT_EQ(setup::SZDSTDIR, dest);
        EXPECT_EQ(filesUnder(dest), kInstalled) << "the skipped file is not copied; no partial file is left";
        EXPECT_EQ(dir.read("dest/HELP/PICS/SKY.BMP"), "picture") << "disk 2 found in the DISK2 folder beside DISK1";
    }
}

TEST_F(SetupFlowTest, WithoutTheMeterLibraryOnlyItsMessageIsShown)
{
    // No library at all, and a library of that name that registers no "meter" class.
    for (const char* replacement : {"", CLASSLESS_LIBRARY}) {
        SCOPED_TRACE(replacement);
        writeDisks();
        fs::remove(disk1 + "/METER.DLL");
        if (*replacement)
            fs::copy_file(replacement, disk1 + "/METER.DLL");
        seen = {};
        EXPECT_EQ(install({dest}), std::vector<unsigned>{1000});
        EXPECT_EQ(seen.destinationDialogs, 0);
        EXPECT_FALSE(fs::exists(dest));
    }
}

TEST_F(SetupFlowTest, WithoutTheInformationFileItsPathIsShown)
{
    EXPECT_EQ(install({dest}), std::vector<unsigned>{1002});
    EXPECT_NE(headless().messageBoxes().back().text.find(disk1 + "/SETUP.INF"), std::string::npos);
    EXPECT_EQ(seen.destinationDialogs, 0);
}

TEST_F(SetupFlowTest, CancelInTheDestinationDialogEndsWithoutAMessage)
{
    writeDisks();
    EXPECT_EQ(install({std::nullopt}), std::vector<unsigned>{});
    EXPECT_FALSE(fs::exists(dest));
    EXPECT_EQ(pmCalls, 0);
}

TEST_F(SetupFlowTest, ADirectoryThatCannotBeMadeLeadsBackToTheDestination)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", dir / "no/such/parent"},                          // the destination's parent is missing
        {"[Dirs]\r\n1=DEEP\\ER\r\n", dir / "dest"},            // a level whose parent is not listed
    };
    for (const auto& [dirs, target] : cases) {
        SCOPED_TRACE(target);
        writeInf("[Application]\r\nAppName=Sample\r\n" + dirs);
        seen = {};
        EXPECT_EQ(install({target, std::nullopt}), std::vector<unsigned>{1004});
        EXPECT_EQ(seen.destinationDialogs, 2);
    }
}

TEST_F(SetupFlowTest, CancelWhileMakingTheTreeAsksAndReturnsToTheDestination)
{
    writeDisks();
    headless().pushMessageBoxAnswer(IDYES);
    EXPECT_EQ(install({dest, std::nullopt}, {}, 1), std::vector<unsigned>{1005});
    EXPECT_EQ(seen.destinationDialogs, 2);
    EXPECT_EQ(filesUnder(dest), std::vector<std::string>{}) << "nothing copied";

    // Answered with No, the installation goes on.
    seen = {};
    headless().pushMessageBoxAnswer(IDNO);
    EXPECT_EQ(install({dest}, {}, 1), (std::vector<unsigned>{1005, 1009}));
    EXPECT_EQ(filesUnder(dest), kInstalled);
}

TEST_F(SetupFlowTest, CancelWhileCopyingEndsUninstalled)
{
    writeDisks();
    headless().pushMessageBoxAnswer(IDYES);
    EXPECT_EQ(install({dest}, {}, 2), (std::vector<unsigned>{1005, 1006}));
    EXPECT_EQ(pmCalls, 0);
    EXPECT_EQ(filesUnder(dest), std::vector<std::string>{}) << "the copy stops before the first file";
}

TEST_F(SetupFlowTest, ADiskElsewhereIsAskedForByItsLabel)
{
    writeDisks("SECOND");
    EXPECT_EQ(install({dest}, {dir / "SECOND"}), std::vector<unsigned>{1009});
    EXPECT_EQ(seen.diskLabels, std::vector<std::string>{"Sample Disk 2"});
    EXPECT_EQ(seen.diskSourceDirs, std::vector<std::string>{disk1 + "/"});
    EXPECT_EQ(filesUnder(dest), kInstalled);
}

TEST_F(SetupFlowTest, ADiskPromptCancelledAsksWhetherToStop)
{
    writeDisks("SECOND");
    headless().pushMessageBoxAnswer(IDNO);  // not yet: the disk is asked for again
    headless().pushMessageBoxAnswer(IDYES);
    EXPECT_EQ(install({dest}, {std::nullopt, std::nullopt}), (std::vector<unsigned>{1005, 1005, 1006}));
    EXPECT_EQ(seen.diskLabels.size(), 2u);
    EXPECT_EQ(filesUnder(dest), (std::vector<std::string>{"APP.BIN", "HELP/APP.HTML"})) << "files copied stay";
}

TEST_F(SetupFlowTest, TooLittleSpaceIsReportedAndTheDestinationAskedAgain)
{
    const std::string small = dir / "small";
    fs::create_directory(small);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no small file system can be mounted here";
    writeInf("[Application]\r\nAppName=Sample\r\nSpaceNeeded=900\r\n");
    const auto ids = install({small + "/app", std::nullopt});
    ::umount2(small.c_str(), MNT_DETACH);
    EXPECT_EQ(ids, std::vector<unsigned>{1003});
    EXPECT_NE(headless().messageBoxes().back().text.find("The disk of " + small + "/app contains 256K of free disk space"),
        std::string::npos) << headless().messageBoxes().back().text;
    EXPECT_NE(headless().messageBoxes().back().text.find("minimum of 900K"), std::string::npos);
    EXPECT_EQ(seen.destinationDialogs, 2);
}

TEST_F(SetupFlowTest, EntriesThatWouldLeaveTheDestinationAreRefused)
{
    const char* cases[] = {
        "[Dirs]\r\n1=..\r\n",
        "[Dirs]\r\n1=SUB\\..\\..\\UP\r\n",
        "[Dirs]\r\n1=/etc\r\n",
        "[Dirs]\r\n1=\\ROOT\r\n",
        "[Dirs]\r\n1=C:\\WINDOWS\r\n",
        "[Files]\r\nEvil,..\\EVIL.TXT,1,1,N\r\n",
        "[Files]\r\nEvil,/ABSOLUTE/EVIL.TXT,1,1,N\r\n",
    };
    for (const char* inf : cases) {
        SCOPED_TRACE(inf);
        writeInf(inf);
        seen = {};
        EXPECT_EQ(install({dest}), std::vector<unsigned>{1013});
        EXPECT_EQ(seen.destinationDialogs, 0) << "refused before anything is written";
        EXPECT_FALSE(fs::exists(dest));
    }
}

TEST_F(SetupFlowTest, ALinkInTheDestinationTreeIsNotFollowedOut)
{
    writeDisks();
    const std::string outside = dir / "outside";
    fs::create_directories(outside);
    fs::create_directories(dest);
    fs::create_directory_symlink(outside, dest + "/HELP");
    EXPECT_EQ(install({dest, std::nullopt}), std::vector<unsigned>{1013});
    EXPECT_EQ(seen.destinationDialogs, 2);
    EXPECT_TRUE(fs::is_empty(outside));
}

TEST_F(SetupFlowTest, ASecondInstanceEndsAtOnce)
{
    writeDisks();
    char commandLine[] = "";
    EXPECT_EQ(setup::WINMAIN(0, 1, commandLine, SW_SHOWNORMAL), 0);
    EXPECT_TRUE(headless().messageBoxes().empty());
    EXPECT_EQ(seen.destinationDialogs, 0);
}

} // namespace
