// The keys and mouse of a running show beyond Escape: F11 toggles full screen at once; Right,
// Space, PageDown, a left click and the wheel turned towards the user show the next slide at
// once, Left, PageUp and the wheel turned away the previous one; P (or Pause) pauses the show
// and resumes it. None cuts a transition short (its own key test, Escape and the system keys,
// is all that counts then, and it looks at no mouse message): the last slide key or mouse
// step given while a slide comes in is kept and acted on when it is in. Slide keys pressed
// while the intro or a tested slide comes in are dropped.
#pragma once

#include "platform/Win16Types.h"

namespace demo {

// The key that pauses and resumes the show ('P'; the Pause key does the same).
constexpr WPARAM VK_PAUSE_SHOW = 'P';

// Handles a WM_KEYDOWN of the main window; true when the key is one of these. `repeat`: the
// key was already down (an auto-repeat toggles no pause).
bool HandleShowKey(HWND hwnd, WPARAM key, bool repeat);
// Handles WM_LBUTTONDOWN, WM_LBUTTONDBLCLK (the second click of two quick ones is a click
// too) and WM_MOUSEWHEEL of the main window; true when the message is one of these. The wheel
// moves one slide per WHEEL_DELTA of turn in one direction.
bool HandleShowMouse(HWND hwnd, UINT message, WPARAM wParam);
// Called when a slide of the show is in: forgets the slide key kept meanwhile, and when the
// show goes on acts on it now. True when it did (the next slide is on its way).
bool ActOnSlideKeyPressedMeanwhile(HWND hwnd, bool showGoesOn);
// Leaves full screen (Escape does this after stopping the show); nothing when not full screen.
void LeaveFullScreen(HWND hwnd);

} // namespace demo
