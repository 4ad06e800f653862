// Logical palettes made from the colour table of a DIB, and the palette of the picture last
// drawn from an in-memory DIB block.
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/GdiRecords.h"

namespace images {

// A palette of the header's colour table (DibColorCount entries, starting biSize bytes after
// the header); 0 for a null pointer, a header whose biSize is not 40, or when memory or
// CreatePalette fails. Sets a biClrUsed of 0 to DibColorCount. A true-colour picture (16, 24 or 32 bits) without
// a colour table gets a 256-entry 3-3-2 cube: entry i has red 32 * (i % 8), green
// 32 * (i / 8 % 8), blue 64 * (i / 64). Any other bit count without a table gives 0. The
// masks of a BI_BITFIELDS picture stand in the table's place and are not colours.
HPALETTE MakeDibPalette(BITMAPINFOHEADER* pbi);
// MakeDibPalette of a DIB block; 0 for a 0 handle.
HPALETTE MakeDibBlockPalette(HGLOBAL hDib);

// The palette of the picture last drawn by DrawDibWithTransition, owned here; 0 when none.
// It outlives the showing so that the next picture can get a palette near the screen's.
extern HPALETTE hPicturePalette;
// Deletes hPicturePalette and sets it to 0.
void DeletePicturePalette();

} // namespace images
