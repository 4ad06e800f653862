// How a record function is played. The low byte of a function number names the function
// alone (the high byte varies between writers), so handlers are found by the low byte.
//
// Each group of records lists its handlers; the player checks a record against
// `minWords` before it calls `play`, and `play` checks whatever else the record's own
// counts and sizes claim. A creation record takes a slot of the handle table whether or
// not an object comes of it: the records that follow name objects by slot.
#pragma once

#include "platform/core/ObjectKind.h"
#include "platform/metafile/PlayContext.h"
#include "platform/metafile/RecordParams.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace plt::metafile {

struct RecordHandler {
    std::uint16_t function = 0;
    std::size_t minWords = 0; // a record with fewer parameters is skipped
    void (*play)(const PlayContext&, const RecordParams&) = nullptr;
    // The kind of object the record creates, None for the others. A creation record that is
    // skipped (too short, or not played: `play` is null) still takes its slot.
    ObjectKind creates = ObjectKind::None;
};

std::span<const RecordHandler> stateRecordHandlers();
std::span<const RecordHandler> objectRecordHandlers();
std::span<const RecordHandler> paletteRecordHandlers();
std::span<const RecordHandler> drawRecordHandlers();
std::span<const RecordHandler> textRecordHandlers();
std::span<const RecordHandler> bitmapRecordHandlers();

} // namespace plt::metafile
