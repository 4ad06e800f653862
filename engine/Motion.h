// The motion after a transition: the picture the transition revealed moves over the screen
// along the positions of a MOTIONINFO block (type 0: places, type 1: places and sizes) or
// along its Bezier path (type 3), each drawn step paced like an effect's step. Type 2 and
// any other type move nothing.
#pragma once

#include "platform/Win16Types.h"

namespace engine {

// What the driver hands to the motion.
struct MotionRequest {
    HDC hdcDest = 0;
    HDC hdcSrc = 0;             // holds the picture, or the start-size picture of a path
    HBITMAP hbmPicture = 0;     // the whole picture when hdcSrc holds a start-size one, else 0
    HBITMAP* phbmMask = nullptr; // the mask (may be made again for the whole picture)
    HBITMAP hbmBackground = 0;  // the screen under the target rectangle
    BOOL bTransparent = 0;
    COLORREF crTransparent = 0;
    int xDest = 0, yDest = 0, cxDest = 0, cyDest = 0; // where the picture is now
    int xSrc = 0, ySrc = 0;     // corner of the picture's source rectangle
    WORD wAbortKey = 0;
    HGLOBAL hMotion = 0;
};

// Runs the motion; returns the background bitmap the sprite holds at the end (a move to a
// new size replaces the bitmap it was given, deleting that one).
HBITMAP RunMotion(const MotionRequest& request);

} // namespace engine
