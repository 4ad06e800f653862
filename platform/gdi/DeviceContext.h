// A device context: a drawing target (the screen, a window's client area or the bitmap
// selected into a memory DC) with the objects and attributes that drawing calls use.
//
// Invariants:
// - a memory DC always has a bitmap selected (the stock 1x1 monochrome bitmap at first), so
//   target() is never null for a live DC;
// - clipRects() lists disjoint device-space rectangles inside the target's bounds; every
//   drawing call is cut to them, and calls its kernel once per rectangle.
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/Mapping.h"
#include "platform/gdi/region/Region.h"
#include "platform/gdi/Surface.h"

#include <memory>
#include <utility>
#include <vector>

namespace plt::gdi {

// The part of a DC that SaveDC saves and RestoreDC puts back.
struct DcState {
    HBITMAP bitmap = 0;
    HBRUSH brush = 0;
    HPEN pen = 0;
    HFONT font = 0;
    HPALETTE palette = 0;
    bool paletteBackground = false;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = 2;       // OPAQUE
    int stretchMode = 1;  // BLACKONWHITE
    int rop2 = 13;        // R2_COPYPEN
    int polyFillMode = 1; // ALTERNATE
    int textAlign = 0;    // TA_LEFT | TA_TOP | TA_NOUPDATECP
    int charExtra = 0;    // logical units added after every character
    // SetTextJustification: breakExtra logical units spread over breakCount break
    // characters, and how many breaks the text calls have given their share since (the
    // error term: the k-th break gets the rounding that keeps the first k shares' sum exact).
    int breakExtra = 0;
    int breakCount = 0;
    int breaksJustified = 0;
    POINT brushOrg{};
    POINT currentPosition{};
    Mapping mapping;
    // The clip region in device coordinates; none means the whole target. Shared, never
    // changed in place: a change makes a new region, so saved states stay as they were.
    std::shared_ptr<const Region> clipRegion;
};

class DeviceContext {
public:
    enum class Kind { Memory, Display };

    // A DC drawing on a device surface (the screen or a window's client area).
    explicit DeviceContext(std::shared_ptr<Surface> device);
    // A memory DC; `bitmapSurface` is the surface of the bitmap selected at first.
    DeviceContext(HBITMAP bitmap, Surface& bitmapSurface);

    Kind kind() const { return kind_; }
    Surface& target() const { return *target_; }
    PixelFormat format() const { return target_->format(); }

    DcState& state() { return state_; }
    const DcState& state() const { return state_; }
    std::vector<DcState>& savedStates() { return saved_; }

    // A memory DC's new bitmap surface.
    void retarget(Surface& surface);

    const std::vector<Rect>& clipRects() const { return clipRects_; }

    // Replaces the clip region (nullptr: none) and recomputes clipRects().
    void setClipRegion(std::shared_ptr<const Region> region);
    // What drawing can reach: the clip region cut to the target, as a region.
    Region visibleRegion() const;

    // Logical to device coordinates, and back.
    int toDeviceX(int x) const { return state_.mapping.toDeviceX(x); }
    int toDeviceY(int y) const { return state_.mapping.toDeviceY(y); }
    int toLogicalX(int x) const { return state_.mapping.toLogicalX(x); }
    int toLogicalY(int y) const { return state_.mapping.toLogicalY(y); }

private:
    void updateClip();

    Kind kind_;
    std::shared_ptr<Surface> device_;
    Surface* target_ = nullptr;
    DcState state_;
    std::vector<DcState> saved_;
    std::vector<Rect> clipRects_;
};

} // namespace plt::gdi
