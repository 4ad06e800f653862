#include "platform/kernel/Module.h"

#include "platform/kernel/Kernel.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

namespace fs = std::filesystem;
using plt::kernel::liveLibraries;

std::string moduleFileName(HINSTANCE module)
{
    char out[4096];
    return GetModuleFileName(module, out, sizeof out) > 0 ? out : "";
}

TEST(KernelModule, ProgramFileNameIsTheRunningExecutable)
{
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(moduleFileName(0), exe.string());
    EXPECT_EQ(moduleFileName(plt::kernel::programInstance()), exe.string());
    EXPECT_EQ(plt::kernel::programDirectory(), exe.parent_path());

    char small[8] = "unset";
    EXPECT_EQ(GetModuleFileName(0, small, sizeof small), 0) << "a path is never cut";
    EXPECT_STREQ(small, "");

    const std::size_t before = liveLibraries();
    FreeLibrary(plt::kernel::programInstance());
    EXPECT_EQ(moduleFileName(plt::kernel::programInstance()), exe.string()) << "the program cannot be freed";
    EXPECT_EQ(liveLibraries(), before);
}

class KernelLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::copy_file(KERNEL_TEST_LIBRARY, dir_.path() / "METER.DLL");
        before_ = liveLibraries();
    }
    void TearDown() override { EXPECT_EQ(liveLibraries(), before_) << "library left loaded"; }

    // The name as a settings file would give it: other case, backslashes.
    std::string dosName() const
    {
        std::string name = dir_ / "meter.dll";
        std::replace(name.begin(), name.end(), '/', '\\');
        return name;
    }

    testsupport::TempDir dir_;
    std::size_t before_ = 0;
};

TEST_F(KernelLibrary, LoadsCallsCountsUsesAndFrees)
{
    const HINSTANCE library = LoadLibrary(dosName().c_str());
    ASSERT_GE(library, 32) << plt::kernel::lastLoaderError();
    EXPECT_EQ(moduleFileName(library), (dir_.path() / "METER.DLL").string());

    using Answer = int (*)();
    const auto answer = reinterpret_cast<Answer>(GetProcAddress(library, "kernel_test_answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(GetProcAddress(library, "no_such_function"), nullptr);
    EXPECT_EQ(GetProcAddress(library, reinterpret_cast<const char*>(std::uintptr_t{5})), nullptr) << "ordinal";

    EXPECT_EQ(LoadLibrary((dir_ / "METER.DLL").c_str()), library) << "the same library, one more use";
    EXPECT_EQ(liveLibraries(), before_ + 1);
    FreeLibrary(library);
    EXPECT_NE(GetProcAddress(library, "kernel_test_answer"), nullptr) << "one use is left";
    FreeLibrary(library);
    EXPECT_EQ(GetProcAddress(library, "kernel_test_answer"), nullptr) << "stale after the last use";
    FreeLibrary(library);
}

TEST_F(KernelLibrary, BareNameIsFoundInTheCurrentDirectory)
{
    testsupport::CurrentDirectoryGuard guard;
    fs::current_path(dir_.path());
    const HINSTANCE library = LoadLibrary("Meter.Dll");
    ASSERT_GE(library, 32) << plt::kernel::lastLoaderError();
    FreeLibrary(library);
}

TEST_F(KernelLibrary, FailuresAreBelow32)
{
    dir_.write("TEXT.DLL", "not a shared object");
    EXPECT_EQ(LoadLibrary((dir_ / "NONE.DLL").c_str()), LOADLIBRARY_FILE_NOT_FOUND);
    EXPECT_EQ(LoadLibrary((dir_ / "nodir/METER.DLL").c_str()), LOADLIBRARY_PATH_NOT_FOUND);
    EXPECT_EQ(LoadLibrary((dir_ / "TEXT.DLL").c_str()), LOADLIBRARY_INVALID_FORMAT);
    EXPECT_FALSE(plt::kernel::lastLoaderError().empty());
    EXPECT_EQ(LoadLibrary("no-such-library-anywhere.so"), LOADLIBRARY_FILE_NOT_FOUND);
    EXPECT_EQ(LoadLibrary(nullptr), LOADLIBRARY_FILE_NOT_FOUND);

    const WORD globalKind = 0x9001;
    for (const HINSTANCE bad : {HINSTANCE{5}, HINSTANCE{globalKind}, HINSTANCE{0xCFFF}}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(GetProcAddress(bad, "kernel_test_answer"), nullptr);
        EXPECT_EQ(moduleFileName(bad), "");
        FreeLibrary(bad);
    }
}

} // namespace
