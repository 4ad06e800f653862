// All state of the drawing interface: the display and one handle table per object kind.
//
// There is one GdiState per process, made from the environment on first use. Tests start a
// fresh one of a chosen display kind with resetGdi(); every handle of the old one is then
// invalid.
#pragma once

#include "platform/core/HandleTable.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Display.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Palette.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/RegionObject.h"

#include <array>
#include <cstddef>

namespace plt::gdi {

class GdiState {
public:
    explicit GdiState(const DisplayConfig& config);

    Display display;
    HandleTable<DeviceContext, ObjectKind::DC> dcs;
    HandleTable<Bitmap, ObjectKind::Bitmap> bitmaps;
    HandleTable<Palette, ObjectKind::Palette> palettes;
    HandleTable<Brush, ObjectKind::Brush> brushes;
    HandleTable<Pen, ObjectKind::Pen> pens;
    HandleTable<Font, ObjectKind::Font> fonts;
    HandleTable<RegionObject, ObjectKind::Region> regions;

    // GetStockObject's objects by index (0 where the index names none), and the 1x1
    // monochrome bitmap that a new memory DC holds.
    std::array<std::uint16_t, 17> stock{};
    HBITMAP stockBitmap = 0;

    HPALETTE defaultPalette() const { return stock[15]; }

    // The common part of a drawing object, or nullptr when `handle` names none.
    GdiObject* object(std::uint16_t handle) const;
};

GdiState& gdiState();
void resetGdi(const DisplayConfig& config);

// Live objects of a kind, stock objects not counted: a test's way to see leaks.
std::size_t liveObjects(ObjectKind kind);

} // namespace plt::gdi
