// BlendBlt: every pixel against the blend computed here with a division, at every step of
// every step count, at widths that end the wide kernel's rounds anywhere, cut to clip
// rectangles, with origins, with a source on the target's own surface; and what it refuses.
#include "GdiTestSupport.h"

#include "platform/gdi/blit/Blend.h"

#include <vector>

using namespace gditest;
using plt::gdi::Surface;

namespace {

// Channel by channel (from x (n - k) + to x k) / n, truncated.
std::uint32_t referenceBlend(std::uint32_t from, std::uint32_t to, int k, int n)
{
    std::uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        const std::uint32_t a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
        out |= ((a * std::uint32_t(n - k) + b * std::uint32_t(k)) / std::uint32_t(n)) << shift;
    }
    return out;
}

void fillColours(Surface& s, std::mt19937& rng)
{
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            s.setPixel(x, y, rng() & 0x00FFFFFFu);
}

class BlendTest : public ::testing::Test {
protected:
    void SetUp() override { plt::gdi::resetGdi(displayOf(DisplayKind::TrueColor)); }
    void TearDown() override { expectNoLiveObjects(); }
};

// The row kernel at every step of every step count, over channel pairs that reach every sum
// from 0 to 255 x n (a channel against its complement) and random pairs, in rows of 259
// pixels (rounds of eight and a tail of three).
TEST_F(BlendTest, EveryStepOfEveryStepCountIsTheTruncatedBlend)
{
    constexpr int kRow = 259;
    std::mt19937 rng(5);
    std::vector<std::uint32_t> from(kRow), to(kRow), out(kRow);
    for (int i = 0; i < kRow; ++i) {
        const std::uint32_t v = std::uint32_t(i % 256);
        from[std::size_t(i)] = i < 256 ? (v << 16) | (v << 8) | v : rng() & 0xFFFFFFu;
        to[std::size_t(i)] = i < 256 ? ((255 - v) << 16) | (rng() & 0xFF00u) | (255 - v) : rng() & 0xFFFFFFu;
    }
    for (int n = 1; n <= plt::gdi::kMaxBlendSteps; ++n)
        for (int k = 0; k <= n; ++k) {
            plt::gdi::blendRow(out.data(), from.data(), to.data(), kRow, plt::gdi::BlendWeights::of(k, n));
            for (int i = 0; i < kRow; ++i)
                ASSERT_EQ(out[std::size_t(i)], referenceBlend(from[std::size_t(i)], to[std::size_t(i)], k, n))
                    << "step " << k << " of " << n << ", pixel " << i;
        }
}

// Through the call: each width from 1 to 40 at an odd place, with window and viewport origins
// and a clip that leaves two rectangles; outside the clip and the rectangle nothing changes.
TEST_F(BlendTest, BlendsTheRectangleInsideTheClipOnly)
{
    std::mt19937 rng(11);
    MemoryDc a(60, 12, false), b(60, 12, false), target(60, 12, false);
    fillColours(a.surface(), rng);
    fillColours(b.surface(), rng);
    SetViewportOrg(a.dc, 2, 1);  // logical (1, 2) of a is device (3, 3)
    SetWindowOrg(b.dc, 4, 0);    // logical (7, 1) of b is device (3, 1)
    for (int width = 1; width <= 40; ++width) {
        SCOPED_TRACE(width);
        fillColours(target.surface(), rng);
        const std::vector<std::uint32_t> before = [&] {
            std::vector<std::uint32_t> v;
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 60; ++x)
                    v.push_back(target.surface().pixel(x, y));
            return v;
        }();
        const int saved = SaveDC(target.dc);
        ExcludeClipRect(target.dc, 9, 0, 12, 12);
        ASSERT_TRUE(BlendBlt(target.dc, 5, 2, width, 7, a.dc, 1, 2, b.dc, 7, 1, 3, 7));
        RestoreDC(target.dc, saved);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 60; ++x) {
                const bool inside = x >= 5 && x < 5 + width && y >= 2 && y < 9 && !(x >= 9 && x < 12);
                const std::uint32_t expected = inside
                    ? referenceBlend(a.surface().pixel(x - 2, y + 1), b.surface().pixel(x - 2, y - 1), 3, 7)
                    : before[std::size_t(y * 60 + x)];
                ASSERT_EQ(target.surface().pixel(x, y), expected) << x << "," << y;
            }
    }
}

// A source on the target's surface is read as it was before the call, wherever it lies:
// the target blended with itself shifted, and in place.
TEST_F(BlendTest, ASourceOnTheTargetIsReadBeforeItIsWritten)
{
    std::mt19937 rng(3);
    MemoryDc other(20, 20, false), target(20, 20, false);
    fillColours(other.surface(), rng);
    struct Case {
        int xs, ys;
    };
    for (const Case c : {Case{0, 0}, Case{2, 3}, Case{-2, -3}, Case{3, -1}}) {
        fillColours(target.surface(), rng);
        std::vector<std::uint32_t> copy;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                copy.push_back(target.surface().pixel(x, y));
        ASSERT_TRUE(BlendBlt(target.dc, 4, 4, 10, 10, target.dc, 4 + c.xs, 4 + c.ys, other.dc, 1, 1, 1, 3));
        for (int y = 4; y < 14; ++y)
            for (int x = 4; x < 14; ++x)
                ASSERT_EQ(target.surface().pixel(x, y),
                    referenceBlend(copy[std::size_t((y + c.ys) * 20 + x + c.xs)], other.surface().pixel(x - 3, y - 3), 1, 3))
                    << c.xs << "," << c.ys << " at " << x << "," << y;
    }
}

// Bad steps, handles, scaling and palette indexes: FALSE, and the target as it was.
TEST_F(BlendTest, RefusesWhatItCannotBlend)
{
    MemoryDc a(4, 4, false), b(4, 4, false), target(4, 4, false);
    PatBlt(a.dc, 0, 0, 4, 4, WHITENESS);
    PatBlt(b.dc, 0, 0, 4, 4, WHITENESS);
    PatBlt(target.dc, 0, 0, 4, 4, BLACKNESS);
    EXPECT_FALSE(BlendBlt(target.dc, 0, 0, 4, 4, a.dc, 0, 0, b.dc, 0, 0, 1, 0));
    EXPECT_FALSE(BlendBlt(target.dc, 0, 0, 4, 4, a.dc, 0, 0, b.dc, 0, 0, 1, 256));
    EXPECT_FALSE(BlendBlt(target.dc, 0, 0, 4, 4, a.dc, 0, 0, b.dc, 0, 0, -1, 4));
    EXPECT_FALSE(BlendBlt(target.dc, 0, 0, 4, 4, a.dc, 0, 0, b.dc, 0, 0, 5, 4));
    EXPECT_FALSE(BlendBlt(target.dc, 0, 0, 4, 4, HDC(0), 0, 0, b.dc, 0, 0, 1, 2));
    EXPECT_FALSE(BlendBlt(HDC(0x4321), 0, 0, 4, 4, a.dc, 0, 0, b.dc, 0, 0, 1, 2));
    SetMapMode(a.dc, MM_ANISOTROPIC);
    SetViewportExt(a.dc, 2, 1);
    EXPECT_FALSE(BlendBlt(target.dc, 0, 0, 2, 2, a.dc, 0, 0, b.dc, 0, 0, 1, 2)) << "a source scaled";
    MemoryDc mono(4, 4, true);
    EXPECT_FALSE(BlendBlt(target.dc, 0, 0, 4, 4, mono.dc, 0, 0, b.dc, 0, 0, 1, 2)) << "a monochrome source";
    EXPECT_TRUE(BlendBlt(target.dc, 0, 0, 0, 4, b.dc, 0, 0, b.dc, 0, 0, 1, 2)) << "nothing to blend";
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(target.surface().pixel(x, y), 0u);
}

TEST(BlendOnThePaletteDisplay, RefusesPaletteIndexes)
{
    plt::gdi::resetGdi(displayOf(DisplayKind::Palette256));
    MemoryDc a(4, 4, false), b(4, 4, false);
    EXPECT_FALSE(BlendBlt(a.dc, 0, 0, 4, 4, a.dc, 0, 0, b.dc, 0, 0, 1, 2));
}

} // namespace
