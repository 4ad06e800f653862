// Selecting objects into DCs: the one place that keeps each object's selection count (and
// a bitmap's owning DC) in step with what the DCs hold.
#pragma once

#include "platform/Win16Types.h"

namespace plt::gdi {

class DeviceContext;
class GdiState;
struct DcState;

// The default objects of a new DC: white brush, black pen, system font, default palette.
void initDcObjects(GdiState& g, DeviceContext& dc);
// Deselects everything a DC holds, before it is deleted.
void releaseDcObjects(GdiState& g, DeviceContext& dc);

// Each returns the object that was selected, or 0 (and changes nothing) when `h` is not an
// object of the kind or cannot be selected into this DC.
HBITMAP selectBitmap(GdiState& g, HDC hdc, DeviceContext& dc, HBITMAP h);
HBRUSH selectBrush(GdiState& g, DeviceContext& dc, HBRUSH h);
HPEN selectPen(GdiState& g, DeviceContext& dc, HPEN h);
HFONT selectFont(GdiState& g, DeviceContext& dc, HFONT h);
HPALETTE selectPalette(GdiState& g, DeviceContext& dc, HPALETTE h, bool background);

// Puts back a saved state; saved objects that are gone or taken elsewhere stay unselected.
void restoreDcState(GdiState& g, HDC hdc, DeviceContext& dc, const DcState& saved);

} // namespace plt::gdi
