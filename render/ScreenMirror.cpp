/*
 * Gathers the rectangles drawn since the last look, then copies them from the screen or compares
 * them with the copy. Both routes begin with collect(), and both empty the pending list once copy
 * and screen agree.
 */
#include "render/ScreenMirror.h"

#include "platform/gdi/DrawnArea.h"

namespace render {

bool ScreenMirror::open()
{
    store_ = plt::kernel::allocateLargeStore(capture_.bytes());
    whole_ = {0, 0, capture_.width(), capture_.height()};
    pending_.reserve(plt::gdi::DrawnArea::kReaderRects * 2);
    taken_.reserve(plt::gdi::DrawnArea::kReaderRects);
    return bool(store_);
}

std::span<std::uint8_t> ScreenMirror::pixels() const
{
    return {reinterpret_cast<std::uint8_t*>(store_.get()), capture_.bytes()};
}

void ScreenMirror::collect()
{
    plt::gdi::DrawnArea* area = capture_.drawnArea(plt::gdi::DrawnArea::kReaderRects);
    if (!area) {
        pendingWhole_ = true;
    } else if (!area->empty()) {
        area->take(taken_);
        pending_.insert(pending_.end(), taken_.begin(), taken_.end());
    }
    const std::uint64_t serial = capture_.colorsSerial();
    // A palette change can alter pixels that nobody drew, so no rectangle would report it.
    if (serial != colorsSerial_) {
        colorsSerial_ = serial;
        pendingWhole_ = true;
    }
}

std::span<const plt::gdi::Rect> ScreenMirror::pending() const
{
    // The flag outranks the list, which may still hold rectangles from earlier looks.
    if (pendingWhole_)
        return {&whole_, 1};
    return pending_;
}

void ScreenMirror::update()
{
    collect();
    capture_.captureAreas(pixels(), pending());
    pending_.clear();
    pendingWhole_ = false;
    copied_ = true;
}

bool ScreenMirror::same()
{
    collect();
    // On a difference the pending rectangles stay, so the next update() still copies them.
    if (!copied_ || !capture_.sameAreas(pixels(), pending()))
        return false;
    // What was drawn left the screen as the copy holds it: nothing is left to copy.
    pending_.clear();
    pendingWhole_ = false;
    return true;
}

} // namespace render
