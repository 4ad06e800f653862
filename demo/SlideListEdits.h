// The options dialog's changes of the slide list: adding a picture through the open-file
// dialog, reloading the current slide with another file type, and removing a slide. Each
// keeps the list's rules: at most MAX_SLIDES slides, hSlideDib entries moved with their
// slides, and no kept picture dropped without being freed.
#pragma once

#include "demo/SlideList.h"

namespace demo {

// The open-file dialog's filter: bitmaps first, then metafiles.
inline constexpr char kPictureFilter[] =
    "Bitmaps (BMP DIB)\0*.BMP;*.DIB\0Meta files (WMF CLP)\0*.WMF;*.CLP\0Photos (JPEG PNG WebP)\0*.JPG;*.JPEG;*.PNG;*.WEBP\0";

// The settings of a slide the user adds (its name and file type aside).
void SetNewSlideDefaults(SLIDEINFO& slide);

// bReload 0: asks for a picture file and inserts it as slide nCurSlide (the current slide and
// those after it move one place back; behind the last slide it is appended). A full list, a
// cancelled dialog or a picture that cannot be read (its message shown) change nothing.
// bReload 1: gives slide nCurSlide the file type nNewType and checks szFileBuf as its file,
// loading the picture at once for file type 2.
// 1 when a slide was added or reloaded, else 0.
int AddSlideFile(HWND hdlg, BOOL bReload, int nNewType);

// Frees the kept picture of slide nCurSlide; with bRemove 1 also takes the slide out of the
// list (nCurSlide then names the slide that followed it, or the new last one). Returns
// nLastSlide.
int RemoveSlide(BOOL bRemove);

} // namespace demo
