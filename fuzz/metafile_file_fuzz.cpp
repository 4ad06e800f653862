// Metafile pictures loaded from arbitrary files and played into a rectangle: the first byte
// chooses the file's extension (.WMF or .CLP), the rest is its contents. Every load is
// released, and a leak of any object or file fails the run.
#include "images/Metafile.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/kernel/FileIo.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/kernel/Kernel.h"
#include "platform/metafile/MetafileData.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// fontconfig keeps caches of its own that the leak checker cannot see it reach.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string dir = [] {
        plt::gdi::resetGdi({plt::gdi::DisplayKind::Palette256, 64, 48, false});
        std::string pattern = (std::filesystem::temp_directory_path() / "plt-wmf-fuzz-XXXXXX").string();
        return std::string(::mkdtemp(pattern.data()));
    }();
    if (size == 0)
        return 0;
    const std::string path = dir + (data[0] & 1 ? "/input.CLP" : "/input.wmf");
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));

    const std::size_t blocks = plt::kernel::liveGlobalBlocks();
    const int kind = images::LoadMetafile(path.c_str());
    if (kind == images::WMF_STANDARD || kind == images::WMF_PLACEABLE || kind == images::WMF_CLIPBOARD) {
        const HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        const HDC memory = CreateCompatibleDC(screen);
        const HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 30);
        const HGDIOBJ old = SelectObject(memory, bitmap);
        images::hMetaPalette = 0;
        images::PlayMetafile(memory, 0, 0, 39, 29);
        images::ReleaseMetafile(memory);
        if (images::hMetaPalette)
            DeleteObject(images::hMetaPalette);
        images::hMetaPalette = 0;
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        DeleteDC(screen);
    }
    images::ReleaseMetafile(0);
    std::filesystem::remove(path);
    for (plt::ObjectKind k : {plt::ObjectKind::Bitmap, plt::ObjectKind::Palette, plt::ObjectKind::Brush,
             plt::ObjectKind::Pen, plt::ObjectKind::Font, plt::ObjectKind::Region})
        if (plt::gdi::liveObjects(k) != 0)
            std::abort();
    if (plt::metafile::liveMetafiles() != 0 || plt::kernel::liveGlobalBlocks() != blocks
        || plt::kernel::openFileCount() != 0)
        std::abort();
    return 0;
}
