#include "platform/gdi/Surface.h"

#include <cstring>
#include <new>

namespace plt::gdi {

std::unique_ptr<Surface> Surface::create(int width, int height, PixelFormat format)
{
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    std::size_t stride = (std::size_t(width) * bytesPerPixel(format) + 15) & ~std::size_t(15);
    std::size_t bytes = stride * std::size_t(height);
    if (bytes > kMaxBytes)
        return nullptr;
    kernel::LargeStore data = kernel::allocateLargeStore(bytes);
    if (!data)
        return nullptr;
    // The store is moved only into a Surface that exists; if that fails, `data` frees it.
    std::unique_ptr<Surface> surface(new (std::nothrow) Surface(width, height, format, stride));
    if (surface)
        surface->data_ = std::move(data);
    return surface;
}

Surface::~Surface()
{
    if (inNarrowBatch_)
        doNarrowCopies();
}

std::uint32_t Surface::pixel(int x, int y) const
{
    const std::uint8_t* r = row(y);
    if (format_ == PixelFormat::Rgb32) {
        std::uint32_t v;
        std::memcpy(&v, r + std::size_t(x) * 4, 4);
        return v;
    }
    return r[x];
}

void Surface::setPixel(int x, int y, std::uint32_t value)
{
    value &= pixelMask(format_);
    std::uint8_t* r = row(y);
    if (format_ == PixelFormat::Rgb32)
        std::memcpy(r + std::size_t(x) * 4, &value, 4);
    else
        r[x] = static_cast<std::uint8_t>(value);
}

void Surface::keepDrawnArea()
{
    if (!drawnArea_)
        drawnArea_.reset(new (std::nothrow) DrawnArea);
    drawn(bounds()); // what it holds now has not been shown
}

DrawnArea* Surface::keepReaderArea(std::size_t mostRects)
{
    if (readerArea_ && readerArea_->mostRects() == mostRects)
        return readerArea_.get();
    readerArea_.reset(new (std::nothrow) DrawnArea(mostRects));
    if (readerArea_)
        readerArea_->add(bounds()); // the reader has copied nothing yet
    return readerArea_.get();
}

void Surface::fill(std::uint32_t value)
{
    drawn(bounds());
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x)
            setPixel(x, y, value);
    }
}

} // namespace plt::gdi
