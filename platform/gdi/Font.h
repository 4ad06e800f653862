// A logical font: what the program asked for. Which installed face and size serve it is
// decided when text is drawn or measured (text/).
#pragma once

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/GdiRecords.h"

namespace plt::gdi {

class Font : public GdiObject {
public:
    explicit Font(const LOGFONT& font) : logFont(font) {}

    LOGFONT logFont;
};

} // namespace plt::gdi
