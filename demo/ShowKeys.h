// The keys of a running show beyond Escape: F11 toggles full screen; Right or Space shows the
// next slide at once, Left the previous one. While a transition runs the slide keys do
// nothing (the transition's own key test, Escape and the system keys, is all that counts
// then), and F11 waits for the transition to end: the window is not resized under it.
#pragma once

#include "platform/Win16Types.h"

namespace demo {

// Handles a WM_KEYDOWN of the main window; true when the key is one of these.
bool HandleShowKey(HWND hwnd, WPARAM key);
// The timer that looks, while F11 waits, whether the transition has ended.
constexpr UINT FULLSCREEN_TIMER = 5001;
// Handles a WM_TIMER of the main window; true when it was FULLSCREEN_TIMER.
bool HandleShowTimer(HWND hwnd, WPARAM id);
// Leaves full screen (Escape does this after stopping the show); nothing when not full screen.
void LeaveFullScreen(HWND hwnd);

} // namespace demo
