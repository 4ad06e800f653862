// A per-pixel model over a small window: how many times each pixel is covered. It is the
// reference that region algebra and scan conversion are checked against, and the counts show
// overlaps that a plain set would hide.
#pragma once

#include "platform/gdi/region/Region.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace plt::gdi::test {

class PixelGrid {
public:
    explicit PixelGrid(const Rect& window)
        : window_(window), counts_(static_cast<std::size_t>(window.width() * window.height()), 0)
    {
    }

    template <class Inside>
    static PixelGrid where(const Rect& window, Inside inside)
    {
        PixelGrid g(window);
        for (int y = window.top; y < window.bottom; ++y)
            for (int x = window.left; x < window.right; ++x)
                g.at(x, y) = inside(x, y) ? 1 : 0;
        return g;
    }

    static PixelGrid of(const Region& region, const Rect& window)
    {
        PixelGrid g(window);
        g.add(region);
        return g;
    }

    const Rect& window() const { return window_; }
    int& at(int x, int y) { return counts_[index(x, y)]; }
    int at(int x, int y) const { return counts_[index(x, y)]; }
    bool has(int x, int y) const { return window_.contains(x, y) && at(x, y) > 0; }

    // Counts every pixel of the region's rectangles; pixels outside the window go to outside().
    void add(const Region& region)
    {
        for (const Region::Box& b : region.rects()) {
            for (int y = b.y1; y < b.y2; ++y)
                for (int x = b.x1; x < b.x2; ++x) {
                    if (window_.contains(x, y))
                        ++at(x, y);
                    else
                        ++outside_;
                }
        }
    }

    long outside() const { return outside_; }
    int maxCount() const { return *std::max_element(counts_.begin(), counts_.end()); }

    // The bounding box of the covered pixels; (0, 0, 0, 0) when none is.
    Rect bounds() const
    {
        Rect b{window_.right, window_.bottom, window_.left, window_.top};
        for (int y = window_.top; y < window_.bottom; ++y)
            for (int x = window_.left; x < window_.right; ++x)
                if (at(x, y) > 0)
                    b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1), std::max(b.bottom, y + 1)};
        return b.empty() ? Rect{} : b;
    }

    long covered() const
    {
        return static_cast<long>(std::count_if(counts_.begin(), counts_.end(), [](int c) { return c > 0; }));
    }

    // The region of the covered pixels, made one run at a time.
    Region toRegion() const
    {
        std::vector<Rect> runs;
        for (int y = window_.top; y < window_.bottom; ++y)
            for (int x = window_.left; x < window_.right;) {
                if (at(x, y) == 0) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < window_.right && at(end, y) > 0)
                    ++end;
                runs.push_back({x, y, end, y + 1});
                x = end;
            }
        return Region::fromRects(runs);
    }

    bool operator==(const PixelGrid& o) const { return window_ == o.window_ && counts_ == o.counts_; }

    // Rows of '.', '#' and digits (for counts above 1), for failure messages.
    std::string picture() const
    {
        std::string s;
        for (int y = window_.top; y < window_.bottom; ++y) {
            s += '\n';
            for (int x = window_.left; x < window_.right; ++x) {
                int c = at(x, y);
                s += c == 0 ? '.' : c == 1 ? '#' : static_cast<char>('0' + std::min(c, 9));
            }
        }
        return s;
    }

private:
    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>((y - window_.top) * window_.width() + (x - window_.left));
    }

    Rect window_;
    std::vector<int> counts_;
    long outside_ = 0;
};

inline std::ostream& operator<<(std::ostream& os, const PixelGrid& g) { return os << g.picture(); }

} // namespace plt::gdi::test
