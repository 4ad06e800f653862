// The DIB block a photo becomes: 24 bits per pixel, bottom-up, no colour table, so the
// palettes, transparency and every effect treat it like any 24-bit bitmap file.
//
// A photo is put in at its own size, or fitted into a box (images/PictureFit.h), so the block
// has the box's size: contained, scaled (down or up) to the largest size that keeps its
// proportions inside the box, centred, and the rest of the box filled with the background
// colour; or covering, scaled to the smallest such size that fills the box, centred, and
// what overhangs cut off. The same background lies under transparent pixels.
#pragma once

#include "images/PictureFit.h"
#include "platform/Win16Types.h"
#include "platform/gdi/Gdi.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace images {

struct PhotoRequest {
    int cxFit = 0; // the box a fitted photo fills; 0 (either side): the photo's own size
    int cyFit = 0;
    COLORREF crBackground = RGB(255, 255, 255);
    PictureFit fit = PictureFit::Contain;
    bool sizeOnly = false; // only the photo's size is wanted: begin() stops the reader
};

// What begin() gives a reader when only the size was asked for; the reader returns it.
constexpr int kPhotoSizeOnly = -1;

// The largest pictures a photo reader accepts: a DIB side is a 16-bit coordinate, and the
// decoded source and the block stay within what a slide show can hold.
constexpr int kMaxPhotoSide = 32767;
constexpr std::uint64_t kMaxSourcePixels = std::uint64_t(1) << 28;
constexpr std::uint64_t kMaxDibBytes = std::uint64_t(1) << 30;

// Rows of 3-byte pixels (blue, green, red), the first row on top; `stride` may be negative.
struct PixelView {
    std::uint8_t* top = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
};

class PhotoTarget {
public:
    explicit PhotoTarget(const PhotoRequest& request) : request_(request) {}
    ~PhotoTarget();
    PhotoTarget(const PhotoTarget&) = delete;
    PhotoTarget& operator=(const PhotoTarget&) = delete;

    // Sizes the picture for a photo that shows width x height pixels (after its orientation)
    // and makes the block, filled with the background. 0, or IMGERR_NOMEMORY for a photo or
    // a block beyond the limits above, or when memory runs out; kPhotoSizeOnly after noting
    // the size when only that was asked for.
    int begin(int width, int height);
    int photoWidth() const { return photoWidth_; }
    int photoHeight() const { return photoHeight_; }
    // Where the readers put the picture at its shown size, once begin succeeded: inside the
    // block, or, for a covering photo, a buffer of its own that release() cuts to the box.
    const PixelView& picture() const { return picture_; }
    COLORREF background() const { return request_.crBackground; }
    // The finished block, given to the caller; 0 before begin succeeded.
    HGLOBAL release();

private:
    PhotoRequest request_;
    HGLOBAL block_ = 0;
    std::uint8_t* locked_ = nullptr;
    PixelView picture_;
    std::vector<std::uint8_t> overhanging_; // a covering photo before its cut; else empty
    int boxWidth_ = 0;
    int boxHeight_ = 0;
    int photoWidth_ = 0;
    int photoHeight_ = 0;
};

// Copies (same size) or resamples `src` into `dst`.
void ResizeInto(const PixelView& src, const PixelView& dst);
// Puts a row of 4-byte pixels (blue, green, red, straight alpha) over `background` into a
// row of 3-byte pixels.
void ComposeOver(const std::uint8_t* bgra, int width, COLORREF background, std::uint8_t* bgr);

} // namespace images
