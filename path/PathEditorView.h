// What the path editor draws, and the mapping between its pixels and main-window units.
//
// Invariant: the path, the handles and the size rectangles are drawn with R2_NOT, so drawing
// them a second time takes them away again; a drag erases the old figure that way, changes
// the state and draws the new one. Every function leaves the DC's mapping, raster mode and
// selected objects as it found them, except SetEditorMapping, which sets the mapping.
#pragma once

#include "path/PathEditorState.h"
#include "platform/Win16Types.h"

namespace path {

// MM_ANISOTROPIC with the main window's area spanning editor pixels W - hx to hx across
// (and H - hy to hy down), centred, the zoom handle at its lower-right corner; e.h becomes
// the length of 4 pixels in main-window units (at least 1).
void SetEditorMapping(HDC hdc, PATHEDITINFO& e);
// An editor pixel in main-window units through the DC's mapping, held to the 16-bit range
// of the path's words.
POINT EditorToMain(HDC hdc, int x, int y);

// In main-window units, inverted: the squares on P0 (2h around it), Q1, Q2 and P3 (h), and
// the curve through them.
void DrawPath(HDC hdc, const PATHEDITINFO& e);
// In main-window units, inverted: the rectangle's frame and the four corner handles of side
// 2h outside its corners.
void DrawSizeRect(HDC hdc, const PATHEDITINFO& e, const RECT& r);
// In editor pixels, inverted: the frame of the main window's area and the zoom handle.
void DrawZoomFrame(HDC hdc, const PATHEDITINFO& e);
// The whole editor: zoom handle, the frame and snapshot of the main window, path and
// rectangles. Sets the mapping (wrap the call in SaveDC / RestoreDC).
void PaintEditor(HDC hdc, PATHEDITINFO& e);
// A handle drag to the mouse position (main-window units, mapping set): erases the figure,
// moves what e.drag holds to mouse - grab, and draws the figure again.
void DragHandle(HDC hdc, PATHEDITINFO& e, POINT mouse);

} // namespace path
