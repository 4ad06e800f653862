// Showing slides: the window title, preparing the picture (a metafile played into an
// off-screen bitmap, a bitmap read from its file, or a bitmap kept in memory), choosing its
// palette, building its motion, and handing it to the transition engine.
#pragma once

#include "path/PathInfo.h"
#include "platform/Win16Types.h"

namespace demo {

// The second line of the window title.
constexpr const char* kProgramTitle = "Peltrano Demo";
constexpr const char* kTitleByline = "108 Transition Effects";

// Shows the current slide in the main window; 1 when the show goes on (arm the slide
// timer), 0 when it was stopped, ran out of memory or another window became active.
int ShowCurrentSlide();
// "Peltrano Demo <byline> (<file name>)" for the current slide, followed by " (paused)" while
// the show is paused; nothing for an empty list.
void SetSlideTitle(HWND hwnd);
// Shows the current slide through `hdc` whose window origin is set to (xOrigin, yOrigin).
void ShowSlide(HWND hwnd, HDC hdc, int xOrigin, int yOrigin);
// Draws the current slide in the main window again at once, without its transition, fitted
// to the client area as it is now; the slide timer and the current index stay.
void RedrawCurrentSlide();

// Plays a metafile into a client-sized bitmap and brings it in at (x, y). 0, 3 when memory
// or GDI objects fail, 4 for a picture the player could not play, or the loader's error; 0
// at once while another slide is being prepared.
int ShowMetafile(const char* path, HDC hdc, int x, int y, int cxClient, int cyClient, int nEffect, int nGrain,
    int nSubGrain, int nDelay, WORD wAbortKey, BOOL bTransparent, COLORREF crTransparent, HGLOBAL hMotion);
// Reads a bitmap file for this one showing and brings it in at (x, y), sized by the size
// option. 0, 3 when memory or GDI objects fail or the transition returned 0, or the
// loader's error; 0 at once while another slide is being prepared.
int ShowBitmapFile(const char* path, HDC hdc, int nPaletteOption, int nSizeOption, int x, int y, int cxClient,
    int cyClient, int xSrc, int ySrc, int nEffect, int nGrain, int nSubGrain, int nDelay, WORD wAbortKey,
    BOOL bTransparent, COLORREF crTransparent, HGLOBAL hMotion);

// Brings a picture kept in memory in at (x, y) in its own size, as a slide of it is shown:
// `hPal` (which DrawDibWithTransition keeps) is selected into hdc as its foreground palette
// for the transition, but for the palette fades, which bring their own colours. Returns
// PlayTransition's result, 0 when the picture's bitmap cannot be made.
WORD ShowMemoryPicture(HDC hdc, int x, int y, HGLOBAL hDib, HPALETTE hPal, int nEffect, int nGrain, int nSubGrain,
    int nDelay, BOOL bTransparent, COLORREF crTransparent, HGLOBAL hMotion);

// Fills the words of a slide's path that the settings file does not keep, as a showing
// does before it builds the motion: the middle points are points the curve passes through,
// the picture is redrawn after moving 12 pixels, the steps are not paced, and the source is
// (0, 0, cxSource, cySource) at both ends.
void CompleteSlidePath(path::PATHINFO& p, int cxSource, int cySource);

// The palette built for the last bitmap shown from its file: kept until the next one
// replaces it. Deletes it (nothing when there is none).
void DeleteFilePalette();
// The palette kept for the picture on the screen: the picture's own palette when one is
// kept, else the one built for the last bitmap shown from its file; 0 when there is none.
HPALETTE SlideShowPalette();

} // namespace demo
