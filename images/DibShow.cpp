#include "images/DibShow.h"

#include "images/DibFile.h"
#include "images/DibPalette.h"
#include "images/LoadError.h"
#include "images/PhotoFile.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"

#include <cstdint>
#include <cstring>

namespace images {

DIBSHOWINFO& dibShowInfo()
{
    static DIBSHOWINFO info;
    return info;
}

namespace {

// A photo becomes the whole block at once; the header block is a copy of its header.
int LoadPhotoForShow(DIBSHOWINFO& show, PhotoFormat format)
{
    int error = 0;
    PhotoRequest request = WindowPhotoRequest(show.cxFit, show.cyFit);
    request.fit = show.fit;
    request.crBackground = show.crFitBackground.value_or(request.crBackground);
    show.hDib = LoadPhotoDib(show.szFile.c_str(), format, request, error);
    if (!show.hDib)
        return error;
    BITMAPINFOHEADER header;
    GetDibHeader(show.hDib, &header);
    show.hHeader = GlobalAlloc(GMEM_MOVEABLE, sizeof header);
    void* copy = show.hHeader ? GlobalLock(show.hHeader) : nullptr;
    if (!copy)
        return IMGERR_NOMEMORY;
    std::memcpy(copy, &header, sizeof header);
    GlobalUnlock(show.hHeader);
    show.hPal = MakeDibBlockPalette(show.hHeader);
    if (!show.hPal)
        return IMGERR_NOMEMORY;
    show.cx = WORD(header.biWidth);
    show.cy = WORD(header.biHeight);
    return 0;
}

} // namespace

int LoadDibForShow()
{
    DIBSHOWINFO& show = dibShowInfo();
    OFSTRUCT ofs;
    const HFILE hFile = OpenFile(show.szFile.c_str(), &ofs, OF_READ);
    if (hFile == HFILE_ERROR)
        return IMGERR_NOTFOUND;
    if (const PhotoFormat format = SniffPhotoFile(hFile); format != PhotoFormat::None) {
        _lclose(hFile);
        return LoadPhotoForShow(show, format);
    }
    show.hHeader = ReadDibHeader(hFile);
    _lclose(hFile);
    if (!show.hHeader)
        return IMGERR_BADBITMAP;
    show.hPal = MakeDibBlockPalette(show.hHeader);
    if (!show.hPal)
        return IMGERR_NOMEMORY;
    BITMAPINFOHEADER header;
    GetDibHeader(show.hHeader, &header);
    show.cx = WORD(header.biWidth);
    show.cy = WORD(header.biHeight < 0 ? -std::int64_t(header.biHeight) : header.biHeight);
    show.hDib = LoadDibFile(show.szFile.c_str(), FALSE);
    return show.hDib ? 0 : IMGERR_READERROR;
}

void FreeDibForShow()
{
    DIBSHOWINFO& show = dibShowInfo();
    if (show.hPal)
        DeleteObject(show.hPal);
    if (show.hBitmap)
        DeleteObject(show.hBitmap);
    if (show.hHeader)
        GlobalFree(show.hHeader);
    if (show.hDib)
        GlobalFree(show.hDib);
    show.hPal = 0;
    show.hBitmap = 0;
    show.hHeader = 0;
    show.hDib = 0;
    show.cxFit = 0;
    show.cyFit = 0;
    show.fit = PictureFit::Contain;
    show.crFitBackground.reset();
}

} // namespace images
