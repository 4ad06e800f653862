// A picture moved over the screen: the sprite keeps a copy of what the screen shows under
// its current place, so each move puts the old screen back and draws the picture at the new
// place in one blit of the union of both rectangles (no flicker between the two).
//
// While a sprite moves, its picture, mask and background bitmaps are selected in no DC:
// MoveSprite selects them into its own memory DCs for each move.
#pragma once

#include "platform/Win16Types.h"

namespace engine {

// SPRITEINFO: the state of one motion, local to one transition.
struct SPRITEINFO {
    int cy = 0;
    HBITMAP hbmSprite = 0;     // the whole picture
    HBITMAP hbmMask = 0;       // monochrome, 1 where the picture has crTransparent; or 0
    HBITMAP hbmBackground = 0; // the screen under (x, y, cx, cy), cx x cy
    int cx = 0;
    int x = 0;
    int y = 0;
    BOOL bTransparent = 0;
    COLORREF crTransparent;
    HPALETTE hPalette;         // realized in the work DC of each move, or 0
    int cxBitmap;              // size of hbmSprite
    int cyBitmap;
};

// Records the sprite at (x, y, cx, cy) over hbmBackground. With bTransparent a mask whose
// size is not the picture's is deleted and made again from the whole picture (hdcSrc lends
// its bitmap slot for that); *phbmMask receives the new mask. Returns 0 when the size of the
// picture (or, with bTransparent, of the mask) cannot be read.
BOOL InitSprite(HDC hdcSrc, HBITMAP* phbmMask, HBITMAP hbmSprite, HBITMAP hbmBackground, BOOL bTransparent,
    COLORREF crTransparent, HPALETTE hPalette, int x, int y, int cx, int cy, SPRITEINFO* sprite);

// Moves the sprite to (x, y, cx, cy), drawing the source rectangle of the picture scaled to
// that size; cx or cy <= 0 only puts the old screen back. Returns 0 when a bitmap or DC
// cannot be made (nothing changes on the screen then).
BOOL MoveSprite(HDC hdcDest, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc,
    SPRITEINFO* sprite);

} // namespace engine
