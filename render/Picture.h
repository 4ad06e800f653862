// A bitmap file read by the same readers the slide show uses (images/DibShow.h), held as a
// DIB block until it is drawn. The block is kernel memory, so a picture outlives a reset of
// the drawing state; its palette is made when it is drawn (MakeDibBlockPalette), in the
// drawing state of the screen it is drawn on.
#pragma once

#include "images/PictureFit.h"
#include "platform/Win16Types.h"

#include <string>

namespace render {

// The screen a photo is fitted to, and how (images/PictureFit.h).
struct PhotoFitting {
    int width = 0;
    int height = 0;
    images::PictureFit fit = images::PictureFit::Contain;
    COLORREF background = 0;
};

class Picture {
public:
    Picture() = default;
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // 0, or the reader's error code (images/LoadError.h). On an error the reader's message
    // has been shown (a message box; the headless window system records it). A photo is
    // fitted as `fitting` says, when given; a bitmap file keeps its own size.
    int load(const std::string& path, const PhotoFitting* fitting = nullptr);

    HGLOBAL dib() const { return dib_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    HGLOBAL dib_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace render
