// ReadDibHeader and LoadDibFile over arbitrary file contents, written to a file in a fresh
// temporary directory, and a loaded block drawn into a small bitmap and given its palette,
// as the slide show does. Headers whose bits would take more than 64 MB are only read, not
// loaded: loading them allocates (and zeroes) what they claim, which is slow, not wrong.
#include "images/DibFile.h"
#include "images/DibPalette.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/kernel/Kernel.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (plt::gdi::resetGdi({plt::gdi::DisplayKind::Palette256, 64, 48, false}), true);
    (void)ready;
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
    if (!small)
        return 0;
    const HGLOBAL dib = images::LoadDibFile(path.c_str(), FALSE);
    if (!dib)
        return 0;
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    images::DibBitsToBitmap(memory, bitmap, 16, dib, DIB_RGB_COLORS);
    DeleteObject(images::MakeDibBlockPalette(dib));
    DeleteObject(bitmap);
    DeleteDC(memory);
    DeleteDC(screen);
    GlobalFree(dib);
    return 0;
}
