// How the windowing layer learns that a window's DC realized a foreground palette that
// changed the system palette: it then tells every top-level window (WM_PALETTECHANGED). The
// drawing layer knows DCs, not windows, so it only names the DC.
#pragma once

#include "platform/Win16Types.h"

namespace plt::gdi {

using PaletteRealizedHook = void (*)(HDC hdc);
// Replaces the hook (nullptr: none). Called after the realization, on the caller's thread.
void setPaletteRealizedHook(PaletteRealizedHook hook);

} // namespace plt::gdi
