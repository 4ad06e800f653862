// Cursors and icons. The system's (IDC_*, IDI_*) are made once per state and never
// destroyed; a module's icons are copies of its IconImage resources.
#pragma once

#include "platform/user/Resources.h"

namespace plt::user {

enum class CursorShape { Arrow, IBeam, Wait, Cross, UpArrow, Size, SizeNWSE, SizeNESW, SizeWE, SizeNS, Icon };

struct Cursor {
    CursorShape shape = CursorShape::Arrow;
    bool system = false;
};

struct Icon {
    IconImage image;
    bool system = false;
};

} // namespace plt::user
