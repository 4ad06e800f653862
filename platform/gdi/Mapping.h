// The mapping from a DC's logical coordinates to device pixels:
//   device = (logical - windowOrg) * viewportExt / windowExt + viewportOrg,
// rounded to the nearest integer (halves away from zero), per axis.
//
// Modes: MM_TEXT (1 logical unit = 1 pixel, y down), five fixed metric modes (y up, units of
// 0.1 mm, 0.01 mm, 0.01 inch, 0.001 inch, 1/1440 inch, derived from the display's size in
// pixels and millimetres), MM_ISOTROPIC (extents set by the caller, the viewport extent
// adjusted so that a unit is as long on both axes) and MM_ANISOTROPIC (extents as set).
#pragma once

#include "platform/Win16Types.h"

namespace plt::gdi {

constexpr int MM_TEXT_MODE = 1;
constexpr int MM_ISOTROPIC_MODE = 7;
constexpr int MM_ANISOTROPIC_MODE = 8;

struct Mapping {
    int mode = MM_TEXT_MODE;
    POINT windowOrg{};
    POINT viewportOrg{};
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};

    bool isIdentityScale() const { return mode == MM_TEXT_MODE; }

    int toDeviceX(int x) const;
    int toDeviceY(int y) const;
    int toLogicalX(int x) const;
    int toLogicalY(int y) const;
    // A length along an axis, with its sign: negative where the axis is flipped.
    int lengthToDeviceX(int length) const;
    int lengthToDeviceY(int length) const;

    // Sets the mode and, for the fixed modes, their extents from the display's size in
    // pixels and millimetres. False for an unknown mode.
    bool setMode(int newMode, SIZE deviceSizeMm, SIZE deviceSizePixels);
    // False (nothing changed) unless the mode takes extents set by the caller, or an extent
    // is 0.
    bool setWindowExt(int cx, int cy);
    bool setViewportExt(int cx, int cy);

private:
    void adjustIsotropic();
};

} // namespace plt::gdi
