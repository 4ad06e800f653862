// One playback of a metafile on a DC: the handle table its records fill, and what the DC
// held before it started.
//
// Rules:
// - while a playback lives, playbackOf() finds it by its table, so a record that an
//   enumeration callback hands to PlayMetaFileRecord is played as part of it;
// - the records' RestoreDC never goes below the DC's save depth at the start, and the
//   saved states the records leave behind are dropped at the end (they may name objects
//   that the end deletes);
// - at the end the DC's original pen, brush, font and palette are selected back, then
//   every object left in the table is deleted.
#pragma once

#include "platform/Win16Types.h"
#include "platform/core/ObjectKind.h"
#include "platform/metafile/Metafile.h"
#include "platform/metafile/PlayContext.h"

#include <cstddef>
#include <vector>

namespace plt::metafile {

class Playback {
public:
    Playback(HDC hdc, std::size_t slots);
    ~Playback();
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    HANDLETABLE* handleTable();
    int slotCount() const { return int(slotCount_); }
    PlayContext context();

    // What the DC held at the start for pens, brushes, fonts and palettes; 0 for any other
    // kind (or when the DC did not exist).
    HGDIOBJ original(ObjectKind kind) const;
    std::size_t saveDepth() const { return saveDepth_; }

private:
    HDC hdc_;
    std::size_t slotCount_;
    std::vector<HGDIOBJ> slots_; // at least one element, so the table always has an address
    HGDIOBJ pen_ = 0;
    HGDIOBJ brush_ = 0;
    HGDIOBJ font_ = 0;
    HPALETTE palette_ = 0;
    bool paletteBackground_ = false;
    std::size_t saveDepth_ = 0;
};

// The playback whose table is `table`, or nullptr.
Playback* playbackOf(const HANDLETABLE* table);

} // namespace plt::metafile
