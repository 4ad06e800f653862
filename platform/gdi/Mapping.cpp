#include "platform/gdi/Mapping.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace plt::gdi {

namespace {

// Results are held to ±2^29, so that origins and lengths set to any int cannot overflow
// the sums that callers make of them.
constexpr std::int64_t kLimit = std::int64_t(1) << 29;

int held(std::int64_t v) { return int(std::clamp(v, -kLimit, kLimit)); }

// a * b / c rounded to nearest, halves away from zero; 0 when c is 0.
std::int64_t mulDiv64(std::int64_t a, std::int64_t b, std::int64_t c)
{
    if (c == 0)
        return 0;
    std::int64_t n = a * b;
    bool negative = (n < 0) != (c < 0);
    std::int64_t q = (std::llabs(n) + std::llabs(c) / 2) / std::llabs(c);
    return negative ? -q : q;
}

int mulDiv(std::int64_t a, std::int64_t b, std::int64_t c) { return held(mulDiv64(a, b, c)); }

} // namespace

int Mapping::toDeviceX(int x) const
{
    if (mode == MM_TEXT_MODE)
        return held(std::int64_t(x) - windowOrg.x + viewportOrg.x);
    return held(mulDiv64(std::int64_t(x) - windowOrg.x, viewportExt.cx, windowExt.cx) + viewportOrg.x);
}

int Mapping::toDeviceY(int y) const
{
    if (mode == MM_TEXT_MODE)
        return held(std::int64_t(y) - windowOrg.y + viewportOrg.y);
    return held(mulDiv64(std::int64_t(y) - windowOrg.y, viewportExt.cy, windowExt.cy) + viewportOrg.y);
}

int Mapping::toLogicalX(int x) const
{
    if (mode == MM_TEXT_MODE)
        return held(std::int64_t(x) - viewportOrg.x + windowOrg.x);
    return held(mulDiv64(std::int64_t(x) - viewportOrg.x, windowExt.cx, viewportExt.cx) + windowOrg.x);
}

int Mapping::toLogicalY(int y) const
{
    if (mode == MM_TEXT_MODE)
        return held(std::int64_t(y) - viewportOrg.y + windowOrg.y);
    return held(mulDiv64(std::int64_t(y) - viewportOrg.y, windowExt.cy, viewportExt.cy) + windowOrg.y);
}

int Mapping::lengthToDeviceX(int length) const
{
    return mode == MM_TEXT_MODE ? length : mulDiv(length, viewportExt.cx, windowExt.cx);
}

int Mapping::lengthToDeviceY(int length) const
{
    return mode == MM_TEXT_MODE ? length : mulDiv(length, viewportExt.cy, windowExt.cy);
}

bool Mapping::setMode(int newMode, SIZE mm, SIZE px)
{
    // Logical units per millimetre, as a fraction, for the fixed modes 2..6.
    struct Unit {
        int perMmNum;
        int perMmDen;
    };
    static constexpr Unit kUnits[] = {
        {10, 1},       // MM_LOMETRIC: 0.1 mm
        {100, 1},      // MM_HIMETRIC: 0.01 mm
        {100, 254},    // MM_LOENGLISH: 0.01 inch
        {1000, 254},   // MM_HIENGLISH: 0.001 inch
        {1440, 254},   // MM_TWIPS: 1/1440 inch
    };
    if (newMode < MM_TEXT_MODE || newMode > MM_ANISOTROPIC_MODE)
        return false;
    const int old = mode;
    mode = newMode;
    if (newMode == MM_TEXT_MODE) {
        windowExt = {1, 1};
        viewportExt = {1, 1};
    } else if (newMode < MM_ISOTROPIC_MODE) {
        const Unit u = kUnits[newMode - 2];
        windowExt = {mulDiv(mm.cx, u.perMmNum, u.perMmDen), mulDiv(mm.cy, u.perMmNum, u.perMmDen)};
        viewportExt = {px.cx, -px.cy};
    } else if (old != MM_ISOTROPIC_MODE && old != MM_ANISOTROPIC_MODE) {
        // Entering a scalable mode keeps the current scale until the caller sets extents.
        if (old == MM_TEXT_MODE) {
            windowExt = {1, 1};
            viewportExt = {1, 1};
        }
        if (newMode == MM_ISOTROPIC_MODE)
            adjustIsotropic();
    }
    return true;
}

bool Mapping::setWindowExt(int cx, int cy)
{
    if ((mode != MM_ISOTROPIC_MODE && mode != MM_ANISOTROPIC_MODE) || cx == 0 || cy == 0)
        return false;
    windowExt = {cx, cy};
    if (mode == MM_ISOTROPIC_MODE)
        adjustIsotropic();
    return true;
}

bool Mapping::setViewportExt(int cx, int cy)
{
    if ((mode != MM_ISOTROPIC_MODE && mode != MM_ANISOTROPIC_MODE) || cx == 0 || cy == 0)
        return false;
    viewportExt = {cx, cy};
    if (mode == MM_ISOTROPIC_MODE)
        adjustIsotropic();
    return true;
}

void Mapping::adjustIsotropic()
{
    // Keep the smaller of the two scales on both axes, signs as given.
    const std::int64_t vx = std::llabs(viewportExt.cx), vy = std::llabs(viewportExt.cy);
    const std::int64_t wx = std::llabs(windowExt.cx), wy = std::llabs(windowExt.cy);
    if (vx * wy > vy * wx) {
        int cx = int(mulDiv(wx, vy, wy));
        viewportExt.cx = viewportExt.cx < 0 ? -cx : cx;
    } else if (vx * wy < vy * wx) {
        int cy = int(mulDiv(wy, vx, wx));
        viewportExt.cy = viewportExt.cy < 0 ? -cy : cy;
    }
}

} // namespace plt::gdi
