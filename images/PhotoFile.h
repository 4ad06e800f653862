// Photo files (JPEG, PNG, WebP) read into the same DIB block a bitmap file gives, so the
// slide show, the palettes and the effects need not know where a picture came from. A file
// is taken for a photo by its first bytes, not its name; a bitmap file never starts like one.
#pragma once

#include "images/PhotoTarget.h"
#include "platform/Win16Types.h"
#include "platform/gdi/GdiRecords.h"

#include <cstddef>
#include <cstdint>

namespace images {

enum class PhotoFormat { None, Jpeg, Png, Webp };

// The format the first bytes of a file announce (at least 12 bytes are looked at when there).
PhotoFormat SniffPhotoFormat(const std::uint8_t* bytes, std::size_t size);
// The format of the open file, its position kept.
PhotoFormat SniffPhotoFile(HFILE hFile);
// Whether the named file begins as a photo; false too for a file that cannot be opened.
bool IsPhotoFile(const char* path);

// A request for a photo shown in the program's windows: over the windows' background colour.
PhotoRequest WindowPhotoRequest(int cxFit, int cyFit);

// The photo as a DIB block (PhotoTarget.h), or 0 with `error` set to a load result code
// (images/LoadError.h).
HGLOBAL LoadPhotoDib(const char* path, PhotoFormat format, const PhotoRequest& request, int& error);
// The header the photo's block would have at its own size (24 bits, after its orientation),
// read without decoding the pixels; false when the file is not a readable photo.
bool ReadPhotoHeader(const char* path, PhotoFormat format, BITMAPINFOHEADER& header);

} // namespace images
