// A region as a drawing object: what a region handle names.
#pragma once

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/region/Region.h"

namespace plt::gdi {

class RegionObject : public GdiObject {
public:
    explicit RegionObject(Region r) : region(std::move(r)) {}

    Region region;
};

} // namespace plt::gdi
