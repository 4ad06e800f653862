// The project's own distribution installed by the installer into a fresh directory: every
// file of its disks arrives with its bytes and permissions, the settings file's slides are
// all there, and the installed slide-show program starts and keeps running.
#include "platform/kernel/Kernel.h"
#include "platform/kernel/PreviousInstance.h"
#include "setup/SetupInf.h"
#include "tests/setup/SetupTestSupport.h"
#include "tests/support/ScopedEnv.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

using namespace setuptest;
namespace fs = std::filesystem;

class DistributionTest : public InstallerTest {};

TEST_F(DistributionTest, InstallsAPltdemoThatStarts)
{
    const std::string disks = DISTRIBUTION_DIR;
    ASSERT_TRUE(fs::exists(disks + "/DISK1/SETUP.INF")) << "build the distribution target";
    fs::remove_all(disk1);
    fs::copy(disks, dir.path(), fs::copy_options::recursive);

    // Started from inside its first disk, the installer still offers a place in the home.
    const std::string home = dir / "home";
    const testsupport::ScopedEnv homeVariable("HOME", home);
    fs::current_path(disk1);
    EXPECT_EQ(install({dest}), std::vector<unsigned>{1009});
    EXPECT_EQ(seen.destinationDefaults, std::vector<std::string>{home + "/Peltrano"});
    EXPECT_TRUE(seen.diskLabels.empty()) << "disk 2 is the DISK2 folder beside DISK1: no prompt";

    const LONG nFiles = setup::SETUPINFOSYS(setup::SI_NFILES, 0, nullptr);
    ASSERT_GT(nFiles, 3);
    for (int i = 0; i < nFiles; ++i) {
        std::string name;
        setup::SETUPINFOSYS(setup::SI_FILENAME, i, &name);
        const int disk = int(setup::SETUPINFOSYS(setup::SI_FILEDISK, i, nullptr));
        const fs::path source = dir.path() / ("DISK" + std::to_string(disk)) / name;
        const fs::path installed = fs::path(dest) / name;
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(installed));
        EXPECT_EQ(fs::file_size(installed), fs::file_size(source));
        EXPECT_EQ(fs::status(installed).permissions(), fs::status(source).permissions());
    }
    // Every slide of the settings file is installed beside the program.
    const std::string ini = dest + "/PELTRANO.INI";
    const int lastSlide = int(GetPrivateProfileInt("Last Information", "NUMFILES", -1, ini.c_str()));
    ASSERT_GE(lastSlide, 0);
    for (int i = 0; i <= lastSlide; ++i) {
        char name[256] = {};
        GetPrivateProfileString(("SLIDE" + std::to_string(i)).c_str(), "NAME", "", name, sizeof name, ini.c_str());
        EXPECT_TRUE(fs::exists(fs::path(dest) / name)) << name;
    }

    // Each help document the program opens is installed with its book and its packed pages.
    for (const char* document : {"PELTRANO", "PELTRDL", "ZUZODA"})
        for (const char* part : {".html", ".book", ".rcc"})
            EXPECT_TRUE(fs::exists(fs::path(dest) / (std::string(document) + part))) << document << part;

    // The installed program starts from its new home and runs its show until it is stopped.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl((dest + "/pltdemo").c_str(), "pltdemo", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, WNOHANG), 0) << "pltdemo ended early with status " << status;
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
}

// The installer started while another one of this user runs (this test holds its lock) ends
// at once, showing nothing and touching nothing.
TEST_F(DistributionTest, ASecondInstallerEndsAtOnce)
{
    const std::string setupProgram = std::string(DISTRIBUTION_DIR) + "/DISK1/setup";
    ASSERT_TRUE(fs::exists(setupProgram)) << "build the distribution target";
    const testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path().string());
    const testsupport::ScopedEnv home("HOME", (dir / "home"));
    ASSERT_EQ(plt::kernel::previousInstance("setup"), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl(setupProgram.c_str(), "setup", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    pid_t ended = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the second installer did not end";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(fs::exists(dir / "home/Peltrano"));
}

} // namespace
