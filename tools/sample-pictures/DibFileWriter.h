// Writing a packed DIB (a global block: BITMAPINFOHEADER, colour table, bits) as a bitmap
// file: a BITMAPFILEHEADER, then the block's bytes as they are.
#pragma once

#include "platform/Win16Types.h"

#include <string>

namespace samples {

// Writes the file all at once (a failure leaves no partial file behind). False for a block
// that cannot be locked, is not a 40-byte-header DIB or is shorter than its header says, or
// when the file cannot be written.
bool WriteDibFile(const std::string& path, HGLOBAL dib);

// Turns an uncompressed bottom-up DIB into the same picture stored top-down: the rows in
// reverse order and a negative height. False (block unchanged) for a compressed or already
// top-down picture or a block shorter than its rows.
bool MakeTopDown(HGLOBAL dib);

} // namespace samples
