// The picture being shown from disk: loaded for one showing and freed after it. One record
// serves one showing at a time (the slide show guards against re-entry).
#pragma once

#include "images/PictureFit.h"
#include "platform/Win16Types.h"

#include <optional>

#include <string>

namespace images {

// DIBSHOWINFO. Between showings every handle is 0.
struct DIBSHOWINFO {
    std::string szFile;     // file name of the picture, set before LoadDibForShow; any length
    HGLOBAL hHeader = 0;    // header and colour table only (ReadDibHeader)
    HPALETTE hPal = 0;      // palette made from hHeader
    HGLOBAL hDib = 0;       // the whole DIB block
    HBITMAP hBitmap = 0;    // device bitmap the slide show makes from hDib
    WORD cx = 0;            // picture width: low 16 bits of biWidth
    WORD cy = 0;            // picture height: low 16 bits of |biHeight| (rows of a top-down picture too)
    // A photo (JPEG, PNG, WebP) fitted into this box, keeping its proportions and centred on
    // the windows' background colour, becomes a picture of the box's size, decoded no larger
    // than needed; 0: its own size. Bitmap files ignore it. Set before LoadDibForShow.
    int cxFit = 0;
    int cyFit = 0;
    // How the photo goes into that box, and the colour around it (default: the windows'
    // background colour). Set before LoadDibForShow, with the box.
    PictureFit fit = PictureFit::Contain;
    std::optional<COLORREF> crFitBackground;
};

DIBSHOWINFO& dibShowInfo();

// Loads dibShowInfo().szFile: 0, or IMGERR_NOTFOUND, IMGERR_BADBITMAP, IMGERR_NOMEMORY (also
// for a picture that gets no palette) or IMGERR_READERROR. Shows nothing; on a non-zero
// result the caller calls FreeDibForShow and ShowLoadError.
int LoadDibForShow();
// Deletes hPal and hBitmap, frees hHeader and hDib (those that are not 0), and sets them to 0
// and the fitting box, its fit and its background back to their defaults.
void FreeDibForShow();

} // namespace images
