// A device-dependent bitmap: a Surface, selectable into one memory DC at a time.
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Surface.h"

#include <memory>

namespace plt::gdi {

class Bitmap : public GdiObject {
public:
    explicit Bitmap(std::unique_ptr<Surface> surface) : surface_(std::move(surface)) {}

    Surface& surface() { return *surface_; }
    const Surface& surface() const { return *surface_; }

    // Bytes of one row of the packed form that GetBitmapBits reads (rows padded to 16 bits).
    int widthBytes() const
    {
        return ((surface_->width() * bitsPerPixel(surface_->format()) + 15) / 16) * 2;
    }

    HDC selectedInto = 0;

private:
    std::unique_ptr<Surface> surface_;
};

} // namespace plt::gdi
