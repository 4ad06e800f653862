// What a record is played with: the DC, the handle table of the playback, and the playback
// itself when the record is played within one (a record handed to PlayMetaFileRecord with
// a table no playback owns has none).
#pragma once

#include "platform/Win16Types.h"

#include <span>

namespace plt::metafile {

class Playback;

struct PlayContext {
    HDC hdc = 0;
    std::span<HGDIOBJ> slots;
    Playback* playback = nullptr;
};

} // namespace plt::metafile
