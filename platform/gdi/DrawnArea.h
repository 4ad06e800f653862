// The part of a window's framebuffer drawn since the window system last showed it: a short
// list of rectangles, so that showing a wipe's band, a few cells or a few scattered pixels
// copies those, not the frame.
//
// Invariants: the rectangles are non-empty and cover every pixel drawn since the last take
// (they may overlap, and may cover more); there are at most mostRects() of them. Past that
// many the list becomes its bounding box. The limit is its owner's: a reader that copies the
// rectangles itself takes many (kReaderRects), since a copy costs the pixels it covers and a
// bounding box can cost the frame. The window system's limit is low (kWindowRects) because
// it shows each rectangle on its own (Qt's X11 backing store puts and flushes them one by one, and
// merges them at a cost that grows with the square of their number): measured on a pixel
// fade under Xvfb, 8 rectangles a frame took the program to 30 % of a core and the X server
// to 10 % (a whole frame: 41 % and 30 %), while 32 took the program to a full core.
#pragma once

#include "platform/gdi/Geometry.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace plt::gdi {

class DrawnArea {
public:
    static constexpr std::size_t kWindowRects = 8;
    static constexpr std::size_t kReaderRects = 256;

    explicit DrawnArea(std::size_t mostRects = kWindowRects) : mostRects_(std::max<std::size_t>(mostRects, 1))
    {
        rects_.reserve(mostRects_);
    }

    std::size_t mostRects() const { return mostRects_; }

    void add(const Rect& r)
    {
        if (r.empty())
            return;
        if (!rects_.empty() && extendsLast(r))
            return;
        if (rects_.size() == mostRects_) {
            collapse(r);
            return;
        }
        rects_.push_back(r);
    }

    bool empty() const { return rects_.empty(); }

    // Moves the rectangles into `out` (whose contents go) and starts again; both vectors
    // keep their storage.
    void take(std::vector<Rect>& out)
    {
        out.clear();
        out.swap(rects_);
        if (rects_.capacity() < mostRects_)
            rects_.reserve(mostRects_);
    }

private:
    // The last rectangle takes r in when it holds it, or when the two make one rectangle:
    // a fill or a copy drawn row by row, a wipe's band after band.
    bool extendsLast(const Rect& r)
    {
        Rect& last = rects_.back();
        if (r.left >= last.left && r.right <= last.right && r.top >= last.top && r.bottom <= last.bottom)
            return true;
        if (r.left == last.left && r.right == last.right && r.top <= last.bottom && r.bottom >= last.top) {
            last.top = std::min(last.top, r.top);
            last.bottom = std::max(last.bottom, r.bottom);
            return true;
        }
        if (r.top == last.top && r.bottom == last.bottom && r.left <= last.right && r.right >= last.left) {
            last.left = std::min(last.left, r.left);
            last.right = std::max(last.right, r.right);
            return true;
        }
        return false;
    }

    void collapse(const Rect& r)
    {
        Rect box = r;
        for (const Rect& q : rects_)
            box = {std::min(box.left, q.left), std::min(box.top, q.top), std::max(box.right, q.right),
                std::max(box.bottom, q.bottom)};
        rects_.clear();
        rects_.push_back(box);
    }

    std::size_t mostRects_;
    std::vector<Rect> rects_;
};

} // namespace plt::gdi
