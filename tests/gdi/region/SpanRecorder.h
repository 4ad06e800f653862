// A SpanSink that checks the sink contract of ScanConvert.h as bands arrive and keeps them,
// so a test can compare what a fill would paint with the shape's region.
#pragma once

#include "platform/gdi/region/Region.h"
#include "platform/gdi/region/ScanConvert.h"

#include <gtest/gtest.h>

#include <vector>

namespace plt::gdi::test {

class SpanRecorder final : public SpanSink {
public:
    void band(int top, int bottom, std::span<const XSpan> spans) override
    {
        EXPECT_LT(top, bottom) << "a band without rows";
        EXPECT_GE(top, nextTop_) << "bands out of order or overlapping";
        EXPECT_FALSE(spans.empty()) << "a band without pixels at row " << top;
        nextTop_ = bottom;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            EXPECT_LT(spans[i].left, spans[i].right) << "an empty span at row " << top;
            if (i > 0) {
                EXPECT_GT(spans[i].left, spans[i - 1].right) << "spans overlap or touch at row " << top;
            }
            rects_.push_back({spans[i].left, top, spans[i].right, bottom});
        }
    }

    Region region() const { return Region::fromRects(rects_); }

private:
    std::vector<Rect> rects_;
    int nextTop_ = -kCoordLimit;
};

} // namespace plt::gdi::test
