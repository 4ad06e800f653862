#include "platform/gdi/SystemPalette.h"

#include "platform/gdi/ColorMath.h"
#include "platform/gdi/Palette.h"

namespace plt::gdi {

namespace {

constexpr BYTE kPcReserved = 0x01;
constexpr BYTE kPcExplicit = 0x02;
constexpr BYTE kPcNoCollapse = 0x04;

bool sameColor(const PALETTEENTRY& a, const PALETTEENTRY& b)
{
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

unsigned distance(const PALETTEENTRY& a, const PALETTEENTRY& b)
{
    return colorDistance(a.peRed, a.peGreen, a.peBlue, b.peRed, b.peGreen, b.peBlue);
}

int staticSlot(int i) { return i < 10 ? i : i - 236; } // entries 0..9, 246..255 -> 0..19

} // namespace

const std::array<PALETTEENTRY, 20>& SystemPalette::staticColors()
{
    // The display's dark colours are 191, not 128: the universal palette that pictures are
    // shown with repeats these twenty entries exactly, so realizing it moves none of them.
    static const std::array<PALETTEENTRY, 20> colors = {{
        {0, 0, 0, 0}, {191, 0, 0, 0}, {0, 191, 0, 0}, {191, 191, 0, 0},
        {0, 0, 191, 0}, {191, 0, 191, 0}, {0, 191, 191, 0}, {192, 192, 192, 0},
        {192, 220, 192, 0}, {164, 200, 240, 0},
        {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},
        {0, 255, 0, 0}, {255, 255, 0, 0}, {0, 0, 255, 0}, {255, 0, 255, 0},
        {0, 255, 255, 0}, {255, 255, 255, 0},
    }};
    return colors;
}

SystemPalette::SystemPalette()
{
    for (int i = 0; i < 256; ++i) {
        bool isStatic = isStaticIndex(i);
        entries_[std::size_t(i)] = isStatic ? staticColors()[std::size_t(staticSlot(i))] : PALETTEENTRY{0, 0, 0, 0};
        states_[std::size_t(i)] = isStatic ? EntryState::Static : EntryState::Free;
        const PALETTEENTRY& e = entries_[std::size_t(i)];
        rgb_[std::size_t(i)] = packRgb(e.peRed, e.peGreen, e.peBlue);
    }
}

std::uint8_t SystemPalette::nearestStatic(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    int best = 0;
    unsigned bestDistance = ~0u;
    for (int slot = 0; slot < 20; ++slot) {
        const PALETTEENTRY& e = staticColors()[std::size_t(slot)];
        unsigned d = colorDistance(e.peRed, e.peGreen, e.peBlue, r, g, b);
        if (d < bestDistance) {
            bestDistance = d;
            best = slot;
        }
    }
    return static_cast<std::uint8_t>(best < 10 ? best : best + 236);
}

std::uint8_t SystemPalette::nearest(std::uint8_t r, std::uint8_t g, std::uint8_t b) const
{
    int best = 0;
    unsigned bestDistance = ~0u;
    for (int i = 0; i < 256 && bestDistance != 0; ++i) {
        const PALETTEENTRY& e = entries_[std::size_t(i)];
        unsigned d = colorDistance(e.peRed, e.peGreen, e.peBlue, r, g, b);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}

int SystemPalette::findFree(const PALETTEENTRY& want) const
{
    int lowest = -1;
    for (int i = kStaticLow; i < kStaticHigh; ++i) {
        if (states_[std::size_t(i)] != EntryState::Free)
            continue;
        if (sameColor(entries_[std::size_t(i)], want))
            return i;
        if (lowest < 0)
            lowest = i;
    }
    return lowest;
}

int SystemPalette::findShared(const PALETTEENTRY& want) const
{
    for (int i = 0; i < 256; ++i) {
        EntryState s = states_[std::size_t(i)];
        if ((s == EntryState::Static || s == EntryState::Used) && sameColor(entries_[std::size_t(i)], want))
            return i;
    }
    return -1;
}

std::uint8_t SystemPalette::nearestShared(const PALETTEENTRY& want) const
{
    int best = 0;
    unsigned bestDistance = ~0u;
    for (int i = 0; i < 256; ++i) {
        EntryState s = states_[std::size_t(i)];
        if (s != EntryState::Static && s != EntryState::Used)
            continue;
        unsigned d = distance(entries_[std::size_t(i)], want);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}

bool SystemPalette::setEntry(int index, const PALETTEENTRY& value, EntryState state)
{
    PALETTEENTRY& e = entries_[std::size_t(index)];
    states_[std::size_t(index)] = state;
    if (sameColor(e, value))
        return false;
    e.peRed = value.peRed;
    e.peGreen = value.peGreen;
    e.peBlue = value.peBlue;
    rgb_[std::size_t(index)] = packRgb(e.peRed, e.peGreen, e.peBlue);
    ++serial_;
    return true;
}

unsigned SystemPalette::realize(Palette& palette, std::uint16_t handle, bool background)
{
    if (!background) {
        if (foreground_ == handle && !palette.changedSinceRealize())
            return 0;
        foreground_ = handle;
        for (int i = kStaticLow; i < kStaticHigh; ++i) {
            states_[std::size_t(i)] = EntryState::Free;
            owner_[std::size_t(i)] = 0;
        }
    }

    unsigned changed = 0;
    std::vector<std::uint8_t>& translation = palette.translation();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const PALETTEENTRY& want = palette.entries()[i];
        int index = -1;
        if (want.peFlags & kPcExplicit) {
            index = want.peRed; // the low byte of the entry holds the hardware index
        } else if (want.peFlags & (kPcReserved | kPcNoCollapse)) {
            index = findFree(want);
            if (index >= 0) {
                bool reserved = want.peFlags & kPcReserved;
                changed += setEntry(index, want, reserved ? EntryState::Reserved : EntryState::Used);
                owner_[std::size_t(index)] = reserved ? handle : 0;
            }
        } else {
            index = findShared(want);
            if (index < 0) {
                index = findFree(want);
                if (index >= 0)
                    changed += setEntry(index, want, EntryState::Used);
            }
        }
        translation[i] = index >= 0 ? static_cast<std::uint8_t>(index) : nearestShared(want);
    }
    palette.markRealized();
    return changed;
}

void SystemPalette::animate(Palette& palette, std::uint16_t handle, std::size_t start, std::size_t count,
    const PALETTEENTRY* values)
{
    for (std::size_t k = 0; k < count && start + k < palette.size(); ++k) {
        std::size_t i = start + k;
        PALETTEENTRY e = palette.entries()[i];
        if (!(e.peFlags & kPcReserved))
            continue;
        e.peRed = values[k].peRed;
        e.peGreen = values[k].peGreen;
        e.peBlue = values[k].peBlue;
        palette.animateEntry(i, e);
        int index = palette.translate(i);
        if (states_[std::size_t(index)] == EntryState::Reserved && owner_[std::size_t(index)] == handle)
            setEntry(index, e, EntryState::Reserved);
    }
}

void SystemPalette::forget(std::uint16_t handle)
{
    if (foreground_ == handle)
        foreground_ = 0;
    for (int i = kStaticLow; i < kStaticHigh; ++i) {
        if (owner_[std::size_t(i)] == handle) {
            owner_[std::size_t(i)] = 0;
            states_[std::size_t(i)] = EntryState::Free;
        }
    }
}

} // namespace plt::gdi
