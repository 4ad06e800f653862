// The wipes, the explode and their stretched forms: nine routines for eighteen effects.
//
// With bStretch 0 (effects 1 to 8 and 11) each frame copies the newly uncovered part of the
// picture with dwRop from the same place of the source; bTransparent is then ignored, since
// transparency for these effects is the driver's work. With bStretch 1 (effects 58 to 66)
// each frame scales the picture into the part uncovered so far: through StretchCopy (and
// hdcBuffer when it is not 0), or through TransparentStretch with hbmBackground and hbmMask
// when bTransparent is set. The target DC's stretch mode is COLORONCOLOR while a stretched
// routine runs and is put back when it returns, also when it stops early.
//
// Every routine calls FrameStep() after each frame and returns at once when it answers
// nonzero. The result is that of the last drawing call made (nonzero for success). A grain
// of 0 or less counts as 1. Nothing is ever drawn outside (xDest, yDest, cxDest, cyDest).
#pragma once

#include "platform/Win16Types.h"

namespace effects {

// Every routine takes the twelve common arguments of an effect routine, then bStretch,
// bTransparent, hbmBackground, hbmMask and hdcBuffer (0 for the plain effects).

// Effects 1 and 59: a band of nGrain rows moves down from the top edge.
WORD WipeDown(HDC hdcDest, int xDest, int yDest, int cxDest, int cyDest, HDC hdcSrc, int xSrc, int ySrc,
    DWORD dwRop, int nDelay, WORD wAbortKey, int nGrain, int bStretch, int bTransparent,
    HBITMAP hbmBackground, HBITMAP hbmMask, HDC hdcBuffer);
// Effects 2 and 60: a band moves up from the bottom edge.
WORD WipeUp(HDC hdcDest, int xDest, int yDest, int cxDest, int cyDest, HDC hdcSrc, int xSrc, int ySrc,
    DWORD dwRop, int nDelay, WORD wAbortKey, int nGrain, int bStretch, int bTransparent,
    HBITMAP hbmBackground, HBITMAP hbmMask, HDC hdcBuffer);
// Effects 3 and 61: a band of columns moves right from the left edge.
WORD WipeRight(HDC hdcDest, int xDest, int yDest, int cxDest, int cyDest, HDC hdcSrc, int xSrc, int ySrc,
    DWORD dwRop, int nDelay, WORD wAbortKey, int nGrain, int bStretch, int bTransparent,
    HBITMAP hbmBackground, HBITMAP hbmMask, HDC hdcBuffer);
// Effects 4 and 62: a band of columns moves left from the right edge.
WORD WipeLeft(HDC hdcDest, int xDest, int yDest, int cxDest, int cyDest, HDC hdcSrc, int xSrc, int ySrc,
    DWORD dwRop, int nDelay, WORD wAbortKey, int nGrain, int bStretch, int bTransparent,
    HBITMAP hbmBackground, HBITMAP hbmMask, HDC hdcBuffer);
// Effects 5 and 63: two bands of rows move from the top and bottom edges toward each other.
WORD WipeClose(HDC hdcDest, int xDest, int yDest, int cxDest, int cyDest, HDC hdcSrc, int xSrc, int ySrc,
    DWORD dwRop, int nDelay, WORD wAbortKey, int nGrain, int bStretch, int bTransparent,
    HBITMAP hbmBackground, HBITMAP hbmMask, HDC hdcBuffer);
// Effects 6 and 64: two bands of rows move apart from the middle.
WORD WipeOpen(HDC hdcDest, int xDest, int yDest, int cxDest, int cyDest, HDC hdcSrc, int xSrc, int ySrc,
    DWORD dwRop, int nDelay, WORD wAbortKey, int nGrain, int bStretch, int bTransparent,
    HBITMAP hbmBackground, HBITMAP hbmMask, HDC hdcBuffer);
// Effects 7 and 66: WipeClose along x.
WORD CurtainClose(HDC hdcDest, int xDest, int yDest, int cxDest, int cyDest, HDC hdcSrc, int xSrc, int ySrc,
    DWORD dwRop, int nDelay, WORD wAbortKey, int nGrain, int bStretch, int bTransparent,
    HBITMAP hbmBackground, HBITMAP hbmMask, HDC hdcBuffer);
// Effects 8 and 65: WipeOpen along x.
WORD CurtainOpen(HDC hdcDest, int xDest, int yDest, int cxDest, int cyDest, HDC hdcSrc, int xSrc, int ySrc,
    DWORD dwRop, int nDelay, WORD wAbortKey, int nGrain, int bStretch, int bTransparent,
    HBITMAP hbmBackground, HBITMAP hbmMask, HDC hdcBuffer);
// Effects 11 and 58: a rectangle grows from near the centre until it covers the target.
WORD Explode(HDC hdcDest, int xDest, int yDest, int cxDest, int cyDest, HDC hdcSrc, int xSrc, int ySrc,
    DWORD dwRop, int nDelay, WORD wAbortKey, int nGrain, int bStretch, int bTransparent,
    HBITMAP hbmBackground, HBITMAP hbmMask, HDC hdcBuffer);

} // namespace effects
