// The palette fades: the picture changes through the colours of animatable palette entries
// alone.
//
// A fade draws an image whose pixels name the entries of one palette of PC_RESERVED entries
// (the animated palette), realized in the foreground so that each of its entries holds a
// hardware entry of its own, and then changes the colours of those entries step by step, one
// AnimatePalette per step: the display shows every step at once, and no pixel is drawn while
// the colours move. The step's colours lie between a start and an end colour per entry,
// (start x (total - c) + end x c) / total for c = 0, g, 2g ... total.
//
// - PaletteFadeInto (67) cross-fades from what the target shows to the picture: each pair
//   (old colour, new colour) met in the target becomes one animated entry, up to 236 pairs.
// - PaletteFadeOutIn (68-73) fades the whole screen to the background colour, draws the
//   picture in entries that all show the background colour, and fades them to the picture's
//   own colours (Fg) or to the screen's colours (Bg). Its fade set says which static colours
//   fade too: for all colours (0) or all but black and white (1) it first merges the closest
//   pairs of screen colours, which frees entries for copies of the static colours, and
//   redraws the screen in them.
//
// Both end with the true picture copied onto the target (a stopped fade out/in excepted,
// which leaves the screen in its faded colours). The copy's pixels name hardware entries, so
// the display first holds the colours they name: a fade out/in to the screen's colours that
// kept the static colours out settles its end colours into ordinary entries; the others give
// the display back the colours it had before, because the picture's own colour k need not be
// the one at hardware entry 10 + k (a 24-bit picture's 256-colour cube holds static colours
// and more colours than there are animatable entries), and the window's redrawn static
// colours sit in entries whose old colours the picture may use. A window redrawn for the fade
// gets its old pixels back around the target, so outside the target no colour changes.
//
// Every image here is a packed 8-bit DIB; once its colour table has been turned into the
// indexes 0..255 it is drawn with DIB_PAL_COLORS against a palette of its former colours.
#include "effects/PaletteFadeInto.h"

#include "effects/EffectKit.h"
#include "effects/Families.h"

#include "images/DibHeader.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

namespace effects {

namespace {

// System entries 10..245 can be animated; 0..9 and 246..255 hold the static colours.
constexpr int kFirstAnimatable = 10;
constexpr int kAnimatable = 236;
constexpr int kEntries = 256;
// The static entries in the order in which freed entries receive copies of them.
constexpr std::array<int, 20> kStaticOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 246, 247, 248, 249, 250, 251, 252, 253,
    254, 255};
// Larger than any squared distance of two colours.
constexpr int kFar = 0x30000;

// Which static colours a fade out/in takes along.
constexpr int kAllColors = 0;
constexpr int kAllButBlackAndWhite = 1;
constexpr int kAllButStatic = 2;

bool isStatic(int index) { return index < kFirstAnimatable || index >= kFirstAnimatable + kAnimatable; }

int distance(const PALETTEENTRY& a, const PALETTEENTRY& b)
{
    const int r = a.peRed - b.peRed;
    const int g = a.peGreen - b.peGreen;
    const int bl = a.peBlue - b.peBlue;
    return r * r + g * g + bl * bl;
}

// The entry of entries[first, last) nearest in colour to `colour`, the lowest on a tie.
int nearestEntry(const PALETTEENTRY* entries, int first, int last, const PALETTEENTRY& colour)
{
    int best = first;
    int bestDistance = kFar;
    for (int i = first; i < last; ++i)
        if (const int d = distance(entries[i], colour); d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    return best;
}

void freeGlobal(WORD block) { GlobalFree(block); }
using GlobalBlock = scoped::Handle<freeGlobal>;

// A LOGPALETTE with room for 256 entries in a local block, locked for as long as it lives.
class LogPalette {
public:
    LogPalette() = default;
    ~LogPalette() { release(); }
    LogPalette(const LogPalette&) = delete;
    LogPalette& operator=(const LogPalette&) = delete;

    // Room for 256 entries and a count of 0; false when the block cannot be had.
    bool allocate()
    {
        release();
        block_ = LocalAlloc(LHND, sizeof(LOGPALETTE) + (kEntries - 1) * sizeof(PALETTEENTRY));
        lp_ = block_ ? static_cast<LOGPALETTE*>(LocalLock(block_)) : nullptr;
        if (!lp_) {
            release();
            return false;
        }
        lp_->palVersion = 0x300;
        return true;
    }
    void release()
    {
        if (lp_)
            LocalUnlock(block_);
        if (block_)
            LocalFree(block_);
        lp_ = nullptr;
        block_ = 0;
    }

    int count() const { return lp_->palNumEntries; }
    void setCount(int n) { lp_->palNumEntries = WORD(n); }
    PALETTEENTRY* entries() { return lp_->palPalEntry; }
    const PALETTEENTRY* entries() const { return lp_->palPalEntry; }
    void setFlags(BYTE flags)
    {
        PALETTEENTRY* e = entries();
        for (int i = 0; i < count(); ++i)
            e[i].peFlags = flags;
    }
    // A palette of the first count() entries, or 0.
    HPALETTE create() const { return CreatePalette(lp_); }

private:
    HLOCAL block_ = 0;
    LOGPALETTE* lp_ = nullptr;
};

// A global block locked for the scope (declared after the block's owner, so it is unlocked
// before the block is freed).
class LockedBlock {
public:
    explicit LockedBlock(HGLOBAL block) : block_(block), bytes_(block ? GlobalLock(block) : nullptr) {}
    ~LockedBlock()
    {
        if (bytes_)
            GlobalUnlock(block_);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;

    void* get() const { return bytes_; }

private:
    HGLOBAL block_;
    void* bytes_;
};

// An 8-bit packed DIB locked for the scope: header, colour table (RGBQUADs, or WORD indexes
// once turned into them) and the pixel rows, bottom row first, each padded to 4 bytes.
class LockedDib {
public:
    explicit LockedDib(HGLOBAL dib) : dib_(dib), info_(dib ? static_cast<BITMAPINFO*>(GlobalLock(dib)) : nullptr) {}
    ~LockedDib()
    {
        if (info_)
            GlobalUnlock(dib_);
    }
    LockedDib(const LockedDib&) = delete;
    LockedDib& operator=(const LockedDib&) = delete;

    explicit operator bool() const { return info_ != nullptr; }
    BITMAPINFOHEADER& header() { return info_->bmiHeader; }
    int width() const { return int(info_->bmiHeader.biWidth); }
    int height() const { return int(info_->bmiHeader.biHeight); }
    int stride() const { return ((width() * 8 + 31) / 32) * 4; }
    RGBQUAD* colors() { return reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(info_) + info_->bmiHeader.biSize); }
    WORD* indexes() { return reinterpret_cast<WORD*>(colors()); }
    BYTE* row(int y)
    {
        BYTE* bits = reinterpret_cast<BYTE*>(colors()) + images::ColorTableSize(&info_->bmiHeader);
        return bits + std::size_t(y) * std::size_t(stride());
    }
    // Every pixel v becomes table[v].
    void mapPixels(const std::array<BYTE, kEntries>& table)
    {
        for (int y = 0; y < height(); ++y) {
            BYTE* p = row(y);
            for (int x = 0; x < width(); ++x)
                p[x] = table[p[x]];
        }
    }

private:
    HGLOBAL dib_;
    BITMAPINFO* info_;
};

// An 8-bit image of the given size, every pixel 0, 256 colour-table entries all 0.
HGLOBAL MakeBlankDib(int width, int height)
{
    const DWORD stride = DWORD(((width * 8 + 31) / 32) * 4);
    const DWORD image = stride * DWORD(height);
    GlobalBlock block(GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + kEntries * sizeof(RGBQUAD) + image));
    LockedDib dib(block.get());
    if (!dib)
        return 0;
    BITMAPINFOHEADER& h = dib.header();
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 8;
    h.biCompression = BI_RGB;
    h.biSizeImage = image;
    return block.release();
}

// A blank image whose colour-table entry 0 is the colour (the other entries black).
HGLOBAL MakeSolidDib(int width, int height, COLORREF colour)
{
    GlobalBlock block(MakeBlankDib(width, height));
    LockedDib dib(block.get());
    if (!dib)
        return 0;
    dib.colors()[0] = RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
    return block.release();
}

// The colour table of an image as palette entries with the given flags (at most 256).
bool ReadDibColors(HGLOBAL image, BYTE flags, LogPalette& colours)
{
    LockedDib dib(image);
    if (!dib || !colours.allocate())
        return false;
    const int n = std::min<int>(images::DibColorCount(&dib.header()), kEntries);
    const RGBQUAD* table = dib.colors();
    PALETTEENTRY* e = colours.entries();
    for (int i = 0; i < n; ++i)
        e[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, flags};
    colours.setCount(n);
    return true;
}

// A palette with one entry per colour-table entry of the image, with the given flags.
HPALETTE PaletteFromDib(HGLOBAL image, BYTE flags)
{
    LogPalette colours;
    return ReadDibColors(image, flags, colours) ? colours.create() : 0;
}

// Rewrites the colour table of the image as the indexes 0..n-1.
void UsePaletteIndexes(HGLOBAL image)
{
    LockedDib dib(image);
    if (!dib)
        return;
    const int n = images::DibColorCount(&dib.header());
    WORD* index = dib.indexes();
    for (int i = 0; i < n; ++i)
        index[i] = WORD(i);
}

// A new palette with every entry of the given one (at most 256), or 0.
HPALETTE CopyPalette(HPALETTE palette)
{
    WORD count = 0;
    LogPalette copy;
    if (!palette || !GetObject(palette, sizeof count, &count) || count == 0 || !copy.allocate())
        return 0;
    copy.setCount(int(GetPaletteEntries(palette, 0, std::min<UINT>(count, kEntries), copy.entries())));
    return copy.create();
}

// An image and the palette of its former colours; its colour table holds the indexes.
struct Slot {
    GlobalBlock dib;
    scoped::Object palette;

    // The bitmap read as an 8-bit image through hPal (on a palette display every bitmap that
    // holds screen pixels has 8 bits, and the merge needs one byte per pixel).
    bool convert(HBITMAP bitmap, HDC hdc, HPALETTE hPal)
    {
        dib.reset(engine::BitmapToDib(bitmap, BI_RGB, 8, hdc, hPal, 0));
        return takeColors();
    }
    // cx x cy pixels of one colour.
    bool solid(int cx, int cy, COLORREF colour)
    {
        dib.reset(MakeSolidDib(cx, cy, colour));
        return takeColors();
    }

private:
    bool takeColors()
    {
        palette.reset(dib ? PaletteFromDib(dib.get(), 0) : 0);
        if (!palette)
            return false;
        UsePaletteIndexes(dib.get());
        return true;
    }
};

// The animated entries of one fade: their start and end colours, the colours they show now,
// and the PC_RESERVED palette made from those.
struct Fade {
    LogPalette start;
    LogPalette end;
    LogPalette shown;
    scoped::Object palette;

    bool allocate() { return start.allocate() && end.allocate() && shown.allocate(); }
    void reset()
    {
        palette.reset();
        start.release();
        end.release();
        shown.release();
    }
};

// The fade's steps on the target, each one AnimatePalette of all shown entries followed by a
// frame step: grain g (1..100) gives total = (100 / g) x g and total / g + 1 steps, the
// first in the start colours, the last in the end colours. False when a step was told to
// stop (the colours stay those of that step).
bool MorphPalette(HDC hdcDest, int nGrain, Fade& fade)
{
    const int g = std::clamp(nGrain, 1, 100);
    const DWORD total = DWORD((100 / g) * g);
    const scoped::PaletteSelection selection(hdcDest, fade.palette.get(), FALSE);
    RealizePalette(hdcDest);
    const PALETTEENTRY* from = fade.start.entries();
    const PALETTEENTRY* to = fade.end.entries();
    PALETTEENTRY* shown = fade.shown.entries();
    const int n = fade.shown.count();
    for (DWORD c = 0; c <= total; c += DWORD(g)) {
        const DWORD rest = total - c;
        for (int i = 0; i < n; ++i) {
            shown[i].peRed = BYTE((from[i].peRed * rest + to[i].peRed * c) / total);
            shown[i].peGreen = BYTE((from[i].peGreen * rest + to[i].peGreen * c) / total);
            shown[i].peBlue = BYTE((from[i].peBlue * rest + to[i].peBlue * c) / total);
        }
        AnimatePalette(fade.palette.get(), 0, UINT(n), shown);
        if (engine::FrameStep())
            return false;
    }
    return true;
}

// Combines two images of one size into `merged`: one animated entry per pair (pixel of
// `from`, pixel of `to`) in storage order, the first 236 pairs each their own entry, every
// later pair entry 1. The entries start in the from-colours and end in the to-colours. False
// (with `merged` and `fade` empty) when an image, a buffer or the palette cannot be had.
bool MergeImages(const Slot& from, const Slot& to, GlobalBlock& merged, Fade& fade)
{
    merged.reset();
    fade.reset();
    LockedDib a(from.dib.get());
    LockedDib b(to.dib.get());
    if (!a || !b || a.width() != b.width() || a.height() != b.height())
        return false;
    GlobalBlock image(MakeBlankDib(a.width(), a.height()));
    // Indexed by (from pixel x 256 + to pixel); 255 while the pair has no entry.
    const GlobalBlock pairTable(GlobalAlloc(GMEM_MOVEABLE, 65536));
    const LockedBlock pairsLock(pairTable.get());
    auto* pairs = static_cast<BYTE*>(pairsLock.get());
    if (!image || !pairs || !fade.allocate()) {
        fade.reset();
        return false;
    }
    std::memset(pairs, 0xFF, 65536);

    std::array<PALETTEENTRY, kEntries> fromColors{};
    std::array<PALETTEENTRY, kEntries> toColors{};
    GetPaletteEntries(from.palette.get(), 0, kEntries, fromColors.data());
    GetPaletteEntries(to.palette.get(), 0, kEntries, toColors.data());
    PALETTEENTRY* start = fade.start.entries();
    PALETTEENTRY* end = fade.end.entries();
    PALETTEENTRY* shown = fade.shown.entries();
    int n = 0;
    {
        LockedDib m(image.get());
        m.header().biClrUsed = kEntries;
        WORD* index = m.indexes();
        for (int y = 0; y < m.height(); ++y) {
            const BYTE* p0 = a.row(y);
            const BYTE* p1 = b.row(y);
            BYTE* out = m.row(y);
            for (int x = 0; x < m.width(); ++x) {
                BYTE& entry = pairs[p0[x] * 256 + p1[x]];
                if (entry == 0xFF && n < kAnimatable) {
                    start[n] = fromColors[p0[x]];
                    end[n] = toColors[p1[x]];
                    shown[n] = start[n];
                    shown[n].peFlags = PC_RESERVED;
                    entry = BYTE(n++);
                }
                out[x] = entry == 0xFF ? 1 : entry;
            }
        }
        for (int i = 0; i < kEntries; ++i)
            index[i] = WORD(i < n ? i : 0);
    }
    fade.start.setCount(n);
    fade.end.setCount(n);
    fade.shown.setCount(n);
    fade.palette.reset(fade.shown.create());
    if (!fade.palette) {
        fade.reset();
        return false;
    }
    merged = std::move(image);
    return true;
}

// Turns the colours the display shows for the fade into ordinary entries: a palette of them,
// realized in the foreground and let go. No colour on the display changes, and the palette
// realized next can share the entries. False when the palette cannot be had: the entries then
// stay free for the next palette to take.
bool SettleColors(HDC hdcDest, Fade& fade)
{
    fade.shown.setFlags(0);
    const scoped::Object settled(fade.shown.create());
    const scoped::PaletteSelection selection(hdcDest, settled.get(), FALSE);
    if (!selection)
        return false;
    RealizePalette(hdcDest);
    return true;
}

// Gives every animatable entry of the display back its colour in `before` (a copy of the
// system palette): a palette of reserved entries in the colours the display shows now,
// realized in the foreground, holds entry k at hardware entry 10 + k (each entry takes the
// first free one that holds its colour, and every lower one is taken), so one AnimatePalette
// puts the old colours back and lets them go with the palette. They are then claimed again as
// ordinary entries that no collapse may share: a palette realized in the background next
// (the picture's, for the final copy) can only use them, never write a colour of its own into
// an entry the picture's pixels name, even where it has more colours than there are entries.
// False when a palette or its buffer cannot be had and the display may not hold them all.
bool RestoreColors(HDC hdcDest, HPALETTE before)
{
    LogPalette colours;
    if (!before || !colours.allocate())
        return false;
    PALETTEENTRY* e = colours.entries();
    GetSystemPaletteEntries(hdcDest, kFirstAnimatable, kAnimatable, e);
    colours.setCount(kAnimatable);
    colours.setFlags(PC_RESERVED);
    {
        const scoped::Object held(colours.create());
        const scoped::PaletteSelection selection(hdcDest, held.get(), FALSE);
        if (!selection)
            return false;
        RealizePalette(hdcDest);
        GetPaletteEntries(before, kFirstAnimatable, kAnimatable, e);
        AnimatePalette(held.get(), 0, kAnimatable, e);
    }
    // Every entry is free now and holds its old colour, so each of these finds its colour in
    // a free entry of its own and no colour on the display changes.
    colours.setFlags(PC_NOCOLLAPSE);
    const scoped::Object settled(colours.create());
    const scoped::PaletteSelection selection(hdcDest, settled.get(), FALSE);
    if (!selection)
        return false;
    RealizePalette(hdcDest);
    return true;
}

// The picture copied onto the target with SRCCOPY, its palette realized in the background.
BOOL CopyPicture(const EffectCall& c, HPALETTE hPalSrc)
{
    const scoped::PaletteSelection selection(c.hdcDest, hPalSrc, TRUE);
    if (selection)
        RealizePalette(c.hdcDest);
    return BitBlt(c.hdcDest, c.xDest, c.yDest, c.cxDest, c.cyDest, c.hdcSrc, c.xSrc, c.ySrc, SRCCOPY);
}

// SaveDC now, RestoreDC at the end.
class SavedDc {
public:
    explicit SavedDc(HDC hdc) : hdc_(hdc), saved_(hdc && SaveDC(hdc) != 0) {}
    ~SavedDc()
    {
        if (saved_)
            RestoreDC(hdc_, -1);
    }
    SavedDc(const SavedDc&) = delete;
    SavedDc& operator=(const SavedDc&) = delete;

private:
    HDC hdc_;
    bool saved_;
};

} // namespace

// The merged image is drawn in the old colours and faded to the new ones. With twoStep, or
// when no merge can be made, two fades go through the background colour instead: the old
// screen to it, then it to the picture. Returns 1 when a fade ran (stopped or not), else the
// final copy's result; 0 when a snapshot fails, and 0 with TRANSSTATUS 3 when a conversion
// fails.
WORD PaletteFadeInto(const EffectCall& c, bool twoStep)
{
    const SavedDc destState(c.hdcDest);
    const SavedDc srcState(c.hdcSrc);
    const scoped::Object systemCopy(engine::SystemPaletteCopy(c.hdcDest));
    scoped::Object destShot(engine::SaveScreenRect(c.hdcDest, c.xDest, c.yDest, c.cxDest, c.cyDest, TRUE));
    scoped::Object srcShot(c.hdcSrc ? engine::SaveScreenRect(c.hdcSrc, c.xSrc, c.ySrc, c.cxDest, c.cyDest, FALSE) : 0);
    if (!destShot || !srcShot)
        return 0;
    // The picture's palette leaves the source DC for the fade: the target realizes it for
    // the final copy.
    const scoped::PaletteSelection sourcePalette(c.hdcSrc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
    const HPALETTE hPalSrc = sourcePalette.previous();

    Slot from;
    Slot to;
    const bool fromRead = systemCopy && from.convert(destShot.get(), c.hdcDest, systemCopy.get());
    destShot.reset();
    const bool toRead = fromRead && to.convert(srcShot.get(), c.hdcDest, hPalSrc);
    srcShot.reset();
    if (!toRead)
        return OutOfMemory();

    GlobalBlock merged;
    Fade fade;
    auto fadeMerged = [&] {
        engine::DrawDibWithPalette(c.hdcDest, c.xDest, c.yDest, c.cxDest, c.cyDest, merged.get(), fade.palette.get(),
            DIB_PAL_COLORS, FALSE);
        return MorphPalette(c.hdcDest, c.nGrain, fade);
    };
    bool faded = false;
    if (!twoStep && MergeImages(from, to, merged, fade)) {
        fadeMerged();
        faded = true;
    } else {
        Slot solid;
        if (solid.solid(c.cxDest, c.cyDest, c.crBackground)) {
            bool stopped = false;
            if (MergeImages(from, solid, merged, fade)) {
                faded = true;
                stopped = !fadeMerged();
            }
            from = Slot{};
            // A stop ends the animation: the picture comes with the final copy.
            if (!stopped && MergeImages(solid, to, merged, fade)) {
                faded = true;
                fadeMerged();
            }
        }
    }
    // The picture's pixels name entries of the display as it was before the fade: the
    // display gets those colours back for the final copy (the merged entries' end colours lie
    // in the order the pairs were met, not where the picture's pixels look for them).
    if (faded && !RestoreColors(c.hdcDest, systemCopy.get()))
        OutOfMemory();
    const BOOL copied = CopyPicture(c, hPalSrc);
    return faded ? 1 : WORD(copied);
}

namespace {

// The window's clip box as it was before the fade redrew it: its pixels' own indexes, which
// name the colours the display held then.
struct WindowCopy {
    RECT box{};
    scoped::Object pixels;
    // Made with the copy, so that putting it back needs nothing new.
    scoped::MemoryDC dc;

    explicit operator bool() const { return pixels && dc; }
};

// Merges the closest pairs of animatable screen colours, 20 for the fade set of all colours
// and 18 for all but black and white, redraws the window with every pixel of a merged entry
// in its partner, gives the freed entries copies of the static colours (in the order 0..9,
// 246..255) and redraws the window again with the static pixels that the set fades in those
// copies. Afterwards every pixel of the window but those of the static colours kept out uses
// an animatable entry. `before` receives the window as it was, for the end to put back. False
// only when the copy of the system palette cannot be had; a copy, image or palette that cannot
// be had ends the work where it is, and the static colours then stay out of the fade.
bool FreeEntriesForStaticColors(HDC hdc, int fadeSet, WindowCopy& before)
{
    LogPalette system;
    if (!system.allocate())
        return false;
    system.setCount(kEntries);
    PALETTEENTRY* e = system.entries();
    GetSystemPaletteEntries(hdc, 0, kEntries, e);
    for (int i = 0; i < kEntries; ++i)
        e[i].peFlags = isStatic(i) ? 0 : PC_RESERVED;
    const scoped::Object systemPalette(system.create());
    if (!systemPalette)
        return true;

    // Each animatable entry's nearest later neighbour in colour.
    constexpr int kLast = kFirstAnimatable + kAnimatable;
    std::array<int, kEntries> dist{};
    std::array<int, kEntries> near{};
    for (int i = kFirstAnimatable; i < kLast; ++i) {
        dist[std::size_t(i)] = kFar;
        near[std::size_t(i)] = i;
        for (int j = i + 1; j < kLast; ++j)
            if (const int d = distance(e[j], e[i]); d < dist[std::size_t(i)]) {
                dist[std::size_t(i)] = d;
                near[std::size_t(i)] = j;
            }
    }
    // The closest pairs merge, the lower entry into its neighbour; an entry merged away stays
    // out of later merges, and so does an entry merged into.
    std::array<BYTE, kEntries> remap{};
    std::iota(remap.begin(), remap.end(), BYTE(0));
    const int merges = fadeSet == kAllColors ? 20 : 18;
    for (int m = 0; m < merges; ++m) {
        int best = kFar;
        int chosen = -1;
        for (int i = kFirstAnimatable; i < kLast; ++i)
            if (dist[std::size_t(i)] < best) {
                best = dist[std::size_t(i)];
                chosen = i;
            }
        if (chosen < 0)
            break;
        const int partner = near[std::size_t(chosen)];
        remap[std::size_t(chosen)] = BYTE(partner);
        dist[std::size_t(chosen)] = kFar;
        dist[std::size_t(partner)] = kFar;
    }
    // An entry merged into one that was merged away before must follow it to the entry that
    // keeps its colour, or its pixels would show the static colour the freed entry receives.
    // Partners always lie later, so the chains end.
    for (BYTE& to : remap)
        while (remap[to] != to)
            to = remap[to];

    RECT box{};
    if (GetClipBox(hdc, &box) == 0 || box.right <= box.left || box.bottom <= box.top)
        return true;
    const int cx = box.right - box.left;
    const int cy = box.bottom - box.top;
    before.box = box;
    before.pixels.reset(engine::SaveScreenRect(hdc, box.left, box.top, cx, cy, TRUE));
    if (before.pixels)
        before.dc = scoped::MemoryDC(hdc);
    if (!before) {
        before = WindowCopy{};
        return true;
    }
    GlobalBlock screen(engine::BitmapToDib(before.pixels.get(), BI_RGB, 8, hdc, systemPalette.get(), 0));
    {
        LockedDib dib(screen.get());
        if (!dib)
            return true;
        dib.mapPixels(remap);
    }
    UsePaletteIndexes(screen.get());
    engine::DrawDibWithPalette(
        hdc, box.left, box.top, cx, cy, screen.get(), systemPalette.get(), DIB_PAL_COLORS, FALSE);

    std::size_t next = 0;
    for (int i = kFirstAnimatable; i < kLast && next < kStaticOrder.size(); ++i)
        if (remap[std::size_t(i)] != i) {
            e[i] = e[kStaticOrder[next++]];
            e[i].peFlags = PC_RESERVED;
        }
    const scoped::Object filled(system.create());
    if (!filled)
        return true;
    std::array<BYTE, kEntries> toCopies{};
    std::iota(toCopies.begin(), toCopies.end(), BYTE(0));
    for (int s : kStaticOrder)
        if (fadeSet == kAllColors || (s != 0 && s != 255))
            toCopies[std::size_t(s)] = BYTE(nearestEntry(e, kFirstAnimatable, kLast, e[s]));
    {
        LockedDib dib(screen.get());
        if (!dib)
            return true;
        dib.mapPixels(toCopies);
    }
    engine::DrawDibWithPalette(hdc, box.left, box.top, cx, cy, screen.get(), filled.get(), DIB_PAL_COLORS, FALSE);
    return true;
}

// The window's pixels as they were before the fade redrew them, but for those of `keep` (none
// when it is empty). The display must hold its colours of then again.
void PutBackWindow(HDC hdc, const WindowCopy& before, const Rect& keep)
{
    const scoped::Selection held(before.dc.get(), before.pixels.get());
    if (!held)
        return;
    const SavedDc state(hdc);
    if (!keep.empty())
        ExcludeClipRect(hdc, keep.x, keep.y, keep.right(), keep.bottom());
    BitBlt(hdc, before.box.left, before.box.top, before.box.right - before.box.left,
        before.box.bottom - before.box.top, before.dc.get(), 0, 0, SRCCOPY);
}

// Effects 68 to 73. The picture is read before any colour changes, while its pixels still
// show the colours they were drawn with, and turned into entries of the animated palette:
// its own first 236 colours (Fg), or for each of its colours the nearest colour on the
// screen (Bg). Every failure goes to TRANSSTATUS; the result is always 1.
WORD PaletteFadeOutIn(const EffectCall& c, int fadeSet, bool screenColors)
{
    HBITMAP picture = 0;
    if (c.hdcSrc) {
        const scoped::Object probe(CreateBitmap(1, 1, 1, 1, nullptr));
        const scoped::Selection swap(c.hdcSrc, probe.get());
        picture = HBITMAP(swap.previous());
    }
    const scoped::Object sourcePalette(c.hdcSrc ? CopyPalette(engine::CurrentPalette(c.hdcSrc)) : 0);
    // The colours the display holds now. The picture's pixels name hardware entries in them,
    // which need not be its own colours at 10 + k (see the end); so do the window's, which the
    // fade sets that take static colours along redraw in other entries and put back at the end.
    const bool takesStatics = fadeSet != kAllButStatic;
    const scoped::Object systemCopy(
        !screenColors || takesStatics ? engine::SystemPaletteCopy(c.hdcDest) : 0);
    if (!screenColors && !systemCopy)
        return EndedForLackOfMemory();
    const GlobalBlock image(
        picture && sourcePalette ? engine::BitmapToDib(picture, BI_RGB, 8, c.hdcDest, sourcePalette.get(), 0) : 0);
    LogPalette imageColors;
    if (!image || !ReadDibColors(image.get(), 0, imageColors))
        return EndedForLackOfMemory();
    UsePaletteIndexes(image.get());

    // Without the display's colours of now the window could not be given back: its static
    // colours then stay out of the fade.
    WindowCopy window;
    if (takesStatics && systemCopy && !FreeEntriesForStaticColors(c.hdcDest, fadeSet, window))
        return EndedForLackOfMemory();
    // A failure before the fade gives the window back as it was.
    const auto giveUp = [&] {
        if (window) {
            RestoreColors(c.hdcDest, systemCopy.get());
            PutBackWindow(c.hdcDest, window, Rect{});
        }
        return EndedForLackOfMemory();
    };

    // From the colours on the screen to the background colour.
    Fade fade;
    if (!fade.allocate())
        return giveUp();
    PALETTEENTRY* start = fade.start.entries();
    PALETTEENTRY* end = fade.end.entries();
    PALETTEENTRY* shown = fade.shown.entries();
    GetSystemPaletteEntries(c.hdcDest, kFirstAnimatable, kAnimatable, start);
    const PALETTEENTRY background{GetRValue(c.crBackground), GetGValue(c.crBackground), GetBValue(c.crBackground), 0};
    for (int i = 0; i < kAnimatable; ++i) {
        end[i] = background;
        shown[i] = start[i];
        shown[i].peFlags = PC_RESERVED;
    }
    fade.start.setCount(kAnimatable);
    fade.end.setCount(kAnimatable);
    fade.shown.setCount(kAnimatable);
    fade.palette.reset(fade.shown.create());
    if (!fade.palette)
        return giveUp();

    // Animated entry k holds hardware entry 10 + k, so every pixel of the image becomes the
    // index of an animated entry.
    std::array<BYTE, kEntries> toEntry{};
    const PALETTEENTRY* own = imageColors.entries();
    for (int v = 0; v < imageColors.count(); ++v) {
        if (screenColors)
            toEntry[std::size_t(v)] = BYTE(nearestEntry(start, 0, kAnimatable, own[v]));
        else
            toEntry[std::size_t(v)] = BYTE(v < kAnimatable ? v : nearestEntry(own, 0, kAnimatable, own[v]));
    }
    {
        LockedDib dib(image.get());
        dib.mapPixels(toEntry);
    }

    if (!MorphPalette(c.hdcDest, c.nGrain, fade))
        return 1;
    {
        // The picture in entries that all show the background colour.
        const scoped::PaletteSelection selection(c.hdcDest, fade.palette.get(), FALSE);
        RealizePalette(c.hdcDest);
        AnimatePalette(fade.palette.get(), 0, kAnimatable, shown);
        engine::DrawDib(c.hdcDest, c.xDest, c.yDest, c.cxDest, c.cyDest, image.get(), c.xSrc, c.ySrc, c.dwRop,
            DIB_PAL_COLORS);
    }
    if (screenColors) {
        std::swap_ranges(start, start + kAnimatable, end);
    } else {
        std::copy(end, end + kAnimatable, start);
        std::copy(own, own + std::min(kAnimatable, imageColors.count()), end);
    }
    if (!MorphPalette(c.hdcDest, c.nGrain, fade))
        return 1;
    // The screen's colours are where the picture's pixels look for them, unless the window was
    // redrawn in copies of the static colours, which took the place of 20 (or 18) of them. The
    // picture's own colours are not: its palette entry k sits at hardware entry 10 + k only
    // when the picture was realized into an empty hardware palette with no static colour and
    // no more than 236 colours (a 24-bit picture's colour cube has 256, three of them static).
    // So the display gets back the colours it held before the fade, and the window around
    // the target its pixels of then: outside the target nothing changes colour.
    const bool settled = screenColors && !window ? SettleColors(c.hdcDest, fade)
                                                 : RestoreColors(c.hdcDest, systemCopy.get());
    if (!settled)
        OutOfMemory();
    PutBackWindow(c.hdcDest, window, Rect{c.xDest, c.yDest, c.cxDest, c.cyDest});
    CopyPicture(c, sourcePalette.get());
    return 1;
}

constexpr bool kOwnColors = false;
constexpr bool kScreenColors = true;

// ---- step models: a frame per colour step of each fade -----------------------------------
// On a display without a palette the driver runs Random Rectangles in place of these, with
// its model.

std::int64_t morphSteps(int grain) { return 100 / std::clamp(grain, 1, 100) + 1; }

// One fade of the merged pictures (two through the background colour when they cannot be
// merged into one palette).
constexpr engine::StepModel kFadeIntoModel{[](int g, int, int cx, int cy) -> std::int64_t {
    return cx > 0 && cy > 0 ? morphSteps(g) : 0;
}, engine::StepKnobs::Grain, 100};
// Out to the background colour, and in to the picture.
constexpr engine::StepModel kFadeOutInModel{[](int g, int, int cx, int cy) -> std::int64_t {
    return cx > 0 && cy > 0 ? 2 * morphSteps(g) : 0;
}, engine::StepKnobs::Grain, 100};

using Call = const EffectCall&;
constexpr RegisteredEffect kPaletteFades[] = {
    {67, CallingShape::PaletteFadeInto, [](Call c) { return PaletteFadeInto(c, false); }, kFadeIntoModel},
    {68, CallingShape::PaletteFade, [](Call c) { return PaletteFadeOutIn(c, kAllColors, kOwnColors); },
        kFadeOutInModel},
    {69, CallingShape::PaletteFade, [](Call c) { return PaletteFadeOutIn(c, kAllButBlackAndWhite, kOwnColors); },
        kFadeOutInModel},
    {70, CallingShape::PaletteFade, [](Call c) { return PaletteFadeOutIn(c, kAllButStatic, kOwnColors); },
        kFadeOutInModel},
    {71, CallingShape::PaletteFade, [](Call c) { return PaletteFadeOutIn(c, kAllColors, kScreenColors); },
        kFadeOutInModel},
    {72, CallingShape::PaletteFade, [](Call c) { return PaletteFadeOutIn(c, kAllButBlackAndWhite, kScreenColors); },
        kFadeOutInModel},
    {73, CallingShape::PaletteFade, [](Call c) { return PaletteFadeOutIn(c, kAllButStatic, kScreenColors); },
        kFadeOutInModel},
};

} // namespace

std::span<const RegisteredEffect> PaletteFadeFamily() { return kPaletteFades; }

} // namespace effects
