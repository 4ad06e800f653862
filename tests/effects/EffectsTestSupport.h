// Pieces the effect families' tests share.
#pragma once

#include "effects/EffectKit.h"

#include <sstream>
#include <string>

namespace effectstest {

// A rectangle relative to the target, half-open.
using Box = effects::Rect;

inline std::string describe(const Box& b)
{
    std::ostringstream s;
    s << "(" << b.x << ", " << b.y << ", " << b.cx << ", " << b.cy << ")";
    return s.str();
}

} // namespace effectstest
