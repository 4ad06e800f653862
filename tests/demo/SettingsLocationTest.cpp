// Where the settings file lives: next to a program whose folder the user may write, else in
// the user's configuration folder, begun as a copy of the shipped file and kept from then on.
#include "demo/SettingsLocation.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using demo::SettingsFilePath;

TEST(SettingsLocation, AWritableProgramFolderKeepsTheFileNextToTheProgram)
{
    testsupport::TempDir dir;
    const std::string program = dir / "program/";
    dir.write("program/PELTRANO.INI", "[Last Information]\nNUMFILES=0\n");
    EXPECT_EQ(SettingsFilePath(program, true, dir.path() / "config"), program + "PELTRANO.INI");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "config")) << "nothing is made for a writable folder";
}

TEST(SettingsLocation, AnInstalledProgramReadsAndWritesTheUsersCopy)
{
    testsupport::TempDir dir;
    const std::string program = dir / "lib/peltrano/";
    dir.write("lib/peltrano/PELTRANO.INI", "[Last Information]\nNUMFILES=0\n");
    const std::filesystem::path config = dir.path() / "home/.config";
    const std::string own = (config / "peltrano/PELTRANO.INI").string();

    EXPECT_EQ(SettingsFilePath(program, false, config), own);
    EXPECT_EQ(dir.read("home/.config/peltrano/PELTRANO.INI"), "[Last Information]\nNUMFILES=0\n")
        << "the first time: a copy of the shipped file";

    dir.write("home/.config/peltrano/PELTRANO.INI", "[Last Information]\nNUMFILES=3\n");
    dir.write("lib/peltrano/PELTRANO.INI", "[Last Information]\nNUMFILES=1\n");
    EXPECT_EQ(SettingsFilePath(program, false, config), own);
    EXPECT_EQ(dir.read("home/.config/peltrano/PELTRANO.INI"), "[Last Information]\nNUMFILES=3\n")
        << "the user's file is kept once it is there";
}

TEST(SettingsLocation, WithoutAShippedFileOrAConfigurationFolder)
{
    testsupport::TempDir dir;
    const std::string program = dir / "program/";
    std::filesystem::create_directories(dir.path() / "program");
    const std::filesystem::path config = dir.path() / "config";
    EXPECT_EQ(SettingsFilePath(program, false, config), (config / "peltrano/PELTRANO.INI").string());
    EXPECT_TRUE(std::filesystem::is_directory(config / "peltrano")) << "the folder is made for the first save";
    EXPECT_FALSE(std::filesystem::exists(config / "peltrano/PELTRANO.INI"));

    // A configuration home that cannot hold a folder (a file in its place): the shipped file.
    dir.write("blocked", "");
    EXPECT_EQ(SettingsFilePath(program, false, dir.path() / "blocked"), program + "PELTRANO.INI");
    EXPECT_EQ(SettingsFilePath(program, false, {}), program + "PELTRANO.INI");
}

} // namespace
