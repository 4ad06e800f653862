// The drawing operations the driver and the effect routines share, one group per concept,
// each in a source file of the group's name: screen copies (and the size of the bitmap a DC
// holds), transparent blits through a mask (with the compose/undo pair), scaled copies,
// canvases (a snapshot of the screen, or the picture redrawn in the screen's colours),
// mirrored copies, and packed DIBs. A copy of the system palette comes from the picture
// readers.
//
// Ownership: what a function makes and returns belongs to the caller (as each comment
// says); everything else it makes it deletes before it returns, and it leaves the DCs it
// is given with the bitmaps, palettes and colours they had. Every function returns 0 (or
// draws nothing) when a DC, bitmap, palette or memory block cannot be had.
//
// The transparent compositions rest on one identity: with a monochrome mask that is 1
// (white) where the picture has the transparent colour,
//     dest = ((dest XOR picture) AND mask) XOR picture
// keeps the old destination under white mask pixels and puts the picture elsewhere. A
// monochrome source on a colour DC takes the text colour for 0 bits and the background
// colour for 1 bits, so every AND with a mask is done with background white, text black.
#pragma once

#include "images/SystemPaletteCopy.h"
#include "platform/Win16Types.h"

namespace engine {

// CANVASINFO: a memory DC with the bitmap and palette selected into it.
struct CANVASINFO {
    HBITMAP hbmOwn = 0;      // made by the opening function, deleted at close
    HBITMAP hbmOld = 0;      // the memory DC's bitmap before
    HPALETTE hPal = 0;       // system palette copy selected into the memory DC (deleted at close)
    HPALETTE hPalSrc = 0;    // the source DC's palette at opening
    HPALETTE hPalRestore = 0; // palette to select back into the source DC at close, or 0
    HPALETTE hPalOld = 0;    // the memory DC's palette before
    HDC hdcMem = 0;
    HDC hdcSource = 0;
};

// The system palette questions live with the picture readers, which ask them too.
using images::CurrentPalette;
using images::IsPaletteDevice;
using images::IsSinglePlane;
using images::SystemPaletteCopy;

// Screen copies.

// A bitmap compatible with hdc holding the rectangle of hdc (caller deletes).
HBITMAP SaveScreenRect(HDC hdc, int x, int y, int cx, int cy, BOOL bSystemPalette);
// The size of the bitmap selected in a memory DC (found by swapping a 1x1 bitmap in and out).
BOOL SelectedBitmapSize(HDC hdc, int* pcx, int* pcy);

// Transparent blits.

// A monochrome bitmap: 1 where the rectangle of hdc has crTransparent (caller deletes).
HBITMAP MakeMask(HDC hdc, int x, int y, int cx, int cy, COLORREF crTransparent);
// Puts the picture with its transparent pixels replaced by the old screen into
// hbmBackground and selects that into the source DC; returns the bitmap the source DC
// held (for UndoCompose) and sets *pxs, *pys to 0, or returns 0 and changes nothing.
HBITMAP ComposeTransparent(HDC hdcDest, HDC hdcSrc, int xs, int ys, int cx, int cy, BOOL bTransparent,
    COLORREF crTransparent, HBITMAP hbmBackground, HBITMAP hbmMask, int* pxs, int* pys, HPALETTE* phPalSaved, int reserved);
void UndoCompose(HDC hdcSrc, BOOL bTransparent, HBITMAP hbmPicture, HPALETTE hPalSaved);
// The picture from hdcSrc over the background through the mask, then onto hdc with dwRop.
// (x0, y0): corner of the target rectangle the background covers; (xs0, ys0): corner of the
// source rectangle the mask covers.
BOOL TransparentCopy(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int xs, int ys, DWORD dwRop, int x0, int y0,
    int xs0, int ys0, HBITMAP hbmBackground, HBITMAP hbmMask);
BOOL TransparentStretch(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int xs, int ys, int cxs, int cys,
    DWORD dwRop, int x0, int y0, int xs0, int ys0, HBITMAP hbmBackground, HBITMAP hbmMask);

// Scaled copies.

// A bitmap cx x cy compatible with hdcSrc holding the source rectangle scaled (caller deletes).
HBITMAP StretchSourceRect(HDC hdcSrc, int cx, int cy, int xs, int ys, int cxs, int cys);
// The source rectangle scaled onto (x, y, cx, cy); through hdcBuffer when given (then with
// dwRop), else straight with SRCCOPY. Returns the last drawing call's result.
BOOL StretchCopy(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int xs, int ys, int cxs, int cys, DWORD dwRop,
    HDC hdcBuffer);

// Canvases: an opened record is closed with CloseCanvas; closing one that did not open
// does nothing.

HDC OpenSnapshot(HDC hdc, HDC hdcSrc, int x, int y, int cx, int cy, HBITMAP hbmGiven, CANVASINFO* canvas);
HDC OpenScreenColorCopy(HDC hdc, HDC hdcSrc, int xs, int ys, int cx, int cy, CANVASINFO* canvas);
void CloseCanvas(CANVASINFO* canvas);
HPALETTE CanvasPalette(const CANVASINFO* canvas);

// Mirrored copies.

// A memory DC holding the cx x cy picture of hdc mirrored; release with ReleaseCopy.
HDC MirrorCopy(HPALETTE hPal, HDC hdc, int cx, int cy, BOOL bFlipX, BOOL bFlipY, HBITMAP* phbm, HBITMAP* phbmOld);
HDC MirrorSourceBitmap(HDC hdcTarget, HDC hdcSrc, int* pcx, int* pcy, BOOL bGivenDC, BOOL bFlipX, BOOL bFlipY,
    HBITMAP* phbm, HBITMAP* phbmOld, HDC hdcGiven);
void ReleaseCopy(HDC hdcCopy, HBITMAP hbm, HBITMAP hbmOld);

// Packed DIBs.

// A movable global block holding the bitmap as a packed DIB (caller frees).
HGLOBAL BitmapToDib(HBITMAP hbm, DWORD dwCompression, WORD nBitCount, HDC hdc, HPALETTE hPal, HPALETTE hPalOver);
// A 1:1 copy of the DIB rectangle whose top-left is (xs, ys) counted from the DIB's top;
// without a DIB, PatBlt with dwRop.
BOOL DrawDib(HDC hdc, int x, int y, int cx, int cy, HGLOBAL hDib, int xs, int ys, DWORD dwRop, UINT wUsage);
void DrawDibWithPalette(HDC hdc, int x, int y, int cx, int cy, HGLOBAL hDib, HPALETTE hPal, UINT wUsage, BOOL bBackground);

} // namespace engine
