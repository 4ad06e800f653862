// PNG pictures: every colour type and bit depth (16-bit channels reduced to 8), interlaced or
// not, transparency put over the target's background colour. An animated PNG shows its
// default image, the first frame.
#pragma once

#include "images/PhotoTarget.h"

namespace images {

// 0, or IMGERR_BADBITMAP (no PNG header), IMGERR_READERROR (corrupt or truncated data) or
// IMGERR_NOMEMORY (from the target or for the decoded picture).
int ReadPng(const char* path, PhotoTarget& target);

} // namespace images
