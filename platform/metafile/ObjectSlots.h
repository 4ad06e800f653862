// The handle table of a playback as the object records use it: slot i holds the object
// that records name with index i; 0 marks a free slot.
#pragma once

#include "platform/Win16Types.h"
#include "platform/core/ObjectKind.h"
#include "platform/metafile/PlayContext.h"

#include <cstddef>
#include <span>

namespace plt::metafile {

// What holds the slot of a creation record that made no object (the platform refused it,
// or the player could not read or does not play the record): a stock object that draws
// nothing for the kinds that have one (the null pen and brush, the system font, the default
// palette), else a handle of the kind that names no object (slot 0 of its handle table),
// which every call refuses.
HGDIOBJ standIn(ObjectKind kind);

// Stores `object` in the first free slot; an object of 0 stores standIn(kind), so that every
// creation record takes a slot and later indexes name what the writer meant. With no slot
// free (the header asked for too few) the object is deleted, since no record could name it.
void storeObject(std::span<HGDIOBJ> slots, HGDIOBJ object, ObjectKind kind);

// The object at `index`; 0 when the index is outside the table or the slot is free.
HGDIOBJ objectAt(std::span<const HGDIOBJ> slots, std::size_t index);

// Deletes the object at `index` and frees its slot. An object the DC holds is replaced
// first by what the DC held before the playback (by the stock object of its kind when the
// record is played outside one), as the platform cannot delete a selected object.
void deleteObjectAt(const PlayContext& c, std::size_t index);

} // namespace plt::metafile
