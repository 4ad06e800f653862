// The device-dependent bitmaps that old blit and pattern-brush records carry (Bitmap16:
// type, width, height, widthBytes, then planes and bits per pixel as two bytes, then rows
// top to bottom, each padded to 16 bits).
#pragma once

#include "platform/Win16Types.h"
#include "platform/metafile/RecordParams.h"

#include <cstddef>

namespace plt::metafile {

// A bitmap made of the Bitmap16 whose header starts at word `headerAt` and whose rows start
// at word `bitsAt`. 0 when a side is not positive, the rows reach past the record, or the
// depth is neither 1 bit nor the display's: the pixels of another device's depth name
// colours of a device we do not know.
HBITMAP bitmapOfBitmap16(const RecordParams& p, std::size_t headerAt, std::size_t bitsAt);

} // namespace plt::metafile
