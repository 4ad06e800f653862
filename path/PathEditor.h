// The path editor: a maximized window of its own that shows a scaled snapshot of the main
// window with a slide's path drawn over it, and lets the user drag the path's points, the
// start and end rectangles and the zoom handle.
#pragma once

#include "path/PathInfo.h"
#include "platform/Win16Types.h"

namespace path {

// Runs the editor modally on `pathInfo` (whose through points it edits). 1 when the user kept
// the changes (points and sizes written back), 0 when cancelled or when the editor's window
// class cannot be registered (nothing written).
int EditPath(HWND hwndMain, PATHINFO* pathInfo, HINSTANCE hInstance);

// The window procedure of the editor's class "PLTMOVEMENT".
LRESULT PathEditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace path
