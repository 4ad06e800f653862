// A pen: what lines and outlines are drawn with. The drawing primitives interpret it.
#pragma once

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/GdiRecords.h"

namespace plt::gdi {

class Pen : public GdiObject {
public:
    explicit Pen(const LOGPEN& pen) : logPen(pen) {}

    LOGPEN logPen;
};

} // namespace plt::gdi
