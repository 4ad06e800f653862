// JPEG photos: baseline, progressive, grey, RGB, CMYK and YCCK, turned by their EXIF
// orientation. When the target shows the photo at half, a quarter or an eighth of its size or
// less, the decoder works at that scale, and its rows are resampled as they come, so the
// full-size picture is never held.
#pragma once

#include "images/PhotoTarget.h"

namespace images {

// 0, or IMGERR_NOTFOUND, IMGERR_BADBITMAP (no JPEG header), IMGERR_READERROR (the data
// breaks off in a way the decoder cannot go past) or IMGERR_NOMEMORY (from the target). A
// file that merely ends early gives 0 and a picture whose missing part is grey.
int ReadJpeg(const char* path, PhotoTarget& target);

// The scale denominator (1, 2, 4 or 8) at which a width x height JPEG still gives at least
// cx x cy pixels.
int JpegScaleFor(int width, int height, int cx, int cy);

} // namespace images
