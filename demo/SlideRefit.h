// The picture on the screen follows the client area's size: when the main window is resized,
// or goes full screen or back, the current slide is drawn again fitted to the new size, at
// once and without its transition (after a transition that is running has ended).
#pragma once

#include "platform/Win16Types.h"

namespace demo {

// The timer that brings the refit: the sizes of one drag come to one drawing, and a
// transition that runs is not drawn over.
constexpr UINT REFIT_TIMER = 5002;
// Handles a WM_SIZE of the main window.
void RefitSlideSoon(HWND hwnd);
// Handles a WM_TIMER of the main window; true when it was REFIT_TIMER.
bool HandleRefitTimer(HWND hwnd, WPARAM id);

} // namespace demo
