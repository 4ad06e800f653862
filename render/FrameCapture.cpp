/*
 * Copies the opened part of a window's framebuffer into packed four-byte pixels, or compares it
 * with such a copy. Every other call relies on a successful open and on the DC still being in the
 * table, because each one looks the surface up again by handle. True-colour rows are copied or
 * compared directly, while palette rows first go through a colour table read afresh in each call.
 * Rectangles are cut to the opened size before any row is touched.
 */
#include "render/FrameCapture.h"

#include "platform/gdi/GdiState.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace render {

namespace {

using Colors = std::array<std::uint32_t, 256>;

// The colours a palette display's indexes show now, as 0x00RRGGBB.
void readColors(Colors& colors)
{
    const plt::gdi::SystemPalette& palette = plt::gdi::gdiState().display.systemPalette();
    for (int i = 0; i < 256; ++i)
        colors[std::size_t(i)] = palette.rgb(i);
}

// Pixels x0..x1 of a palette framebuffer's row as blue, green, red, 0 (0x00RRGGBB stored
// little-endian).
void readIndexes(const std::uint8_t* index, int x0, int x1, const Colors& colors, std::uint8_t* to)
{
    // `index` points at the start of the row and is indexed by x, but `to` already points at the
    // place for pixel x0.
    for (int x = x0; x < x1; ++x, to += 4)
        std::memcpy(to, &colors[index[x]], 4);
}

} // namespace

bool FrameCapture::open(HDC windowDc, int width, int height)
{
    const plt::gdi::DeviceContext* dc = plt::gdi::gdiState().dcs.get(windowDc);
    // A larger target is accepted and only its top-left part is read. On failure the members keep
    // their earlier values.
    if (!dc || dc->target().width() < width || dc->target().height() < height || width < 1 || height < 1)
        return false;
    windowDc_ = windowDc;
    width_ = width;
    height_ = height;
    return true;
}

plt::gdi::Surface& FrameCapture::screen() const { return plt::gdi::gdiState().dcs.get(windowDc_)->target(); }

void FrameCapture::capture(std::span<std::uint8_t> out) const
{
    const plt::gdi::Surface& s = screen();
    // One copy is right only when the rows follow each other without a gap: at width 640 the
    // stride must be 2560. A wider or padded surface goes row by row below.
    if (s.format() == plt::gdi::PixelFormat::Rgb32 && s.stride() == std::size_t(width_) * 4) {
        std::memcpy(out.data(), s.row(0), bytes());
        return;
    }
    const plt::gdi::Rect whole{0, 0, width_, height_};
    captureAreas(out, std::span(&whole, 1));
}

void FrameCapture::captureAreas(std::span<std::uint8_t> out, std::span<const plt::gdi::Rect> rects) const
{
    const plt::gdi::Surface& s = screen();
    const std::size_t rowBytes = std::size_t(width_) * 4;
    const bool trueColor = s.format() == plt::gdi::PixelFormat::Rgb32;
    // Filled only for a palette surface; the true-colour path never reads it.
    Colors colors;
    if (!trueColor)
        readColors(colors);
    for (const plt::gdi::Rect& drawn : rects) {
        const plt::gdi::Rect r = inFrame(drawn);
        if (r.empty())
            continue;
        const std::size_t at = std::size_t(r.left) * 4;
        for (int y = r.top; y < r.bottom; ++y) {
            // At width 640, a rectangle with left 10 starts its row 2 at byte 2 * 2560 + 40 =
            // 5160.
            std::uint8_t* to = out.data() + std::size_t(y) * rowBytes + at;
            if (trueColor)
                std::memcpy(to, s.row(y) + at, std::size_t(r.width()) * 4);
            else
                readIndexes(s.row(y), r.left, r.right, colors, to);
        }
    }
}

bool FrameCapture::sameAreas(std::span<const std::uint8_t> frame, std::span<const plt::gdi::Rect> rects) const
{
    const plt::gdi::Surface& s = screen();
    const std::size_t rowBytes = std::size_t(width_) * 4;
    const bool trueColor = s.format() == plt::gdi::PixelFormat::Rgb32;
    Colors colors;
    if (!trueColor)
        readColors(colors);
    constexpr int kChunk = 256; // pixels of a palette row turned into colours at a time
    std::uint8_t shown[kChunk * 4];
    for (const plt::gdi::Rect& drawn : rects) {
        const plt::gdi::Rect r = inFrame(drawn);
        if (r.empty())
            continue;
        for (int y = r.top; y < r.bottom; ++y) {
            const std::uint8_t* held = frame.data() + std::size_t(y) * rowBytes;
            if (trueColor) {
                const std::size_t at = std::size_t(r.left) * 4;
                // The fourth byte of each pixel is compared too, so a difference there alone
                // counts as a change.
                if (std::memcmp(s.row(y) + at, held + at, std::size_t(r.width()) * 4) != 0)
                    return false;
                continue;
            }
            // Columns 10 to 610 are checked as 10..266, 266..522 and 522..610, so `shown` never
            // overflows and a mismatch ends the work early.
            for (int x = r.left; x < r.right; x += kChunk) {
                const int end = std::min(x + kChunk, r.right);
                readIndexes(s.row(y), x, end, colors, shown);
                if (std::memcmp(shown, held + std::size_t(x) * 4, std::size_t(end - x) * 4) != 0)
                    return false;
            }
        }
    }
    // Also the answer when there are no rectangles or all lie outside the frame.
    return true;
}

plt::gdi::DrawnArea* FrameCapture::drawnArea(std::size_t mostRects) const
{
    return screen().keepReaderArea(mostRects);
}

std::uint64_t FrameCapture::colorsSerial() const
{
    if (screen().format() == plt::gdi::PixelFormat::Rgb32)
        return 0;
    return plt::gdi::gdiState().display.systemPalette().serial();
}

} // namespace render
