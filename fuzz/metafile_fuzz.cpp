// SetMetaFileBits and PlayMetaFile of arbitrary bytes on a small memory DC of the palette
// display, then an enumeration that plays every record through PlayMetaFileRecord. The
// input is the whole block, header included; a leak of any object fails the run.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/kernel/Kernel.h"
#include "platform/metafile/Metafile.h"
#include "platform/metafile/MetafileData.h"

#include <cstdlib>
#include <cstring>

namespace {

int playEach(HDC dc, HANDLETABLE* table, METARECORD* record, int slots, LPARAM)
{
    PlayMetaFileRecord(dc, table, record, UINT(slots));
    return 1;
}

void requireNoLeaks(std::size_t blocks)
{
    for (plt::ObjectKind k : {plt::ObjectKind::Bitmap, plt::ObjectKind::Palette, plt::ObjectKind::Brush,
             plt::ObjectKind::Pen, plt::ObjectKind::Font, plt::ObjectKind::Region})
        if (plt::gdi::liveObjects(k) != 0)
            std::abort();
    if (plt::metafile::liveMetafiles() != 0 || plt::kernel::liveGlobalBlocks() != blocks)
        std::abort();
}

} // namespace

// fontconfig keeps caches of its own that the leak checker cannot see it reach; the
// platform's own objects are counted by requireNoLeaks().
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (plt::gdi::resetGdi({plt::gdi::DisplayKind::Palette256, 64, 48, false}), true);
    (void)ready;
    const std::size_t blocks = plt::kernel::liveGlobalBlocks();
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(size));
    if (void* bytes = GlobalLock(block)) {
        std::memcpy(bytes, data, size);
        GlobalUnlock(block);
    }
    const HMETAFILE mf = SetMetaFileBits(block);
    if (mf == 0) {
        GlobalFree(block);
        requireNoLeaks(blocks);
        return 0;
    }
    const HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 30);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    PlayMetaFile(memory, mf);
    EnumMetaFile(memory, mf, playEach, 0);
    DeleteMetaFile(mf);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    DeleteDC(screen);
    requireNoLeaks(blocks);
    return 0;
}
