// The orientation tag of a photo's EXIF block, and putting the pixels the right way up.
//
// Orientation values (tag 0x0112 of the first image directory): 1 as stored; 2 mirrored left
// to right; 3 turned half round; 4 mirrored top to bottom; 5 mirrored along the main
// diagonal (transposed); 6 turned a quarter clockwise; 7 mirrored along the other diagonal;
// 8 turned a quarter anticlockwise. 5 to 8 swap width and height.
#pragma once

#include <cstddef>
#include <cstdint>

namespace images {

// The orientation in the payload of a JPEG APP1 segment ("Exif\0\0" then a TIFF block); 1
// for anything else: another kind of segment, a broken block, a missing tag or a value
// outside 1..8. Reads only inside `bytes`.
int ExifOrientation(const std::uint8_t* bytes, std::size_t size);

inline bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

// Copies a 3-byte-per-pixel picture `src` (width x height, rows of srcStride bytes, first
// row on top) into `dst` turned by `orientation`: dst is height x width for 5..8, else width
// x height, its rows dstStride bytes apart, first row on top.
void OrientPixels(const std::uint8_t* src, int width, int height, std::ptrdiff_t srcStride, int orientation,
    std::uint8_t* dst, std::ptrdiff_t dstStride);

} // namespace images
