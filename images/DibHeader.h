// Sizes that follow from a DIB header: how many colour-table entries it has, how many bytes
// they take, and how many bytes its pixel bits take. The header is either a 12-byte
// BITMAPCOREHEADER or a header of 40 bytes or more that begins like BITMAPINFOHEADER; its
// first DWORD tells which.
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/GdiRecords.h"

namespace images {

// A 12-byte header: from bcBitCount. A larger one: the low 16 bits of biClrUsed when they
// are not 0, else from biBitCount. 1 bit gives 2, 4 bits 16, 8 bits 256, any other count 0.
// The high 16 bits never count: the drawing calls size a table by the same 16-bit rule
// (clamped to what the bit count can index), so a table of this many entries holds every
// entry they read.
WORD DibColorCount(const void* header);
// DibColorCount entries of 3 bytes (12-byte header) or 4 bytes (any other). A DWORD: a
// header may claim up to 65535 entries, whose table does not fit in 16 bits, and every
// offset computed from this size must agree with the block that holds the table.
DWORD ColorTableSize(const void* header);

// Bytes of the uncompressed pixel bits: rows of biWidth * biBitCount bits padded to 4 bytes,
// |biHeight| rows (a top-down picture has a negative height). Every step is checked: a
// negative width, or a size that does not fit in 32 bits, gives 0xFFFFFFFF, which no
// allocation satisfies, so such a header meets the out-of-memory answer in every build.
DWORD DibImageBytes(const BITMAPINFOHEADER& header);

} // namespace images
