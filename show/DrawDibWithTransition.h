// Drawing an in-memory DIB block through the transition engine.
#pragma once

#include "platform/Win16Types.h"

namespace show {

// Draws `hDib` at (x, y) in its own size with the given transition. A non-zero `hPal` is
// selected into the picture's memory DC and becomes images::hPicturePalette (the old one is
// deleted): the palette then belongs to this module. Returns PlayTransition's result, or 0
// when hdc is 0 or the picture's bitmap cannot be made.
WORD DrawDibWithTransition(HDC hdc, int x, int y, DWORD dwRop, HPALETTE hPal, HGLOBAL hMotion, HGLOBAL hDib,
    int nEffect, int nGrain, int nSubGrain, int nDelay, BOOL bTransparent, COLORREF crTransparent);

} // namespace show
