/*
 * Keeps a playback's handle table in step with the DC. Storing takes the lowest free slot, so a
 * slot emptied by a deletion can be filled again by a later creation. Deleting first moves the DC
 * off the object, then deletes it, then zeroes the slot; an index that is free or out of range
 * leaves everything untouched.
 */
#include "platform/metafile/ObjectSlots.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/metafile/Playback.h"

#include <algorithm>

namespace plt::metafile {

namespace {

HGDIOBJ stockReplacement(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Pen: return GetStockObject(BLACK_PEN);
    case ObjectKind::Brush: return GetStockObject(WHITE_BRUSH);
    case ObjectKind::Font: return GetStockObject(SYSTEM_FONT);
    case ObjectKind::Palette: return GetStockObject(DEFAULT_PALETTE);
    default: return 0;
    }
}

// Selects another object of the kind in place of `object` when the DC holds it.
void release(const PlayContext& c, HGDIOBJ object)
{
    gdi::DeviceContext* dc = gdi::gdiState().dcs.get(c.hdc);
    if (!dc)
        return;
    const gdi::DcState& s = dc->state();
    if (object != s.pen && object != s.brush && object != s.font && object != s.palette)
        return;
    const ObjectKind kind = kindOfHandle(object);
    HGDIOBJ replacement = c.playback ? c.playback->original(kind) : 0;
    // Falls back to the stock object when there is no original handle, and when the original is
    // the very object about to be deleted, as selecting it again would leave it held.
    if (replacement == 0 || replacement == object)
        replacement = stockReplacement(kind);
    // SelectObject does not take palettes, so they need their own call.
    if (kind == ObjectKind::Palette)
        SelectPalette(c.hdc, replacement, FALSE);
    else
        SelectObject(c.hdc, replacement);
}

} // namespace

HGDIOBJ standIn(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Pen: return GetStockObject(NULL_PEN);
    case ObjectKind::Brush: return GetStockObject(NULL_BRUSH);
    case ObjectKind::Font: return GetStockObject(SYSTEM_FONT);
    case ObjectKind::Palette: return GetStockObject(DEFAULT_PALETTE);
    // The kind sits above the low 12 bits, which stay 0 as the index: a kind of value 5 would give
    // 0x5000.
    default: return HGDIOBJ(static_cast<unsigned>(kind) << 12);
    }
}

void storeObject(std::span<HGDIOBJ> slots, HGDIOBJ object, ObjectKind kind)
{
    if (object == 0)
        object = standIn(kind);
    // With slots {A, 0, B, 0} the object goes to index 1.
    const auto free = std::find(slots.begin(), slots.end(), HGDIOBJ(0));
    if (free == slots.end()) {
        DeleteObject(object);
        return;
    }
    *free = object;
}

HGDIOBJ objectAt(std::span<const HGDIOBJ> slots, std::size_t index) { return index < slots.size() ? slots[index] : 0; }

void deleteObjectAt(const PlayContext& c, std::size_t index)
{
    const HGDIOBJ object = objectAt(c.slots, index);
    if (object == 0)
        return;
    release(c, object);
    DeleteObject(object);
    c.slots[index] = 0;
}

} // namespace plt::metafile
