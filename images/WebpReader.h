// WebP pictures, lossy or lossless, with or without alpha (put over the target's background
// colour). An animated file shows its first frame. When the target shows the picture smaller,
// the decoder scales it itself.
#pragma once

#include "images/PhotoTarget.h"

namespace images {

// 0, or IMGERR_NOTFOUND, IMGERR_BADBITMAP (no WebP header), IMGERR_READERROR (corrupt or
// truncated data) or IMGERR_NOMEMORY (from the target).
int ReadWebp(const char* path, PhotoTarget& target);

} // namespace images
