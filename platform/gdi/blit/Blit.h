// The blit engine in device coordinates. Every call cuts its destination to the DC's clip
// rectangles (and, for a source, to the source surface) once, then runs row kernels over
// each piece; no kernel tests clipping per pixel.
#pragma once

#include "platform/gdi/Geometry.h"

#include <cstdint>

namespace plt::gdi {

class DeviceContext;
class GdiState;

// Destination rectangle `dst` (normalized, device units) from the source point (xs, ys) of
// `src`, which may be null when the operation reads no source. False when the operation
// needs a source and has none, or memory for a row is missing.
bool bitBltDevice(const GdiState& gdi, DeviceContext& dst, const Rect& rect, const DeviceContext* src,
    int xs, int ys, std::uint8_t rop);

// Whether `rop` from `src` onto `dst` is a plain copy of the source's pixel values: no
// conversion, pattern or row operation to prepare.
bool isPlainCopy(const DeviceContext& dst, const DeviceContext& src, std::uint8_t rop);

// A span of a scaled blit: `origin` and a nonzero `extent`; a negative extent runs from the
// origin towards smaller coordinates (origin, origin - 1, ...). A destination span and a
// source span of opposite signs mirror the picture.
struct Span {
    int origin = 0;
    int extent = 0;
};

bool stretchBltDevice(const GdiState& gdi, DeviceContext& dst, Span dx, Span dy, const DeviceContext& src,
    Span sx, Span sy, std::uint8_t rop, int stretchMode);

} // namespace plt::gdi
