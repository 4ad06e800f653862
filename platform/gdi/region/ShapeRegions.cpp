/*
 * Turns filled shapes into regions by running a scan converter with a collecting sink. Each
 * function creates its own RegionBuilder, lets the scan deliver bands from top to bottom within
 * kRasterWindow, then calls finish() once to get the region. The builder remembers a failure and
 * ignores later bands, so a shape comes out whole or as an error region.
 */
#include "platform/gdi/region/ShapeRegions.h"

#include <algorithm>
#include <new>
#include <vector>

namespace plt::gdi {

namespace {

// Collects bands as banded rectangles. A band that continues the previous one with the same
// spans extends it, so the list is already in the region's canonical form.
class RegionBuilder final : public SpanSink {
public:
    void band(int top, int bottom, std::span<const XSpan> spans) override
    {
        // band() returns nothing, so the scan cannot be told to stop; its remaining bands are
        // dropped here.
        if (failed_)
            return;
        // Tried before the size limit because extending adds no rectangles. Span 2-8 for rows 0-3
        // and again for rows 3-5 becomes the one rectangle (2, 0, 8, 5).
        if (continuesLastBand(top, spans)) {
            for (std::size_t i = lastBand_; i < rects_.size(); ++i)
                rects_[i].bottom = bottom;
            return;
        }
        if (rects_.size() + spans.size() > kMaxShapeRects) {
            failed_ = true;
            return;
        }
        try {
            lastBand_ = rects_.size();
            for (const XSpan& s : spans)
                rects_.push_back({s.left, top, s.right, bottom});
        } catch (const std::bad_alloc&) {
            // The scan functions are noexcept, so an exception leaving this method would end the
            // program. A band stored in part is never used, because finish() tests the flag.
            failed_ = true;
        }
    }

    Region finish(bool scanned) const noexcept
    {
        if (!scanned || failed_)
            return Region::error();
        return Region::fromRects(rects_);
    }

private:
    bool continuesLastBand(int top, std::span<const XSpan> spans) const
    {
        // Rectangles from lastBand_ onward form the last band and share one bottom, so testing the
        // final one covers them all.
        if (rects_.empty() || rects_.back().bottom != top || rects_.size() - lastBand_ != spans.size())
            return false;
        return std::equal(spans.begin(), spans.end(), rects_.begin() + static_cast<std::ptrdiff_t>(lastBand_),
            [](const XSpan& s, const Rect& r) { return s.left == r.left && s.right == r.right; });
    }

    std::vector<Rect> rects_;
    std::size_t lastBand_ = 0;
    bool failed_ = false;
};

} // namespace

Region ellipticRegion(const Rect& box) noexcept
{
    RegionBuilder builder;
    scanEllipse(box, kRasterWindow, builder);
    // This scan reports no status, so only the builder's own failures can give an error region.
    return builder.finish(true);
}

Region roundRectRegion(const Rect& box, int cornerWidth, int cornerHeight) noexcept
{
    RegionBuilder builder;
    scanRoundRect(box, cornerWidth, cornerHeight, kRasterWindow, builder);
    return builder.finish(true);
}

Region polygonRegion(std::span<const POINT> points, FillMode mode) noexcept
{
    RegionBuilder builder;
    const bool scanned = scanPolygon(points, mode, kRasterWindow, builder);
    return builder.finish(scanned);
}

Region polyPolygonRegion(std::span<const POINT> points, std::span<const int> counts, FillMode mode) noexcept
{
    RegionBuilder builder;
    const bool scanned = scanPolyPolygon(points, counts, mode, kRasterWindow, builder);
    return builder.finish(scanned);
}

} // namespace plt::gdi
