// The handle table of a playback as the object records use it: slot i holds the object
// that records name with index i; 0 marks a free slot.
#pragma once

#include "platform/Win16Types.h"
#include "platform/metafile/PlayContext.h"

#include <cstddef>
#include <span>

namespace plt::metafile {

// Stores `object` in the first free slot. With no slot free (the header asked for too few)
// the object is deleted, since no record could name it.
void storeObject(std::span<HGDIOBJ> slots, HGDIOBJ object);

// The object at `index`; 0 when the index is outside the table or the slot is free.
HGDIOBJ objectAt(std::span<const HGDIOBJ> slots, std::size_t index);

// Deletes the object at `index` and frees its slot. An object the DC holds is replaced
// first by what the DC held before the playback (by the stock object of its kind when the
// record is played outside one), as the platform cannot delete a selected object.
void deleteObjectAt(const PlayContext& c, std::size_t index);

} // namespace plt::metafile
