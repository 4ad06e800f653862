#include "images/SystemPaletteCopy.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"

namespace images {

HPALETTE SystemPaletteCopy(HDC hdc)
{
    constexpr UINT kBytes = sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY); // 1032
    HLOCAL block = LocalAlloc(LHND, kBytes);
    if (!block)
        return 0;
    auto* lp = static_cast<LOGPALETTE*>(LocalLock(block));
    HPALETTE pal = 0;
    if (lp) {
        lp->palVersion = 0x300;
        lp->palNumEntries = 256;
        GetSystemPaletteEntries(hdc, 0, 256, lp->palPalEntry);
        pal = CreatePalette(lp);
        LocalUnlock(block);
    }
    LocalFree(block);
    return pal;
}

BOOL IsPaletteDevice(HDC hdc) { return (GetDeviceCaps(hdc, RASTERCAPS) & RC_PALETTE) ? TRUE : FALSE; }

BOOL IsSinglePlane(HDC hdc) { return GetDeviceCaps(hdc, PLANES) == 1 ? TRUE : FALSE; }

HPALETTE CurrentPalette(HDC hdc)
{
    HPALETTE current = SelectPalette(hdc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
    SelectPalette(hdc, current, FALSE);
    return current;
}

} // namespace images
