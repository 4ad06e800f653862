/*
 * Reads a picture file through the slide show's shared load record and keeps the resulting DIB
 * block, which the object owns until the next load or its destruction.
 */
#include "render/Picture.h"

#include "images/DibShow.h"
#include "images/LoadError.h"
#include "platform/kernel/Kernel.h"

namespace render {

Picture::~Picture()
{
    if (dib_)
        GlobalFree(dib_);
}

int Picture::load(const std::string& path, const PhotoFitting* fitting)
{
    if (dib_)
        GlobalFree(dib_);
    // Zeroed before the read, so that after a failed load dib() is 0 and not a freed handle.
    dib_ = 0;
    images::DIBSHOWINFO& show = images::dibShowInfo();
    show.szFile = path;
    if (fitting) {
        show.cxFit = fitting->width;
        show.cyFit = fitting->height;
        show.fit = fitting->fit;
        show.crFitBackground = fitting->background;
    }
    const int code = images::LoadDibForShow();
    if (code == 0) {
        // The block is taken over; the palette and the header go with the rest.
        dib_ = show.hDib;
        width_ = show.cx;
        height_ = show.cy;
        show.hDib = 0;
    }
    images::FreeDibForShow();
    images::ShowLoadError(code, path.c_str());
    return code;
}

} // namespace render
