#include "images/DibPalette.h"

#include "images/DibHeader.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"

#include <cstdint>
#include <cstring>

namespace images {

HPALETTE hPicturePalette = 0;

namespace {

constexpr WORD kPaletteVersion = 0x300;
constexpr UINT kCubeEntries = 256;

bool isTrueColor(WORD bitCount)
{
    return bitCount == 16 || bitCount == 24 || bitCount == 32;
}

} // namespace

HPALETTE MakeDibPalette(BITMAPINFOHEADER* pbi)
{
    if (!pbi || pbi->biSize != sizeof(BITMAPINFOHEADER))
        return 0;
    if (pbi->biClrUsed == 0)
        pbi->biClrUsed = DibColorCount(pbi);
    const bool masksInTable = pbi->biCompression == BI_BITFIELDS && pbi->biBitCount > 8;
    const UINT colors = masksInTable ? 0 : DibColorCount(pbi);
    if (colors == 0 && !isTrueColor(pbi->biBitCount))
        return 0;

    const UINT entries = colors > 0 ? colors : kCubeEntries;
    // LOGPALETTE holds one entry itself; 4 * (n + 2) bytes as the programs allocate it.
    const HLOCAL mem = LocalAlloc(LPTR, 4 * (entries + 2));
    if (!mem)
        return 0;
    auto* palette = static_cast<LOGPALETTE*>(LocalLock(mem));
    if (!palette) {
        LocalFree(mem);
        return 0;
    }
    palette->palVersion = kPaletteVersion;
    palette->palNumEntries = WORD(entries);
    PALETTEENTRY* out = palette->palPalEntry;
    if (colors > 0) {
        const auto* table = reinterpret_cast<const BYTE*>(pbi) + pbi->biSize;
        for (UINT i = 0; i < colors; ++i) {
            RGBQUAD quad;
            std::memcpy(&quad, table + i * sizeof quad, sizeof quad);
            out[i] = {quad.rgbRed, quad.rgbGreen, quad.rgbBlue, 0};
        }
    } else {
        for (UINT i = 0; i < kCubeEntries; ++i)
            out[i] = {BYTE(32 * (i % 8)), BYTE(32 * (i / 8 % 8)), BYTE(64 * (i / 64)), 0};
    }
    const HPALETTE result = CreatePalette(palette);
    LocalUnlock(mem);
    LocalFree(mem);
    return result;
}

HPALETTE MakeDibBlockPalette(HGLOBAL hDib)
{
    const DWORD blockBytes = GlobalSize(hDib);
    if (!hDib || blockBytes < sizeof(BITMAPINFOHEADER))
        return 0;
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(hDib));
    if (!header)
        return 0;
    // A block whose header claims more colours than it holds gets no palette.
    const bool tableFits = std::uint64_t(header->biSize) + ColorTableSize(header) <= blockBytes;
    const HPALETTE palette = tableFits ? MakeDibPalette(header) : 0;
    GlobalUnlock(hDib);
    return palette;
}

void DeletePicturePalette()
{
    if (hPicturePalette)
        DeleteObject(hPicturePalette);
    hPicturePalette = 0;
}

} // namespace images
