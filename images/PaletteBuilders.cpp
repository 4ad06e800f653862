#include "images/PaletteBuilders.h"

#include "images/SystemPaletteCopy.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <algorithm>
#include <array>

namespace images {

namespace {

constexpr int kUniversalEntries = 256;

// A LOGPALETTE of `count` entries in a zero-initialised global block, freed with the object.
class LogPaletteBlock {
public:
    explicit LogPaletteBlock(UINT count)
        : handle_(GlobalAlloc(GHND, 4 * (DWORD(count) + 2)))
        , palette_(handle_ ? static_cast<LOGPALETTE*>(GlobalLock(handle_)) : nullptr)
    {
        if (palette_) {
            palette_->palVersion = 0x300;
            palette_->palNumEntries = static_cast<WORD>(count);
        }
    }
    ~LogPaletteBlock()
    {
        if (palette_)
            GlobalUnlock(handle_);
        if (handle_)
            GlobalFree(handle_);
    }
    LogPaletteBlock(const LogPaletteBlock&) = delete;
    LogPaletteBlock& operator=(const LogPaletteBlock&) = delete;

    LOGPALETTE* get() const { return palette_; }

private:
    HGLOBAL handle_;
    LOGPALETTE* palette_;
};

struct Rgb {
    BYTE r, g, b;
};

constexpr std::array<Rgb, 10> kLowStatics{{{0, 0, 0}, {191, 0, 0}, {0, 191, 0}, {191, 191, 0}, {0, 0, 191},
    {191, 0, 191}, {0, 191, 191}, {192, 192, 192}, {192, 220, 192}, {164, 200, 240}}};
constexpr std::array<Rgb, 10> kHighStatics{{{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
    {0, 255, 0}, {255, 255, 0}, {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}}};

// The 236 colours between the statics: a 7 x 9 x 4 cube (red outermost, blue fastest) from
// which some colours are dropped or replaced, and two extra colours at its end.
void FillCube(PALETTEENTRY* out)
{
    constexpr BYTE kRed[] = {0, 42, 85, 127, 170, 212, 255};
    constexpr BYTE kGreen[] = {0, 31, 63, 95, 127, 159, 191, 223, 255};
    constexpr BYTE kBlue[] = {0, 85, 170, 255};
    int n = 0;
    auto put = [&](BYTE r, BYTE g, BYTE b) { out[n++] = PALETTEENTRY{r, g, b, PC_NOCOLLAPSE}; };
    for (const BYTE r : kRed) {
        for (const BYTE g : kGreen) {
            for (const BYTE b : kBlue) {
                if (r == 0 && g < 127)
                    continue;
                if ((r == 170 && g == 63 && b == 0) || (r == 255 && g == 95 && b == 170))
                    continue;
                if (r == 42 && g == 31 && b == 255)
                    put(0, 0, 0);
                else if (r == 85 && g == 63 && b == 85)
                    put(85, 63, 65);
                else if (r == 255 && g == 223 && b == 85)
                    put(208, 152, 144);
                else if (r == 255 && g == 223 && b == 170)
                    put(104, 98, 67);
                else if (r == 255 && g == 223 && b == 255)
                    put(204, 108, 77);
                else if (r == 255 && g == 255 && b == 85)
                    put(225, 138, 107);
                else
                    put(r, g, b);
            }
        }
    }
    put(55, 95, 190);
    put(168, 20, 104);
}

HPALETTE ScreenPaletteCopy()
{
    const HDC hdcScreen = GetDC(0);
    const HPALETTE copy = SystemPaletteCopy(hdcScreen);
    ReleaseDC(0, hdcScreen);
    return copy;
}

UINT EntryCount(HPALETTE hPal)
{
    WORD count = 0;
    GetObject(hPal, sizeof count, &count);
    return count;
}

} // namespace

HPALETTE UniversalPalette()
{
    const LogPaletteBlock block(kUniversalEntries);
    LOGPALETTE* lp = block.get();
    if (!lp)
        return 0;
    PALETTEENTRY* entries = lp->palPalEntry;
    for (size_t i = 0; i < kLowStatics.size(); ++i)
        entries[i] = PALETTEENTRY{kLowStatics[i].r, kLowStatics[i].g, kLowStatics[i].b, 0};
    FillCube(entries + kLowStatics.size());
    for (size_t i = 0; i < kHighStatics.size(); ++i)
        entries[246 + i] = PALETTEENTRY{kHighStatics[i].r, kHighStatics[i].g, kHighStatics[i].b, 0};
    return CreatePalette(lp);
}

HPALETTE CombinePalettes(HPALETTE hPalAdd, HPALETTE hPalBase)
{
    if (!hPalAdd || !hPalBase)
        return ScreenPaletteCopy();
    const UINT nAdd = EntryCount(hPalAdd);
    const UINT nBase = EntryCount(hPalBase);
    const UINT n = std::min(nAdd + nBase, 256u);
    const LogPaletteBlock block(n);
    LOGPALETTE* lp = block.get();
    if (!lp)
        return 0;
    GetPaletteEntries(hPalBase, 0, n, lp->palPalEntry);
    if (nBase < nAdd)
        GetPaletteEntries(hPalAdd, 0, n - nBase, lp->palPalEntry + nBase);
    return CreatePalette(lp);
}

} // namespace images
