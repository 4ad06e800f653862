/*
 * Brackets the playing of records on a DC: the constructor notes the DC's state and enters the
 * object in a shared list, and the destructor leaves the list, restores the DC and empties the
 * table. If the DC no longer exists at the end, restoring is skipped but the objects in the table
 * are still deleted.
 */
#include "platform/metafile/Playback.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"

#include <algorithm>
#include <utility>

namespace plt::metafile {

namespace {

// The playbacks running now, innermost last: a callback may start another one.
std::vector<Playback*>& running()
{
    static std::vector<Playback*> list;
    return list;
}

} // namespace

// A count of 0 still allocates one element, but slotCount_ stays 0, so context() hands out an
// empty span and storeObject finds no free slot in it.
Playback::Playback(HDC hdc, std::size_t slots)
    : hdc_(hdc), slotCount_(slots), slots_(std::max<std::size_t>(slots, 1), HGDIOBJ(0))
{
    if (gdi::DeviceContext* dc = gdi::gdiState().dcs.get(hdc)) {
        const gdi::DcState& s = dc->state();
        pen_ = s.pen;
        brush_ = s.brush;
        font_ = s.font;
        palette_ = s.palette;
        paletteBackground_ = s.paletteBackground;
        saveDepth_ = dc->savedStates().size();
    }
    running().push_back(this);
}

Playback::~Playback()
{
    auto& list = running();
    list.erase(std::find(list.begin(), list.end(), this));
    if (gdi::DeviceContext* dc = gdi::gdiState().dcs.get(hdc_)) {
        // Only ever shrinks the stack: a start depth of 2 with 5 states now drops the last 3,
        // while a shallower stack is left alone.
        if (dc->savedStates().size() > saveDepth_)
            dc->savedStates().resize(saveDepth_);
        // Must come before the loop below, since an object still selected in the DC cannot be
        // deleted.
        SelectObject(hdc_, pen_);
        SelectObject(hdc_, brush_);
        SelectObject(hdc_, font_);
        SelectPalette(hdc_, palette_, paletteBackground_ ? TRUE : FALSE);
    }
    for (HGDIOBJ& slot : slots_) {
        const HGDIOBJ object = std::exchange(slot, HGDIOBJ(0));
        if (object != 0)
            DeleteObject(object);
    }
}

HANDLETABLE* Playback::handleTable()
{
    // HANDLETABLE is a standard-layout struct whose one member is the first slot.
    return reinterpret_cast<HANDLETABLE*>(slots_.data());
}

PlayContext Playback::context() { return {hdc_, std::span<HGDIOBJ>(slots_.data(), slotCount_), this}; }

HGDIOBJ Playback::original(ObjectKind kind) const
{
    switch (kind) {
    case ObjectKind::Pen: return pen_;
    case ObjectKind::Brush: return brush_;
    case ObjectKind::Font: return font_;
    case ObjectKind::Palette: return palette_;
    default: return 0;
    }
}

// Compares addresses only; slots_ is never resized after construction, so a playback's table
// address holds for its whole life.
Playback* playbackOf(const HANDLETABLE* table)
{
    for (Playback* p : running())
        if (p->handleTable() == table)
            return p;
    return nullptr;
}

} // namespace plt::metafile
