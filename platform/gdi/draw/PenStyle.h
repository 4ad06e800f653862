// A DC's pen as the primitives draw it: nothing, a 1-pixel line (solid or styled) or a wide
// solid line, in device pixels.
//
// Styles apply to 1-pixel pens only; a wider pen of any style but PS_NULL draws solid. The
// style runs along the pixels of a figure, continuing from one segment to the next within
// one call, and starts afresh at every call. Dashes take the pen colour; the gaps take the
// background colour in OPAQUE mode and are left alone in TRANSPARENT mode.
#pragma once

#include "platform/Win16Types.h"

#include <array>
#include <cstdint>

namespace plt::gdi {

class DeviceContext;
class GdiState;

// Lengths in pixels of the alternating dashes and gaps of a style, a dash first.
struct DashPattern {
    std::array<std::uint8_t, 6> runs{};
    int count = 0;
    int period = 0;

    // Whether pixel `position` (counted along the figure from 0) falls on a dash.
    bool onDash(std::int64_t position) const
    {
        int p = int(position % period);
        for (int i = 0; i < count; ++i) {
            if (p < runs[std::size_t(i)])
                return i % 2 == 0;
            p -= runs[std::size_t(i)];
        }
        return true;
    }
};

// The pattern of PS_DASH, PS_DOT, PS_DASHDOT or PS_DASHDOTDOT; nullptr for any other style.
const DashPattern* dashPatternOf(UINT style);

// Widths beyond this many pixels draw as this many: no target is as large.
inline constexpr int kMaxPenWidth = 1 << 16;

struct RealizedPen {
    enum class Kind { Null, Thin, Wide };

    Kind kind = Kind::Thin;
    int width = 1;                      // device pixels, >= 1
    const DashPattern* dash = nullptr;  // thin pens only; nullptr draws solid
    bool insideFrame = false;           // PS_INSIDEFRAME: outlines of boxes stay inside them
    COLORREF color = 0;
    bool opaqueGaps = false;            // OPAQUE background mode: gaps take bkColor
    COLORREF gapColor = 0;
};

// The DC's pen; a pen handle that names none draws nothing.
RealizedPen realizePen(const GdiState& gdi, const DeviceContext& dc);

} // namespace plt::gdi
