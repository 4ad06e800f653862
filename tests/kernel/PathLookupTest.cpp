#include "platform/kernel/PathLookup.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using plt::kernel::absolutePath;
using plt::kernel::findExisting;
using plt::kernel::resolveForCreate;

class KernelPathLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_.write("Demo/PELTRL3.DIB", "upper");
        dir_.write("Demo/PELTRl3.DIB", "mixed");
        dir_.write("Demo/Pics/a.bmp", "a");
        dir_.write("Demo/B.TXT", "B");
        dir_.write("Demo/b.Txt", "b");
    }
    std::string at(std::string_view name) const { return dir_ / name; }
    fs::path real(std::string_view name) const { return dir_.path() / name; }

    testsupport::TempDir dir_;
};

TEST_F(KernelPathLookup, FindsExistingNamesInAnyCaseWithEitherSeparator)
{
    const std::vector<std::pair<std::string, fs::path>> cases = {
        {at("Demo/PELTRl3.DIB"), real("Demo/PELTRl3.DIB")}, // exact spelling wins over a case variant
        {at("Demo/PELTRL3.DIB"), real("Demo/PELTRL3.DIB")},
        {at("demo/pics/A.BMP"), real("Demo/Pics/a.bmp")},
        {at("DEMO\\PICS\\A.bmp"), real("Demo/Pics/a.bmp")},
        {at("demo/b.txt"), real("Demo/B.TXT")}, // no exact name: the lowest in byte order
        {at("demo/pics/"), real("Demo/Pics/")},
        {at("demo/./pics/../Pics/a.bmp"), real("Demo/./Pics/../Pics/a.bmp")},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        const auto found = findExisting(name);
        ASSERT_TRUE(found);
        EXPECT_EQ(*found, expected);
    }
}

TEST_F(KernelPathLookup, MissingNamesAreNotFound)
{
    for (const std::string& name : {at("Demo/none.dib"), at("nodir/a.bmp"), at("Demo/PELTRL3.DIB/x"), std::string()}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(findExisting(name));
    }
}

TEST_F(KernelPathLookup, RelativeNamesStartAtTheCurrentDirectory)
{
    testsupport::CurrentDirectoryGuard guard;
    fs::current_path(dir_.path());
    const auto found = findExisting("demo\\PICS\\a.BMP");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, fs::path("Demo/Pics/a.bmp"));
}

TEST_F(KernelPathLookup, NamesToCreateKeepTheirCaseInsideExistingDirectories)
{
    EXPECT_EQ(resolveForCreate(at("demo\\pics\\New.Ini")), real("Demo/Pics/New.Ini"));
    EXPECT_EQ(resolveForCreate(at("DEMO/pics/A.BMP")), real("Demo/Pics/a.bmp")) << "an existing file is reused";
    EXPECT_EQ(resolveForCreate(at("demo/NewDir/")), real("Demo/NewDir"));
    EXPECT_EQ(resolveForCreate("plain.ini"), fs::path("plain.ini"));
    EXPECT_FALSE(resolveForCreate(at("missing/New.Ini")));
}

TEST(KernelPathAbsolute, NormalisesWithoutChangingCase)
{
    testsupport::TempDir dir;
    testsupport::CurrentDirectoryGuard guard;
    fs::current_path(dir.path());
    const fs::path cwd = fs::current_path();
    EXPECT_EQ(absolutePath("Sub\\.\\Other\\..\\File.Txt"), cwd / "Sub/File.Txt");
    EXPECT_EQ(absolutePath("/A/b/../C/"), fs::path("/A/C"));
    EXPECT_EQ(absolutePath("/"), fs::path("/"));
}

} // namespace
