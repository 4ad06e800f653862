// The intro ("logo"): four fixed steps played at start-up and from "&Run Logo", each
// bringing in pictures that lie next to the program with chosen effects, places and
// cut-outs, two of them followed by a motion through a list of positions; the fourth covers
// the window with sixteen white tiles. The main window plays one step per message and shows
// the Continue box between steps; the closing frame paints the window white when the
// start-up intro is stopped.
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/Gdi.h"

namespace demo {

// The step the stop action draws: the client area painted white.
constexpr int INTRO_CLOSING_FRAME = 100;
// What the intro's transparent pieces show as background.
constexpr COLORREF kIntroTransparent = PALETTERGB(60, 160, 196);

// The pictures, looked up next to the program without regard to case (so PELTRl3.DIB and
// PELTRL3.DIB are one file).
constexpr const char* kIntroSplash = "PELTR.DIB";
constexpr const char* kIntroLogoSheet = "PELTRL.DIB";
constexpr const char* kIntroBannerSheet = "PELTRl3.DIB";
constexpr const char* kIntroBannerSheetTag = "PELTRL3.DIB";
constexpr const char* kIntroWelcome = "PELTRl2.DIB";

// Plays step program().introCounter in the main window. TRUE when it went through (ended
// normally with the main window active): the counter moves on. FALSE when the intro is
// over, was stopped, ran out of memory or lost the activation: the counter is set past the
// last step.
BOOL RunIntroStep();

// Draws step nStep (1 to 4, or INTRO_CLOSING_FRAME) through hdc, whose window origin is set
// to (x, y); any other number draws nothing. Deletes the palette kept for pictures from
// memory first in every case.
void DrawIntroStep(HWND hwnd, HDC hdc, int x, int y, int nStep);

} // namespace demo
