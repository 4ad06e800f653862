#include "images/PhotoTarget.h"

#include "images/AreaResampler.h"
#include "images/LoadError.h"
#include "platform/gdi/GdiRecords.h"
#include "platform/kernel/Kernel.h"

#include <cstring>

namespace images {

namespace {

std::size_t RowBytes(int width) { return (std::size_t(width) * 3 + 3) & ~std::size_t(3); }

} // namespace

PhotoTarget::~PhotoTarget()
{
    if (block_) {
        GlobalUnlock(block_);
        GlobalFree(block_);
    }
}

int PhotoTarget::begin(int width, int height)
{
    photoWidth_ = width;
    photoHeight_ = height;
    if (request_.sizeOnly)
        return kPhotoSizeOnly;
    if (width <= 0 || height <= 0 || std::uint64_t(width) * std::uint64_t(height) > kMaxSourcePixels)
        return IMGERR_NOMEMORY;
    int shownWidth = width, shownHeight = height, boxWidth = width, boxHeight = height;
    if (request_.cxFit > 0 && request_.cyFit > 0) {
        boxWidth = request_.cxFit;
        boxHeight = request_.cyFit;
        const FittedSize shown = FitInto(width, height, boxWidth, boxHeight, request_.fit);
        shownWidth = shown.width;
        shownHeight = shown.height;
    }
    const std::size_t stride = RowBytes(boxWidth);
    if (boxWidth > kMaxPhotoSide || boxHeight > kMaxPhotoSide || std::uint64_t(stride) * std::uint64_t(boxHeight) > kMaxDibBytes)
        return IMGERR_NOMEMORY;
    const bool overhangs = shownWidth > boxWidth || shownHeight > boxHeight;
    if (overhangs && std::uint64_t(shownWidth) * std::uint64_t(shownHeight) > kMaxSourcePixels)
        return IMGERR_NOMEMORY;
    boxWidth_ = boxWidth;
    boxHeight_ = boxHeight;

    const std::size_t bits = stride * std::size_t(boxHeight);
    block_ = GlobalAlloc(GMEM_MOVEABLE, DWORD(sizeof(BITMAPINFOHEADER) + bits));
    locked_ = block_ ? static_cast<std::uint8_t*>(GlobalLock(block_)) : nullptr;
    if (!locked_)
        return IMGERR_NOMEMORY;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = boxWidth;
    header.biHeight = boxHeight;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = DWORD(bits);
    std::memcpy(locked_, &header, sizeof header);

    std::uint8_t* rows = locked_ + sizeof header;
    const std::uint8_t fill[3] = {GetBValue(request_.crBackground), GetGValue(request_.crBackground), GetRValue(request_.crBackground)};
    for (int x = 0; x < boxWidth; ++x)
        std::memcpy(rows + 3 * x, fill, 3);
    std::memset(rows + 3 * std::size_t(boxWidth), 0, stride - 3 * std::size_t(boxWidth));
    for (int y = 1; y < boxHeight; ++y)
        std::memcpy(rows + stride * std::size_t(y), rows, stride);

    picture_.width = shownWidth;
    picture_.height = shownHeight;
    if (overhangs) {
        overhanging_.assign(std::size_t(shownWidth) * std::size_t(shownHeight) * 3, 0);
        picture_.stride = std::ptrdiff_t(shownWidth) * 3;
        picture_.top = overhanging_.data();
        return 0;
    }
    // Bottom-up: the picture's top row is the block's row boxHeight - 1 - top offset.
    const int left = (boxWidth - shownWidth) / 2;
    const int top = (boxHeight - shownHeight) / 2;
    picture_.stride = -std::ptrdiff_t(stride);
    picture_.top = rows + stride * std::size_t(boxHeight - 1 - top) + 3 * std::size_t(left);
    return 0;
}

HGLOBAL PhotoTarget::release()
{
    if (!block_)
        return 0;
    if (!overhanging_.empty()) {
        // The middle of the covering picture, bottom-up into the block.
        const std::size_t stride = RowBytes(boxWidth_);
        const int left = (picture_.width - boxWidth_) / 2;
        const int top = (picture_.height - boxHeight_) / 2;
        std::uint8_t* rows = locked_ + sizeof(BITMAPINFOHEADER);
        for (int y = 0; y < boxHeight_; ++y)
            std::memcpy(rows + stride * std::size_t(boxHeight_ - 1 - y),
                picture_.top + picture_.stride * (top + y) + 3 * std::ptrdiff_t(left), std::size_t(boxWidth_) * 3);
        overhanging_ = {};
    }
    GlobalUnlock(block_);
    const HGLOBAL block = block_;
    block_ = 0;
    locked_ = nullptr;
    return block;
}

void ResizeInto(const PixelView& src, const PixelView& dst)
{
    if (src.width == dst.width && src.height == dst.height) {
        for (int y = 0; y < src.height; ++y)
            std::memcpy(dst.top + y * dst.stride, src.top + y * src.stride, std::size_t(src.width) * 3);
        return;
    }
    AreaResampler resampler(src.width, src.height, dst.width, dst.height, dst.top, dst.stride);
    for (int y = 0; y < src.height; ++y)
        resampler.pushRow(src.top + y * src.stride);
}

void ComposeOver(const std::uint8_t* bgra, int width, COLORREF background, std::uint8_t* bgr)
{
    const unsigned under[3] = {GetBValue(background), GetGValue(background), GetRValue(background)};
    for (int x = 0; x < width; ++x, bgra += 4, bgr += 3) {
        const unsigned a = bgra[3];
        for (int c = 0; c < 3; ++c)
            bgr[c] = std::uint8_t((bgra[c] * a + under[c] * (255 - a) + 127) / 255);
    }
}

} // namespace images
