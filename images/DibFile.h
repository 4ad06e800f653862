// Reading device-independent bitmap files (.BMP, .DIB) into a DIB block, and the questions
// answered about such a block.
//
// A DIB block is one movable, zero-initialised global block, owned by whoever asked for it:
//   offset 0         BITMAPINFOHEADER, always the 40-byte form
//   offset 40        n RGBQUADs, n = biClrUsed (0 for a picture without a colour table)
//   offset 40 + 4n   biSizeImage bytes of pixel bits, as in the file
// Rules of a block made by LoadDibFile: biSize is 40; biClrUsed is the number of entries
// present; biSizeImage is the number of bit bytes present and, for an uncompressed picture,
// at least the size of its rows, so the bits of every row lie inside the block (a header
// that claims less is raised; the added bytes are zero). Bits missing from a short file are
// zero. For a 16- or 32-bit BI_BITFIELDS picture the table holds the three colour masks
// (n = 3), where the drawing calls look for them, right behind the header.
//
// Accepted files: an optional BITMAPFILEHEADER ("BM"), then a 12-byte BITMAPCOREHEADER
// (converted to the 40-byte form, its RGBTRIPLEs widened to RGBQUADs) or a 40-byte
// BITMAPINFOHEADER or one of its longer forms (52, 56, 108, 124 bytes; only its first 40
// bytes and its masks are kept), the colour table, and the bits at bfOffBits (directly behind
// the table when there is no file header or bfOffBits is 0).
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/GdiRecords.h"

#include <cstdint>

namespace images {

// A new block with header and colour table of the picture that starts at the file's current
// position, the file left positioned at the pixel bits; 0 for a bad handle, a file shorter
// than a file header and 40 header bytes, a header of another size, or no memory.
HGLOBAL ReadDibHeader(HFILE hFile);
// The whole DIB block of the file, or 0; a photo file (images/PhotoFile.h) gives its block at
// its own size. With `report`, a failure shows "File Not Found:
// '%ls'", "Not a bitmap file: '%ls'" or "Out Of Memory On: '%ls'" with the path.
HGLOBAL LoadDibFile(const char* path, BOOL report);
// The bytes of the block LoadDibFile would make of the file, from its header alone (a photo's
// at its own size), which may be more than any block can hold; 0 when the file cannot be
// opened or holds no picture, which LoadDibFile then reports.
std::uint64_t DibFileBlockBytes(const char* path);
// How many bytes of pixel bits the file of the last LoadDibFile lacked at its end (the block
// holds zeros for them); 0 when it was whole or the load failed.
DWORD LastDibBytesMissing();
// Copies the block's header to `pbi` with biSizeImage and biClrUsed filled in when 0; 1, or
// 0 for a 0 handle or a block too small to hold a header.
BOOL GetDibHeader(HGLOBAL hDib, BITMAPINFOHEADER* pbi);
// Fills `pbi` with the header of the file (of a photo: the header of its block at its own
// size, read without decoding it), or shows "File Not Found: '%ls'" or "Not a bitmap
// file: '%ls'" and leaves it untouched.
void GetDibFileHeader(const char* path, BITMAPINFOHEADER* pbi);
// SetDIBits of the block's bits into `hbm`: the lines copied, or 0 when the block cannot be
// locked or does not hold the colour table and bits its header describes (no header makes
// the drawing read outside the block).
int DibBitsToBitmap(HDC hdc, HBITMAP hbm, UINT cLines, HGLOBAL hDib, UINT wUsage);
// Reads `dwCount` bytes in pieces of at most 32768; dwCount when all came, else 0.
DWORD ReadHuge(HFILE hFile, void* lpBuffer, DWORD dwCount);
// The length of the open file in bytes, its position kept; -1 for a bad handle.
LONG FileLength(HFILE hFile);

} // namespace images
