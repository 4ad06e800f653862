// The main window's answer to WM_OPTIONSLOOP: the options dialog, and what its result asks
// for before the dialog comes back.
#pragma once

#include "platform/Win16Types.h"

namespace demo {

// Runs the options dialog. "&Test" shows the current slide once (run state 2004, no slide
// timer) and "Define Path" runs the path editor on the current slide's path (run state
// 2005); after either, WM_OPTIONSLOOP is posted so that the dialog opens again. "&Done" or
// closing the dialog ends the loop.
void RunOptionsLoop(HWND hwnd);

} // namespace demo
