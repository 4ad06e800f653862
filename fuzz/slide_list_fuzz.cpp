// The slide list read from an arbitrary settings file, then written back and read again:
// no crash, no memory block or file left behind, and the second reading finds as many
// slides as the first. (Values need not survive: a number above 32767 is saved negative and
// read back as its key's default, as the profile reader takes digits only.)
#include "demo/MainWindow.h"
#include "demo/SlideList.h"
#include "platform/kernel/FileIo.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/Backend.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// What a reading keeps, without the pictures: names and numbers of every slide.
std::vector<std::string> listText()
{
    std::vector<std::string> text{std::to_string(demo::nLastSlide)};
    for (int i = 0; i <= demo::nLastSlide; ++i) {
        const demo::SLIDEINFO& s = demo::SlideList[std::size_t(i)];
        text.push_back(s.szName + "|" + std::to_string(s.nEffect) + "|" + std::to_string(s.crTransparent) + "|"
            + std::to_string(s.nFileType) + "|" + std::to_string(s.path.xEnd));
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "plt-ini-fuzz-XXXXXX").string();
        return std::string(::mkdtemp(pattern.data())) + "/";
    }();
    plt::user::useHeadlessBackend(); // a fresh one: message boxes are recorded, not shown
    demo::program().programDirectory = dir;
    demo::program().szIniFile = dir + "PELTRANO.INI";
    std::ofstream(demo::program().szIniFile, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));

    const std::size_t blocks = plt::kernel::liveGlobalBlocks();
    demo::LoadSlideList(0);
    const std::vector<std::string> first = listText();
    const bool saved = demo::SaveSlideList();
    demo::FreeSlidePictures();
    if (saved) {
        demo::LoadSlideList(0);
        if (listText().size() != first.size())
            std::abort();
        demo::FreeSlidePictures();
    }
    if (plt::kernel::liveGlobalBlocks() != blocks || plt::kernel::openFileCount() != 0)
        std::abort();
    return 0;
}
