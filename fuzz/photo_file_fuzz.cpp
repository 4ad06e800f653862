// The photo readers (JPEG, PNG, WebP, chosen by the first bytes) over arbitrary file contents,
// at their own size and fitted into a small box, written to a file in a fresh temporary
// directory. The first byte picks the format's signature to put in front, so every reader
// sees mostly well-started files.
#include "images/PhotoFile.h"
#include "platform/kernel/Kernel.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "plt-photo-fuzz-XXXXXX").string();
        return std::string(::mkdtemp(dir.data())) + "/input";
    }();
    if (size == 0)
        return 0;
    static const std::string kStarts[] = {std::string(), std::string("\xFF\xD8\xFF", 3),
        std::string("\x89PNG\r\n\x1A\n", 8), std::string("RIFF\0\0\0\0WEBP", 12)};
    const std::string& start = kStarts[data[0] % 4];
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(start.data(), std::streamsize(start.size()));
        out.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    }
    std::uint8_t head[12] = {};
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(head), sizeof head);
    const images::PhotoFormat format = images::SniffPhotoFormat(head, sizeof head);
    if (format == images::PhotoFormat::None)
        return 0;
    for (const images::PhotoRequest request : {images::PhotoRequest{}, images::PhotoRequest{64, 48, 0x00FF00}}) {
        int error = 0;
        if (const HGLOBAL block = images::LoadPhotoDib(path.c_str(), format, request, error))
            GlobalFree(block);
    }
    return 0;
}
