// The logical coordinates and lengths of a drawing call taken to device space through the
// DC's mapping, clamped to the coordinate range (CoordinateLimit.h) before and after, and pen
// lengths held to kMaxPenWidth.
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/draw/PenStyle.h"
#include "platform/gdi/region/CoordinateLimit.h"

#include <algorithm>
#include <cstdlib>

namespace plt::gdi {

inline POINT toDevice(const DeviceContext& dc, int x, int y)
{
    return {clampCoord(dc.toDeviceX(clampCoord(x))), clampCoord(dc.toDeviceY(clampCoord(y)))};
}

// The device rectangle of a logical box, corners in order.
inline Rect deviceBox(const DeviceContext& dc, int left, int top, int right, int bottom)
{
    const POINT a = toDevice(dc, left, top);
    const POINT b = toDevice(dc, right, bottom);
    return normalizedRect(Rect{a.x, a.y, b.x, b.y});
}

// A logical length along x or y in device pixels, unsigned.
inline int deviceLengthX(const DeviceContext& dc, int length)
{
    return std::min(std::abs(dc.state().mapping.lengthToDeviceX(std::clamp(length, -kMaxPenWidth, kMaxPenWidth))),
        kMaxPenWidth);
}

inline int deviceLengthY(const DeviceContext& dc, int length)
{
    return std::min(std::abs(dc.state().mapping.lengthToDeviceY(std::clamp(length, -kMaxPenWidth, kMaxPenWidth))),
        kMaxPenWidth);
}

} // namespace plt::gdi
