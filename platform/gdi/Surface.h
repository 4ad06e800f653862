// A rectangle of pixels in one PixelFormat: the storage of a bitmap or a window's client
// area. Rows start on 16-byte boundaries; the padding bytes of a row are never read as
// pixels.
#pragma once

#include "platform/gdi/DrawnArea.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/PixelFormat.h"
#include "platform/kernel/LargeStore.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace plt::gdi {

void doNarrowCopies(); // blit/NarrowCopies.h

class Surface {
public:
    // Largest side and largest pixel store a surface may have; the platform's coordinates
    // are 16-bit, and a store beyond 1 GiB is refused as out of memory.
    static constexpr int kMaxSide = 32767;
    static constexpr std::size_t kMaxBytes = std::size_t(1) << 30;

    // nullptr when a side is outside 1..kMaxSide or the memory cannot be had. Pixels are 0.
    static std::unique_ptr<Surface> create(int width, int height, PixelFormat format);
    // Copies kept back from or into it are done before its pixels go.
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    PixelFormat format() const { return format_; }
    std::size_t stride() const { return stride_; }
    Rect bounds() const { return {0, 0, width_, height_}; }

    // Every access to the pixels goes through row(): copies kept back for this surface
    // (blit/NarrowCopies.h) are done first.
    std::uint8_t* row(int y)
    {
        if (inNarrowBatch_)
            doNarrowCopies();
        return pixels() + std::size_t(y) * stride_;
    }
    const std::uint8_t* row(int y) const
    {
        if (inNarrowBatch_)
            doNarrowCopies();
        return pixels() + std::size_t(y) * stride_;
    }
    void enterNarrowBatch() const { inNarrowBatch_ = true; }
    void leaveNarrowBatch() const { inNarrowBatch_ = false; }

    // The pixel value at (x, y), which must lie inside the surface.
    std::uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t value);

    void fill(std::uint32_t value);

    // A surface that a window system shows keeps the area drawn on it (DrawnArea.h): every
    // function that writes its pixels says where, through drawn(). Others keep nothing.
    void keepDrawnArea();
    // A reader that keeps a copy of the pixels up to date (the renderer's list of frames)
    // keeps an area of its own beside the window system's, with the limit it chooses: each
    // takes what was drawn since it last looked, the other's is left as it is. Null when
    // there is no memory for it.
    DrawnArea* keepReaderArea(std::size_t mostRects);
    void drawn(const Rect& r)
    {
        if (!drawnArea_ && !readerArea_)
            return;
        const Rect in = r.intersect(bounds());
        if (drawnArea_)
            drawnArea_->add(in);
        if (readerArea_)
            readerArea_->add(in);
    }
    // Null for a surface that keeps no drawn area.
    DrawnArea* drawnArea() const { return drawnArea_.get(); }
    DrawnArea* readerArea() const { return readerArea_.get(); }

private:
    Surface(int w, int h, PixelFormat f, std::size_t stride) : width_(w), height_(h), format_(f), stride_(stride) {}

    std::uint8_t* pixels() const { return reinterpret_cast<std::uint8_t*>(data_.get()); }

    int width_;
    int height_;
    PixelFormat format_;
    std::size_t stride_;
    kernel::LargeStore data_;
    std::unique_ptr<DrawnArea> drawnArea_;
    std::unique_ptr<DrawnArea> readerArea_;
    mutable bool inNarrowBatch_ = false;
};

} // namespace plt::gdi
