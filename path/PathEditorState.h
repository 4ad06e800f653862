// The path editor's state and its arithmetic: loading a slide's path into the editor,
// finding the handle under the mouse, moving a handle or the zoom handle, and writing the
// result back. No drawing and no window here, so every rule can be checked on its own.
//
// Units. Points, rectangles, grab and mouse are main-window client units; hx, hy and the
// zoom handle's hit test are editor-window pixels; h is 4 editor pixels in main-window units
// (set by the mapping, PathEditorView.h).
#pragma once

#include "path/PathInfo.h"
#include "platform/Win16Types.h"

namespace path {

// What the left button holds. The corners of each rectangle follow in the order they are
// hit-tested: lower-right, lower-left, upper-left, upper-right.
enum class DragItem {
    None,
    P0,
    Q1,
    Q2,
    P3,
    StartLowerRight,
    StartLowerLeft,
    StartUpperLeft,
    StartUpperRight,
    EndLowerRight,
    EndLowerLeft,
    EndUpperLeft,
    EndUpperRight,
    Zoom,
};

// Side of the zoom handle's square and of its distance from the window's edges.
constexpr int kZoomHandleSize = 8;

// The editor's state; one editor exists at a time.
struct PATHEDITINFO {
    HINSTANCE hInstance = 0;
    POINT P0{}, Q1{}, Q2{}, P3{}; // start, through points at t = 0.22 and 0.78, end
    POINT C1{}, C2{};             // control points of the curve through P0, Q1, Q2, P3
    RECT rcStart{}, rcEnd{};      // the picture at both ends, centred on P0 and P3
    int cxStart = 0, cyStart = 0, cxEnd = 0, cyEnd = 0;
    int hx = 0, hy = 0; // zoom handle: top-left of its square, editor pixels
    int h = 5;          // handle size
    DragItem drag = DragItem::None;
    POINT grab{};  // mouse minus the grabbed item's reference point at the button press
    POINT mouse{}; // last mouse position in main-window units
    HCURSOR hcurArrow = 0, hcurCross = 0, hcurOld = 0;
    bool bArrow = true;
    HBRUSH hbrNull = 0; // the stock null brush, for the rectangles' frames
    HDC hdcSnapshot = 0; // memory DC holding the main window's client area, or 0
    int W = 0, H = 0;         // editor client size
    int mainW = 0, mainH = 0; // main window client size
};

// Points, control points, both rectangles and the initial zoom handle (4/5 of the editor's
// client size W x H) from a path with through points.
void LoadPathState(PATHEDITINFO& e, const PATHINFO& pathInfo, int W, int H);
// The four points and both sizes into the path; the other fields are left as they are.
// Values are held to the 16-bit range of the path's words.
void StorePathState(const PATHEDITINFO& e, PATHINFO& pathInfo);
// C1 and C2 from P0, Q1, Q2, P3.
void RecomputeControlPoints(PATHEDITINFO& e);

// The first handle (corners of rcStart, corners of rcEnd, P0, Q1, Q2, P3) within the
// tolerance of `mouse`, recording e.grab for it; DragItem::None when there is none.
DragItem HitTestHandles(PATHEDITINFO& e, POINT mouse);
// The zoom handle lies under the editor pixel (mx, my).
bool ZoomHandleHit(const PATHEDITINFO& e, int mx, int my);

// Moves what e.drag holds (a point or a corner) to the target m = mouse - grab, keeping
// rectangles from turning inside out and the end points at their rectangles' centres.
void MoveHandle(PATHEDITINFO& e, POINT m);
// The zoom handle to (x, y), held between the window's middle plus 8 and 8 from its right
// and bottom edges.
void MoveZoomHandle(PATHEDITINFO& e, int x, int y);

} // namespace path
