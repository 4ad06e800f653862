// Drawing an in-memory DIB block through the transition engine.
#pragma once

#include "platform/Win16Types.h"

namespace show {

// Draws `hDib` at (x, y) in its own size with the given transition. A non-zero `hPal` is
// selected into the picture's memory DC and becomes images::hPicturePalette (the old one is
// deleted): the palette then belongs to this module. Returns PlayTransition's result, or 0
// when hdc is 0 or the picture's bitmap cannot be made. `dwDuration`: the time in ms the
// transition is asked to last, 0 for none (it is then paced by grain, subgrain and delay).
WORD DrawDibWithTransition(HDC hdc, int x, int y, DWORD dwRop, HPALETTE hPal, HGLOBAL hMotion, HGLOBAL hDib,
    int nEffect, int nGrain, int nSubGrain, int nDelay, BOOL bTransparent, COLORREF crTransparent, DWORD dwDuration);

} // namespace show
