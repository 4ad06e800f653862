#include "render/FrameCapture.h"

#include "platform/gdi/Gdi.h"

#include <cstring>
#include <new>

namespace render {

FrameCapture::~FrameCapture()
{
    if (memoryDc_) {
        SelectObject(memoryDc_, oldBitmap_);
        DeleteDC(memoryDc_);
    }
    if (bitmap_)
        DeleteObject(bitmap_);
}

bool FrameCapture::open(HDC screenDc, int width, int height)
{
    width_ = width;
    height_ = height;
    bytes_ = std::size_t(width) * std::size_t(height) * 4;
    current_.reset(new (std::nothrow) std::uint8_t[bytes_]);
    previous_.reset(new (std::nothrow) std::uint8_t[bytes_]);
    if (!current_ || !previous_)
        return false;
    memoryDc_ = CreateCompatibleDC(screenDc);
    bitmap_ = memoryDc_ ? CreateCompatibleBitmap(screenDc, width, height) : 0;
    if (!bitmap_)
        return false;
    oldBitmap_ = SelectObject(memoryDc_, bitmap_);
    BITMAP bm{};
    ownFormat_ = GetObject(bitmap_, sizeof bm, &bm) == sizeof bm && bm.bmBitsPixel == 32;
    return true;
}

bool FrameCapture::capture(HDC screenDc)
{
    if (!BitBlt(memoryDc_, 0, 0, width_, height_, screenDc, 0, 0, SRCCOPY))
        return false;
    std::swap(current_, previous_);
    ++captures_;
    if (ownFormat_)
        return GetBitmapBits(bitmap_, LONG(bytes_), current_.get()) == LONG(bytes_);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_; // top-down: the first row in memory is the top one
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return GetDIBits(memoryDc_, bitmap_, 0, UINT(height_), current_.get(), &info, DIB_RGB_COLORS) == height_;
}

bool FrameCapture::sameAsPrevious() const
{
    return captures_ >= 2 && std::memcmp(current_.get(), previous_.get(), bytes_) == 0;
}

FrameImage FrameCapture::image(const std::uint8_t* pixels) const
{
    return FrameImage{width_, height_, {pixels, bytes_}};
}

} // namespace render
