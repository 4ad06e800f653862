// The mosaics through PlayTransition. The old screen and the picture are random colours that
// never meet (the picture's have the low bit of each channel clear, the old screen's set), so
// every frame can be read back block by block: a block is one colour, that of its top-left
// pixel in the picture or on the old screen.
#include "../engine/EngineTestSupport.h"

#include "EffectStage.h"
#include "EffectsTestSupport.h"
#include "engine/TransInfo.h"
#include "platform/core/CreationFaults.h"
#include "platform/kernel/CRand.h"
#include "tests/support/PixelImage.h"

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace enginetest;
using namespace engine;
using effectstest::Box;
using effectstest::describe;
using effectstest::effectRequest;
using effectstest::FrameHook;

namespace {

using Image = testsupport::PixelImage;
using testsupport::sameImage;

// A memory screen whose old screen and picture are random colours that never meet; the target
// is w x h at (6, 4), its picture comes from (3, 5) of the source.
constexpr effectstest::StageLayout kLayout{};

class Stage : public effectstest::Stage {
public:
    Stage(int w, int h) : effectstest::Stage(w, h, kLayout, Unpainted{})
    {
        std::mt19937 rng(std::uint32_t(w * 1000 + h));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                screen.surface().setPixel(x, y, (rng() & 0x00FFFFFFu) | 0x00010101u);
        for (int y = 0; y < h + kLayout.pictureMarginY; ++y)
            for (int x = 0; x < w + kLayout.pictureMarginX; ++x)
                picture.surface().setPixel(x, y, rng() & 0x00FEFEFEu);
        old = read();
        source_ = readDc(picture.dc, w + kLayout.pictureMarginX, h + kLayout.pictureMarginY);
    }

    int w() const { return target.cx; }
    int h() const { return target.cy; }

    // The old screen with the whole picture in the target.
    Image whole() const
    {
        Image expected = old;
        for (int y = 0; y < target.cy; ++y)
            for (int x = 0; x < target.cx; ++x)
                expected.set(target.x + x, target.y + y, pictureAt(x, y));
        return expected;
    }

    // Pixels of the picture and of the old screen at target point (x, y) of the target.
    std::uint32_t pictureAt(int x, int y) const { return source_.at(xs + x, ys + y); }
    std::uint32_t oldAt(int x, int y) const { return old.at(target.x + x, target.y + y); }

private:
    Image source_;
};

enum class From { Picture, OldScreen, Either };

// Whether the part of block b (relative to the target) inside the target is one colour, that
// of its top-left pixel in `from`; `seen` learns which picture it came from.
::testing::AssertionResult isBlock(const Image& frame, const Stage& s, Box b, From from, From* seen = nullptr)
{
    b = b.intersect(Box{0, 0, s.w(), s.h()});
    if (b.empty())
        return ::testing::AssertionSuccess();
    const std::uint32_t colour = frame.at(kLayout.x + b.x, kLayout.y + b.y);
    const bool fromPicture = colour == s.pictureAt(b.x, b.y);
    const bool fromOld = colour == s.oldAt(b.x, b.y);
    if ((from == From::Picture && !fromPicture) || (from == From::OldScreen && !fromOld) || (!fromPicture && !fromOld))
        return ::testing::AssertionFailure() << "block " << describe(b) << " has the colour of neither its picture";
    if (seen)
        *seen = fromPicture ? From::Picture : From::OldScreen;
    for (int y = b.y; y < b.bottom(); ++y)
        for (int x = b.x; x < b.right(); ++x)
            if (frame.at(kLayout.x + x, kLayout.y + y) != colour)
                return ::testing::AssertionFailure()
                    << "block " << describe(b) << " is not one colour at (" << x << ", " << y << ")";
    return ::testing::AssertionSuccess();
}

// Whether the target of the frame is tiled with b x b blocks from `from`, cut at the far edges.
::testing::AssertionResult isTiled(const Image& frame, const Stage& s, int b, From from)
{
    for (int y = 0; y < s.h(); y += b)
        for (int x = 0; x < s.w(); x += b)
            if (auto r = isBlock(frame, s, Box{x, y, b, b}, from); !r)
                return r << " (blocks of " << b << ")";
    return ::testing::AssertionSuccess();
}

// Whether the part r of the target shows the picture (or the old screen) pixel for pixel.
::testing::AssertionResult isSharp(const Image& frame, const Stage& s, Box r, From from)
{
    r = r.intersect(Box{0, 0, s.w(), s.h()});
    for (int y = r.y; y < r.bottom(); ++y)
        for (int x = r.x; x < r.right(); ++x)
            if (frame.at(kLayout.x + x, kLayout.y + y) != (from == From::Picture ? s.pictureAt(x, y) : s.oldAt(x, y)))
                return ::testing::AssertionFailure() << "(" << x << ", " << y << ") of " << describe(r) << " is not the "
                                                     << (from == From::Picture ? "picture" : "old screen");
    return ::testing::AssertionSuccess();
}

// Plays a request and keeps the screen after every frame step; stops at stopAt (0: never).
std::vector<Image> framesOf(const Stage& s, const TRANSINFO& r, int stopAt = 0)
{
    std::vector<Image> frames;
    FrameHook hook;
    hook.stopAt = stopAt;
    hook.onEach = [&] { frames.push_back(s.read()); };
    plt::crt::srand(1);
    SetFrameObserver(&hook);
    EXPECT_NE(PlayTransition(r), 0);
    SetFrameObserver(nullptr);
    return frames;
}

class MosaicTest : public EngineTest {};

// ---------------------------------------------------------------------------------------
// Mosaic and Mosaic using Canvas: the block size of every frame, from which picture, and the
// final copy.

struct TilingCase {
    int effect;
    int w;
    int h;
    int grain;
    int subGrain;
    std::vector<int> canvasBlocks;  // block sizes of the old screen's frames
    std::vector<int> pictureBlocks; // block sizes of the picture's frames
};

std::ostream& operator<<(std::ostream& os, const TilingCase& c)
{
    return os << "effect " << c.effect << " " << c.w << "x" << c.h << " grain " << c.grain << " subgrain " << c.subGrain;
}

std::vector<int> steps(int from, int to, int by)
{
    std::vector<int> v;
    for (int b = from; by > 0 ? b <= to : b >= to; b += by)
        v.push_back(b);
    return v;
}

class MosaicTiling : public MosaicTest, public ::testing::WithParamInterface<TilingCase> {};

TEST_P(MosaicTiling, EachFrameTilesTheTargetWithOneBlockSizeAndTheLastCopyIsThePicture)
{
    const TilingCase& c = GetParam();
    Stage s(c.w, c.h);
    const std::vector<Image> frames = framesOf(s, s.request(c.effect, c.grain, c.subGrain));
    ASSERT_EQ(frames.size(), c.canvasBlocks.size() + c.pictureBlocks.size());
    std::size_t k = 0;
    for (int b : c.canvasBlocks)
        EXPECT_TRUE(isTiled(frames[k++], s, b, From::OldScreen)) << "frame " << k;
    for (int b : c.pictureBlocks)
        EXPECT_TRUE(isTiled(frames[k++], s, b, From::Picture)) << "frame " << k;
    EXPECT_TRUE(sameImage(s.read(), s.whole()));
    EXPECT_EQ(GetTransStatus(), TS_RUNNING);
}

INSTANTIATE_TEST_SUITE_P(Mosaics, MosaicTiling,
    ::testing::Values(
        // Grain 50, subgrain 2 on a wide picture: 24 canvas frames (4 to 50), 23 picture
        // frames (50 down to 6), the final copy.
        TilingCase{51, 120, 60, 50, 2, steps(4, 50, 2), steps(50, 6, -2)},
        TilingCase{50, 120, 60, 50, 2, {}, steps(50, 6, -2)},
        // A grain larger than the width: the largest block is the width.
        TilingCase{50, 30, 20, 50, 3, {}, {30, 27, 24, 21, 18, 15, 12, 9, 6}},
        // Grains below 4 behave as 4: only the final copy, after one canvas frame of 4s.
        TilingCase{50, 30, 20, 2, 1, {}, {}}, TilingCase{50, 30, 20, 0, 1, {}, {}},
        TilingCase{51, 30, 20, 3, 1, {4}, {}},
        // Subgrain 0 behaves as 1.
        TilingCase{50, 30, 20, 10, 0, {}, {10, 9, 8, 7, 6, 5}},
        TilingCase{51, 30, 20, 7, 0, {4, 5, 6, 7}, {7, 6, 5}},
        // A subgrain as large as the largest block or larger: one picture frame.
        TilingCase{50, 30, 20, 10, 10, {}, {10}}, TilingCase{50, 30, 20, 10, 25, {}, {10}},
        TilingCase{51, 30, 20, 10, 25, {4}, {10}},
        // Blocks cut at both far edges; a one-pixel target.
        TilingCase{51, 23, 17, 9, 2, {4, 6, 8}, {9, 7, 5}}, TilingCase{51, 1, 1, 9, 2, {4}, {}}));

TEST_F(MosaicTest, AStopInTheCanvasPhaseLeavesTheOldScreenInBlocks)
{
    Stage s(120, 60);
    const std::vector<Image> frames = framesOf(s, s.request(51, 50, 2), 3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(GetTransStatus(), TS_STOPPED);
    EXPECT_TRUE(isTiled(s.read(), s, 8, From::OldScreen));
    EXPECT_TRUE(sameImage(s.read(), frames.back()));
}

// ---------------------------------------------------------------------------------------
// The directional mosaics: the sharp band at the front f, the eight block rows beside it, the
// new picture behind, the old screen ahead, frame by frame.

struct LineCase {
    int effect;
    int w;
    int h;
    int grain;
    int unit;   // e
    int frames;
};

std::ostream& operator<<(std::ostream& os, const LineCase& c)
{
    return os << "effect " << c.effect << " " << c.w << "x" << c.h << " grain " << c.grain;
}

class MosaicLines : public MosaicTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(MosaicLines, TheBandMovesByOneUnitPerFrameWithItsBlockRowsInOrder)
{
    const LineCase& c = GetParam();
    const bool rows = c.effect == 54 || c.effect == 55;
    const bool forwards = c.effect == 54 || c.effect == 56;
    const int e = c.unit;
    const int n = rows ? c.h : c.w;
    const int across = rows ? c.w : c.h;
    Stage s(c.w, c.h);
    const std::vector<Image> frames = framesOf(s, s.request(c.effect, c.grain, 0));
    ASSERT_EQ(int(frames.size()), c.frames);

    // Lines [pos, pos + size) of the target, as a box.
    auto band = [&](int pos, int size) { return rows ? Box{0, pos, c.w, size} : Box{pos, 0, size, c.h}; };
    // Block rows from the sharp band toward the front, in units of e, and what they show.
    struct Row {
        int units;
        From from;
    };
    const Row order[] = {{1, From::Picture}, {2, From::Picture}, {3, From::Picture}, {4, From::Either},
        {4, From::Either}, {3, From::OldScreen}, {2, From::OldScreen}, {1, From::OldScreen}};
    bool mixedFrom[2] = {false, false};
    for (int k = 0; k < c.frames; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k + 1));
        const Image& frame = frames[std::size_t(k)];
        const int f = forwards ? -20 * e + k * e : n - e - k * e;
        // The sharp band, and the picture behind it.
        const int sharp = forwards ? f : f + 20 * e;
        EXPECT_TRUE(isSharp(frame, s, forwards ? band(0, f + e) : band(sharp, n - sharp), From::Picture));
        // The old screen ahead of the band.
        EXPECT_TRUE(isSharp(frame, s, forwards ? band(f + 21 * e, n) : band(0, f), From::OldScreen));
        int pos = forwards ? f + e : f + 20 * e;
        for (const Row& row : order) {
            const int size = row.units * e;
            pos = forwards ? pos : pos - size;
            for (int a = 0; a < across; a += size) {
                From seen = From::Either;
                EXPECT_TRUE(isBlock(frame, s, rows ? Box{a, pos, size, size} : Box{pos, a, size, size}, row.from, &seen));
                if (row.from == From::Either && band(pos, size).intersect(Box{0, 0, c.w, c.h}).cx > 0)
                    mixedFrom[seen == From::Picture ? 0 : 1] = true;
            }
            pos = forwards ? pos + size : pos;
        }
    }
    EXPECT_TRUE(mixedFrom[0] && mixedFrom[1]) << "the middle rows never mixed the two pictures";
    EXPECT_TRUE(sameImage(s.read(), s.whole()));
}

INSTANTIATE_TEST_SUITE_P(Mosaics, MosaicLines,
    ::testing::Values(
        // 100 rows, grain 10: e = 10, 100 / 10 + 20 frames downward, one more upward (the
        // front runs to 21e before the top).
        LineCase{54, 60, 100, 10, 10, 30}, LineCase{55, 60, 100, 10, 10, 31},
        // Grain 40 is more than a quarter of 100: e = 25.
        LineCase{54, 60, 100, 40, 25, 24}, LineCase{55, 60, 100, 40, 25, 25},
        LineCase{56, 100, 60, 40, 25, 24}, LineCase{57, 100, 60, 40, 25, 25},
        // An extent that is no multiple of e: the last frame's sharp band is cut.
        LineCase{56, 47, 30, 4, 4, 32}, LineCase{57, 47, 30, 4, 4, 32},
        // Grains below 3, and a quarter of the extent below 3: e = 3.
        LineCase{54, 20, 10, 1, 3, 24}, LineCase{55, 20, 10, 0, 3, 24}, LineCase{56, 13, 20, 5, 3, 25}));

// ---------------------------------------------------------------------------------------
// Mosaic Implode.

// The first frame of the picture phase is the target in G x G blocks, and the edge copies end
// on the picture: with G = 8 and d = 2 on 40 x 30 the edge blocks shrink 8, 6, 4, 2 over four
// frames, and from the fourth on strips of 2 are copied at all four edges, the rows running out
// after eight of them: 11 frames.
TEST_F(MosaicTest, ImplodeStartsInLargestBlocksAndClosesInFromTheEdges)
{
    Stage s(40, 30);
    const std::vector<Image> frames = framesOf(s, s.request(52, 8, 2));
    ASSERT_EQ(frames.size(), 11u);
    EXPECT_TRUE(isTiled(frames[0], s, 8, From::Picture));
    // The fourth frame: blocks 2, 4, 6, 8 from the left and top edges, 8 in the middle.
    EXPECT_TRUE(isBlock(frames[3], s, Box{0, 0, 2, 2}, From::Picture));
    EXPECT_TRUE(isBlock(frames[3], s, Box{2, 2, 4, 4}, From::Picture));
    EXPECT_TRUE(isBlock(frames[3], s, Box{6, 6, 6, 6}, From::Picture));
    EXPECT_TRUE(isBlock(frames[3], s, Box{12, 12, 8, 8}, From::Picture));
    // The fifth: the outer ring of 2 is sharp.
    EXPECT_TRUE(isSharp(frames[4], s, Box{0, 0, 40, 2}, From::Picture));
    EXPECT_TRUE(isSharp(frames[4], s, Box{0, 0, 2, 30}, From::Picture));
    EXPECT_TRUE(isSharp(frames[4], s, Box{38, 0, 2, 30}, From::Picture));
    EXPECT_TRUE(isSharp(frames[4], s, Box{0, 28, 40, 2}, From::Picture));
    EXPECT_TRUE(sameImage(s.read(), s.whole()));
}

// With the canvas, a strip through the centre (q = 14 in from the nearer edges, d = 2 thick)
// grows by 2 per frame to the edges in seven frames, then the blocks grow 2, 4, 6: ten frames
// of the old screen before the eleven of the picture. A stop among them leaves no pixel of
// the picture.
TEST_F(MosaicTest, ImplodeWithTheCanvasGrowsAStripOfTheOldScreenFirst)
{
    Stage s(40, 30);
    const std::vector<Image> frames = framesOf(s, s.request(53, 8, 2));
    ASSERT_EQ(frames.size(), 21u);
    EXPECT_TRUE(isSharp(frames[0], s, Box{0, 0, 40, 14}, From::OldScreen));
    EXPECT_TRUE(isSharp(frames[0], s, Box{0, 16, 40, 14}, From::OldScreen));
    EXPECT_TRUE(isSharp(frames[0], s, Box{0, 0, 14, 30}, From::OldScreen));
    EXPECT_TRUE(isSharp(frames[0], s, Box{26, 0, 14, 30}, From::OldScreen));
    EXPECT_TRUE(isBlock(frames[0], s, Box{16, 14, 2, 2}, From::OldScreen));
    EXPECT_FALSE(isSharp(frames[0], s, Box{14, 14, 12, 2}, From::OldScreen)) << "the strip shows no blocks";
    EXPECT_TRUE(isBlock(frames[9], s, Box{0, 0, 6, 6}, From::OldScreen));
    EXPECT_TRUE(isTiled(frames[10], s, 8, From::Picture));
    EXPECT_TRUE(sameImage(s.read(), s.whole()));

    Stage stopped(40, 30);
    framesOf(stopped, stopped.request(53, 8, 2), 6);
    EXPECT_EQ(GetTransStatus(), TS_STOPPED);
    const Image screen = stopped.read();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_NE(screen.at(kLayout.x + x, kLayout.y + y), stopped.pictureAt(x, y)) << x << ", " << y;
}

// ---------------------------------------------------------------------------------------
// A target that is partly covered is painted with the brush, block by block: every frame shows
// in its visible part what the stretched blocks show, on both display kinds, and the target
// keeps its background colour. (The implode's canvas phase leaves out blocks 1 pixel wide or
// high only when it stretches, so effect 53 differs there by design.)

class MosaicBrush : public MosaicTest, public ::testing::WithParamInterface<std::tuple<int, DisplayKind>> {
protected:
    void SetUp() override { start(std::get<1>(GetParam())); }
};

TEST_P(MosaicBrush, ACoveredTargetLooksTheSameInItsVisiblePart)
{
    const int effect = std::get<0>(GetParam());
    // Colours every display kind shows exactly.
    const COLORREF colours[] = {RGB(128, 0, 0), RGB(0, 128, 0), RGB(0, 0, 128), RGB(128, 128, 0), RGB(255, 255, 0),
        RGB(0, 255, 255), RGB(255, 255, 255), RGB(192, 192, 192)};
    const int w = 37, h = 29;
    MemoryDc picture(w + 4, h + 4, false);
    std::mt19937 rng(7);
    for (int y = 0; y < h + 4; ++y)
        for (int x = 0; x < w + 4; ++x)
            SetPixel(picture.dc, x, y, colours[rng() % 4]);
    auto play = [&](bool covered) {
        MemoryDc screen(w + 10, h + 10, false);
        std::mt19937 old(11);
        for (int y = 0; y < h + 10; ++y)
            for (int x = 0; x < w + 10; ++x)
                SetPixel(screen.dc, x, y, colours[4 + old() % 4]);
        const HRGN visible = CreateRectRgn(0, 0, w + 10, 20);
        if (covered)
            SelectClipRgn(screen.dc, visible);
        SetBkColor(screen.dc, RGB(1, 2, 3));
        std::vector<Image> frames;
        FrameHook hook;
        hook.onEach = [&] { frames.push_back(readDc(screen.dc, w + 10, 20)); };
        plt::crt::srand(3);
        SetFrameObserver(&hook);
        PlayTransition(effectRequest(effect, screen.dc, Box{4, 3, w, h}, picture.dc, 2, 1, 9, 2));
        SetFrameObserver(nullptr);
        frames.push_back(readDc(screen.dc, w + 10, 20));
        EXPECT_EQ(GetBkColor(screen.dc), RGB(1, 2, 3));
        SelectClipRgn(screen.dc, 0);
        DeleteObject(visible);
        return frames;
    };
    const std::vector<Image> stretched = play(false);
    const std::vector<Image> brushed = play(true);
    ASSERT_EQ(brushed.size(), stretched.size());
    for (std::size_t k = 0; k < brushed.size(); ++k)
        EXPECT_TRUE(sameImage(brushed[k], stretched[k])) << "frame " << k + 1;
}

INSTANTIATE_TEST_SUITE_P(Mosaics, MosaicBrush,
    ::testing::Combine(::testing::Values(51, 52, 54, 57), ::testing::Values(DisplayKind::TrueColor, DisplayKind::Palette256)),
    [](const auto& test) {
        return "effect" + std::to_string(std::get<0>(test.param))
            + (std::get<1>(test.param) == DisplayKind::TrueColor ? "_truecolor" : "_palette");
    });

// ---------------------------------------------------------------------------------------
// Out of memory. Whichever creation fails, a mosaic keeps nothing it made: without a work
// object of its own it draws nothing and reports out of memory; without the driver's
// snapshot of the old screen it still runs all its frames to the picture, its blocks of the
// old screen left out, so that the target shows the old screen itself where they would lie.
// Both ways of painting: stretched blocks, and brushed ones on a target partly covered.

TEST_F(MosaicTest, WithoutTheOldScreensSnapshotTheTransitionStillRuns)
{
    const int w = 30, h = 24;
    for (const bool covered : {false, true})
        for (int effect : {51, 53, 54, 55, 56, 57}) {
            SCOPED_TRACE("effect " + std::to_string(effect) + (covered ? ", covered" : ""));
            long creations = 0;
            auto play = [&](long failing, Stage& s, WORD& result) {
                const HRGN visible = CreateRectRgn(0, 0, s.width, kLayout.y + h - 5);
                if (covered)
                    SelectClipRgn(s.screen.dc, visible);
                std::vector<Image> frames;
                FrameHook hook;
                // Straight from the screen's pixels: a read through a DC would be a creation too.
                hook.onEach = [&] {
                    Image frame{s.width, s.height, {}};
                    for (int y = 0; y < s.height; ++y)
                        for (int x = 0; x < s.width; ++x)
                            frame.pixels.push_back(s.screen.surface().pixel(x, y));
                    frames.push_back(std::move(frame));
                };
                plt::crt::srand(1);
                SetFrameObserver(&hook);
                plt::failCreationAt(failing);
                result = PlayTransition(s.request(effect, 6, 2));
                creations = plt::creationsMade();
                plt::failCreationAt(0);
                SetFrameObserver(nullptr);
                SelectClipRgn(s.screen.dc, 0);
                DeleteObject(visible);
                return frames;
            };
            WORD result = 0;
            Stage first(w, h);
            const std::vector<Image> usual = play(0, first, result);
            const Image end = first.read();
            const long made = creations;
            ASSERT_GT(usual.size(), 2u);
            int withoutOldBlocks = 0;
            for (long n = 1; n <= made; ++n) {
                SCOPED_TRACE("creation " + std::to_string(n) + " of " + std::to_string(made) + " fails");
                Stage s(w, h);
                const std::size_t live = effectstest::liveEverything();
                const std::vector<Image> frames = play(n, s, result);
                EXPECT_EQ(effectstest::liveEverything(), live);
                if (result == 0) {
                    EXPECT_EQ(GetTransStatus(), TS_NOMEMORY);
                    EXPECT_TRUE(frames.empty());
                    EXPECT_TRUE(sameImage(s.read(), s.old));
                    continue;
                }
                ASSERT_EQ(frames.size(), usual.size());
                EXPECT_TRUE(sameImage(s.read(), end));
                bool same = true;
                bool oldBlocks = false;
                for (std::size_t k = 0; k < frames.size(); ++k) {
                    same = same && sameImage(frames[k], usual[k]);
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) {
                            // The pictures' colours never meet: an old colour not its own is a block.
                            const std::uint32_t c = frames[k].at(kLayout.x + x, kLayout.y + y);
                            oldBlocks = oldBlocks || ((c & 0x00010101u) != 0 && c != s.oldAt(x, y));
                        }
                }
                EXPECT_TRUE(same || !oldBlocks) << "frames neither the usual ones nor without the old screen's blocks";
                withoutOldBlocks += !oldBlocks;
            }
            EXPECT_GT(withoutOldBlocks, 0) << "no failure took the snapshot away";
        }
}

} // namespace
