// Records that set the DC's attributes, its mapping and its clip, and save and restore it.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/metafile/Metafile.h"
#include "platform/metafile/Playback.h"
#include "platform/metafile/RecordHandler.h"

namespace plt::metafile {

namespace {

// A record's RestoreDC counts from the saves the playback made: -n goes back n of them
// (never past the DC's depth at the start), a positive level counts from that depth.
void restoreDc(const PlayContext& c, const RecordParams& p)
{
    const int savedDc = p.integer(0);
    if (!c.playback) {
        RestoreDC(c.hdc, savedDc);
        return;
    }
    gdi::DeviceContext* dc = gdi::gdiState().dcs.get(c.hdc);
    if (!dc)
        return;
    const int base = int(c.playback->saveDepth());
    const int depth = int(dc->savedStates().size());
    const int level = savedDc < 0 ? depth + savedDc + 1 : base + savedDc;
    if (level > base && level <= depth)
        RestoreDC(c.hdc, level);
}

constexpr RecordHandler kHandlers[] = {
    {META_SETBKCOLOR, 2, [](const PlayContext& c, const RecordParams& p) { SetBkColor(c.hdc, p.dword(0)); }},
    {META_SETTEXTCOLOR, 2, [](const PlayContext& c, const RecordParams& p) { SetTextColor(c.hdc, p.dword(0)); }},
    {META_SETBKMODE, 1, [](const PlayContext& c, const RecordParams& p) { SetBkMode(c.hdc, p.integer(0)); }},
    {META_SETMAPMODE, 1, [](const PlayContext& c, const RecordParams& p) { SetMapMode(c.hdc, p.integer(0)); }},
    {META_SETROP2, 1, [](const PlayContext& c, const RecordParams& p) { SetROP2(c.hdc, p.integer(0)); }},
    {META_SETPOLYFILLMODE, 1,
        [](const PlayContext& c, const RecordParams& p) { SetPolyFillMode(c.hdc, p.integer(0)); }},
    {META_SETSTRETCHBLTMODE, 1,
        [](const PlayContext& c, const RecordParams& p) { SetStretchBltMode(c.hdc, p.integer(0)); }},
    {META_SETTEXTALIGN, 1, [](const PlayContext& c, const RecordParams& p) { SetTextAlign(c.hdc, p.word(0)); }},
    {META_SETTEXTCHAREXTRA, 1,
        [](const PlayContext& c, const RecordParams& p) { SetTextCharacterExtra(c.hdc, p.integer(0)); }},
    // The break count, then the extra space.
    {META_SETTEXTJUSTIFICATION, 2,
        [](const PlayContext& c, const RecordParams& p) { SetTextJustification(c.hdc, p.integer(1), p.integer(0)); }},
    {META_SETWINDOWORG, 2,
        [](const PlayContext& c, const RecordParams& p) { SetWindowOrg(c.hdc, p.integer(1), p.integer(0)); }},
    {META_SETWINDOWEXT, 2,
        [](const PlayContext& c, const RecordParams& p) { SetWindowExt(c.hdc, p.integer(1), p.integer(0)); }},
    {META_SETVIEWPORTORG, 2,
        [](const PlayContext& c, const RecordParams& p) { SetViewportOrg(c.hdc, p.integer(1), p.integer(0)); }},
    {META_SETVIEWPORTEXT, 2,
        [](const PlayContext& c, const RecordParams& p) { SetViewportExt(c.hdc, p.integer(1), p.integer(0)); }},
    {META_OFFSETWINDOWORG, 2,
        [](const PlayContext& c, const RecordParams& p) { OffsetWindowOrg(c.hdc, p.integer(1), p.integer(0)); }},
    {META_OFFSETVIEWPORTORG, 2,
        [](const PlayContext& c, const RecordParams& p) { OffsetViewportOrg(c.hdc, p.integer(1), p.integer(0)); }},
    {META_SCALEWINDOWEXT, 4,
        [](const PlayContext& c, const RecordParams& p) {
            ScaleWindowExt(c.hdc, p.integer(3), p.integer(2), p.integer(1), p.integer(0));
        }},
    {META_SCALEVIEWPORTEXT, 4,
        [](const PlayContext& c, const RecordParams& p) {
            ScaleViewportExt(c.hdc, p.integer(3), p.integer(2), p.integer(1), p.integer(0));
        }},
    {META_INTERSECTCLIPRECT, 4,
        [](const PlayContext& c, const RecordParams& p) {
            IntersectClipRect(c.hdc, p.integer(3), p.integer(2), p.integer(1), p.integer(0));
        }},
    {META_EXCLUDECLIPRECT, 4,
        [](const PlayContext& c, const RecordParams& p) {
            ExcludeClipRect(c.hdc, p.integer(3), p.integer(2), p.integer(1), p.integer(0));
        }},
    {META_OFFSETCLIPRGN, 2,
        [](const PlayContext& c, const RecordParams& p) { OffsetClipRgn(c.hdc, p.integer(1), p.integer(0)); }},
    {META_SAVEDC, 0, [](const PlayContext& c, const RecordParams&) { SaveDC(c.hdc); }},
    {META_RESTOREDC, 1, restoreDc},
};

} // namespace

std::span<const RecordHandler> stateRecordHandlers() { return kHandlers; }

} // namespace plt::metafile
