// Records of logical palettes: creation, selection, realization, and changes to the
// palette the DC holds.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/metafile/Metafile.h"
#include "platform/metafile/ObjectSlots.h"
#include "platform/metafile/RecordHandler.h"

#include <cstring>
#include <vector>

namespace plt::metafile {

namespace {

// A palette record's body: a first index (a version word when creating), an entry count,
// then the entries, four bytes each (red, green, blue, flags). Empty when there are none or
// they reach past the record.
std::vector<PALETTEENTRY> entriesOf(const RecordParams& p)
{
    const std::size_t count = p.word(1);
    const std::span<const std::uint8_t> bytes = p.bytesFrom(2);
    if (count == 0 || count * sizeof(PALETTEENTRY) > bytes.size())
        return {};
    std::vector<PALETTEENTRY> entries(count);
    std::memcpy(entries.data(), bytes.data(), count * sizeof(PALETTEENTRY));
    return entries;
}

HPALETTE selectedPalette(HDC hdc)
{
    const gdi::DeviceContext* dc = gdi::gdiState().dcs.get(hdc);
    return dc ? dc->state().palette : 0;
}

void createPalette(const PlayContext& c, const RecordParams& p)
{
    const std::vector<PALETTEENTRY> entries = entriesOf(p);
    if (entries.empty()) {
        storeObject(c.slots, 0, ObjectKind::Palette);
        return;
    }
    // LOGPALETTE ends in a one-entry array; the block holds all the entries after its words.
    std::vector<std::uint16_t> block(2 + 2 * entries.size());
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x0300;
    lp->palNumEntries = WORD(entries.size());
    std::memcpy(block.data() + 2, entries.data(), entries.size() * sizeof(PALETTEENTRY));
    const HPALETTE palette = CreatePalette(lp);
    storeObject(c.slots, palette, ObjectKind::Palette);
}

void selectPalette(const PlayContext& c, const RecordParams& p)
{
    const HGDIOBJ object = objectAt(c.slots, p.word(0));
    if (kindOfHandle(object) == ObjectKind::Palette)
        SelectPalette(c.hdc, object, FALSE);
}

void setPaletteEntries(const PlayContext& c, const RecordParams& p)
{
    const std::vector<PALETTEENTRY> entries = entriesOf(p);
    if (!entries.empty())
        SetPaletteEntries(selectedPalette(c.hdc), p.word(0), UINT(entries.size()), entries.data());
}

void animatePalette(const PlayContext& c, const RecordParams& p)
{
    const std::vector<PALETTEENTRY> entries = entriesOf(p);
    if (!entries.empty())
        AnimatePalette(selectedPalette(c.hdc), p.word(0), UINT(entries.size()), entries.data());
}

constexpr RecordHandler kHandlers[] = {
    {META_CREATEPALETTE, 2, createPalette, ObjectKind::Palette},
    {META_SELECTPALETTE, 1, selectPalette},
    {META_REALIZEPALETTE, 0, [](const PlayContext& c, const RecordParams&) { RealizePalette(c.hdc); }},
    {META_SETPALENTRIES, 2, setPaletteEntries},
    {META_ANIMATEPALETTE, 2, animatePalette},
    {META_RESIZEPALETTE, 1,
        [](const PlayContext& c, const RecordParams& p) { ResizePalette(selectedPalette(c.hdc), p.word(0)); }},
};

} // namespace

std::span<const RecordHandler> paletteRecordHandlers() { return kHandlers; }

} // namespace plt::metafile
