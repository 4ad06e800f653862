// Plays one record: finds its handler by the low byte of its function and calls it when the
// record holds the handler's least parameter count. Unknown functions (escapes among them)
// are skipped; a creation record that is skipped still fills a slot of the handle table.
#pragma once

#include "platform/metafile/PlayContext.h"

#include <cstdint>
#include <span>

namespace plt::metafile {

// `record` holds the whole record: its size, its function and its parameters.
// Precondition: record.size() >= 6.
void playRecord(const PlayContext& c, std::span<const std::uint8_t> record);

} // namespace plt::metafile
