#include "platform/gdi/draw/PenStyle.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"

#include <algorithm>
#include <cstdlib>

namespace plt::gdi {

namespace {

constexpr DashPattern makePattern(std::initializer_list<std::uint8_t> runs)
{
    DashPattern p;
    for (std::uint8_t r : runs) {
        p.runs[std::size_t(p.count++)] = r;
        p.period += r;
    }
    return p;
}

constexpr DashPattern kDash = makePattern({18, 6});
constexpr DashPattern kDot = makePattern({3, 3});
constexpr DashPattern kDashDot = makePattern({9, 6, 3, 6});
constexpr DashPattern kDashDotDot = makePattern({9, 3, 3, 3, 3, 3});

} // namespace

const DashPattern* dashPatternOf(UINT style)
{
    switch (style) {
    case PS_DASH: return &kDash;
    case PS_DOT: return &kDot;
    case PS_DASHDOT: return &kDashDot;
    case PS_DASHDOTDOT: return &kDashDotDot;
    default: return nullptr;
    }
}

RealizedPen realizePen(const GdiState& gdi, const DeviceContext& dc)
{
    RealizedPen pen;
    const Pen* object = gdi.pens.get(dc.state().pen);
    if (!object || object->logPen.lopnStyle == PS_NULL) {
        pen.kind = RealizedPen::Kind::Null;
        return pen;
    }
    const LOGPEN& lp = object->logPen;
    const int logical = std::clamp(lp.lopnWidth.x, 0, kMaxPenWidth);
    pen.width = std::clamp(std::abs(dc.state().mapping.lengthToDeviceX(logical)), 1, kMaxPenWidth);
    pen.kind = pen.width > 1 ? RealizedPen::Kind::Wide : RealizedPen::Kind::Thin;
    pen.color = lp.lopnColor;
    pen.insideFrame = lp.lopnStyle == PS_INSIDEFRAME;
    if (pen.kind == RealizedPen::Kind::Thin)
        pen.dash = dashPatternOf(lp.lopnStyle);
    pen.opaqueGaps = dc.state().bkMode == OPAQUE;
    pen.gapColor = dc.state().bkColor;
    return pen;
}

} // namespace plt::gdi
