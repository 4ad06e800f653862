// The keys of a running show beyond Escape: F11 toggles full screen at once; Right or Space
// shows the next slide at once, Left the previous one. None cuts a transition short (its own
// key test, Escape and the system keys, is all that counts then): the last slide key pressed
// while a slide comes in is kept and acted on when it is in. Slide keys pressed while the
// intro or a tested slide comes in are dropped.
#pragma once

#include "platform/Win16Types.h"

namespace demo {

// Handles a WM_KEYDOWN of the main window; true when the key is one of these.
bool HandleShowKey(HWND hwnd, WPARAM key);
// Called when a slide of the show is in: forgets the slide key kept meanwhile, and when the
// show goes on acts on it now. True when it did (the next slide is on its way).
bool ActOnSlideKeyPressedMeanwhile(HWND hwnd, bool showGoesOn);
// Leaves full screen (Escape does this after stopping the show); nothing when not full screen.
void LeaveFullScreen(HWND hwnd);

} // namespace demo
