// The palettes behind a slide's palette option: a combination of two palettes, and one fixed
// 256-colour palette that is the same for every picture. The caller owns what they return.
// Built into the engine's library, since a combination that lacks a palette falls back to a
// copy of the system palette (engine/CanvasHelpers.h).
#pragma once

#include "platform/Win16Types.h"

namespace images {

// The palette option of a slide.
constexpr int PALETTE_NEAR = 0;
constexpr int PALETTE_FILES = 1;
constexpr int PALETTE_UNIVERSAL = 2;

// The twenty static colours at 0-9 and 246-255 and 236 cube colours with PC_NOCOLLAPSE
// between them; 0 when memory or CreatePalette fails.
HPALETTE UniversalPalette();

// A new palette: the entries of hPalBase, then, only when hPalBase has fewer entries than
// hPalAdd, the first entries of hPalAdd, up to 256 in all; entries left over stay black.
// When either handle is 0, a copy of the system palette. 0 when memory or CreatePalette
// fails.
HPALETTE CombinePalettes(HPALETTE hPalAdd, HPALETTE hPalBase);

} // namespace images
