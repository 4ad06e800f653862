// ReadDibHeader and LoadDibFile over arbitrary file contents, written to a file in a fresh
// temporary directory. Headers whose bits would take more than 64 MB are only read, not
// loaded: loading them allocates (and zeroes) what they claim, which is slow, not wrong.
#include "images/DibFile.h"
#include "platform/gdi/GdiState.h"
#include "platform/kernel/Kernel.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "plt-bmp-fuzz-XXXXXX").string();
        return std::string(::mkdtemp(dir.data())) + "/input.bmp";
    }();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    const HFILE file = _lopen(path.c_str(), READ);
    const HGLOBAL header = images::ReadDibHeader(file);
    _lclose(file);
    BITMAPINFOHEADER info{};
    const bool small = images::GetDibHeader(header, &info) && info.biSizeImage <= (64u << 20);
    GlobalFree(header);
    if (small)
        GlobalFree(images::LoadDibFile(path.c_str(), FALSE));
    return 0;
}
