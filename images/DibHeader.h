// Sizes that follow from a DIB header: how many colour-table entries it has and how many
// bytes they take. The header is either a 12-byte BITMAPCOREHEADER or a header of 40 bytes
// or more that begins like BITMAPINFOHEADER; its first DWORD tells which.
#pragma once

#include "platform/Win16Types.h"

namespace images {

// A 12-byte header: from bcBitCount. A larger one: biClrUsed (low 16 bits) when not 0,
// else from biBitCount. 1 bit gives 2, 4 bits 16, 8 bits 256, any other count 0.
WORD DibColorCount(const void* header);
// DibColorCount entries of 3 bytes (12-byte header) or 4 bytes (any other).
WORD ColorTableSize(const void* header);

} // namespace images
