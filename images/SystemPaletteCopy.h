// The palette questions that the picture readers and the transition engine both ask of a DC:
// a copy of the system palette, whether the device has a palette, whether it has one plane,
// and which palette a DC holds.
#pragma once

#include "platform/Win16Types.h"

namespace images {

// A 256-entry palette (version 0x300) holding the system palette of hdc's device; 0 when
// the 1032-byte buffer cannot be had. The caller deletes it.
HPALETTE SystemPaletteCopy(HDC hdc);
// Nonzero when the device has a hardware palette (RC_PALETTE of RASTERCAPS).
BOOL IsPaletteDevice(HDC hdc);
// Nonzero when the device's PLANES value is 1.
BOOL IsSinglePlane(HDC hdc);
// The palette selected in hdc, found by selecting the default palette and putting it back.
HPALETTE CurrentPalette(HDC hdc);

} // namespace images
