// sample-pictures DIRECTORY: writes the built-in show (pictures, metafiles and the settings
// file listing them) into DIRECTORY, making it when missing. Runs without a window system:
// it paints on a true-colour display of its own, whatever the environment asks for, so the
// files are the same on every run.
#include "platform/gdi/GdiState.h"
#include "tools/sample-pictures/SampleShow.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: sample-pictures DIRECTORY\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    if (error) {
        std::fprintf(stderr, "sample-pictures: cannot make %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    plt::gdi::DisplayConfig trueColor;
    trueColor.kind = plt::gdi::DisplayKind::TrueColor;
    plt::gdi::resetGdi(trueColor);

    const auto failed = samples::WriteSampleShow(argv[1]);
    for (const std::string& name : failed)
        std::fprintf(stderr, "sample-pictures: cannot write %s in %s\n", name.c_str(), argv[1]);
    return failed.empty() ? 0 : 1;
}
