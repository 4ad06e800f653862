// The rolls through PlayTransition. Every pixel of the old screen and of the picture carries
// its own line and place, so each frame can be read back line by line along the effect's axis
// as runs such as "P0-5 C5-2 C10-19": target lines 0-5 show picture lines 0-5, the curl on
// lines 6-9 shows old-screen lines 5 down to 2 (a mirror image), lines 10-19 the old screen in
// place. A line that is anything else (a stray pixel, a pixel from beyond the source rectangle,
// a line shifted across the axis) reads "?".
#include "../engine/EngineTestSupport.h"

#include "EffectStage.h"
#include "EffectsTestSupport.h"
#include "effects/EffectRegistry.h"
#include "engine/TransInfo.h"
#include "platform/core/CreationFaults.h"
#include "tests/support/PixelImage.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

using namespace enginetest;
using namespace engine;
using effectstest::FrameHook;

namespace {

using Image = testsupport::PixelImage;

// Pixel values: a kind in bits 16-23, the row in bits 8-15 and the column in bits 0-7, both
// relative to the target (old screen) or to the source rectangle (picture).
constexpr std::uint32_t kOldScreen = 0x10;
constexpr std::uint32_t kPicture = 0x20;
constexpr std::uint32_t kBeyondSource = 0x30; // the source bitmap outside the source rectangle
constexpr std::uint32_t kOutside = 0x40;      // the screen around the target
constexpr std::uint32_t kMask = 0xFFFFFF;

std::uint32_t pixel(std::uint32_t kind, int x, int y) { return kind << 16 | std::uint32_t(y) << 8 | std::uint32_t(x); }

bool alongRows(int effect) { return effect == 74 || effect == 75 || effect == 78 || effect == 79; }

// A w x h target at (2, 2) of a screen with a 2-pixel margin, showing the old screen; its
// picture at (5, 3) of a larger source bitmap.
constexpr int kMargin = 2;
constexpr effectstest::StageLayout kLayout{.x = kMargin, .y = kMargin, .xs = 5, .ys = 3, .screenMarginX = 2 * kMargin,
    .screenMarginY = 2 * kMargin, .pictureMarginX = 9, .pictureMarginY = 7};

class Stage : public effectstest::Stage {
public:
    Stage(int w, int h) : effectstest::Stage(w, h, kLayout, Unpainted{})
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool inside = x >= kMargin && y >= kMargin && x < kMargin + w && y < kMargin + h;
                screen.surface().setPixel(x, y, inside ? pixel(kOldScreen, x - kMargin, y - kMargin) : pixel(kOutside, 0, 0));
            }
        for (int y = 0; y < h + kLayout.pictureMarginY; ++y)
            for (int x = 0; x < w + kLayout.pictureMarginX; ++x) {
                const bool inside = x >= xs && y >= ys && x < xs + w && y < ys + h;
                picture.surface().setPixel(x, y, inside ? pixel(kPicture, x - xs, y - ys) : pixel(kBeyondSource, 0, 0));
            }
        old = read();
    }

    // Whether every pixel around the target still shows the screen it had.
    bool untouchedAround(const Image& image) const
    {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const bool inside = x >= kMargin && y >= kMargin && x < kMargin + target.cx && y < kMargin + target.cy;
                if (!inside && (image.at(x, y) & kMask) != pixel(kOutside, 0, 0))
                    return false;
            }
        return true;
    }

    // The target read line by line along the axis, as runs of lines: C (old screen), P
    // (picture), N (picture inverted), each with the first and last line it shows.
    std::string lines(const Image& image, bool rows) const
    {
        const int n = rows ? target.cy : target.cx;
        const int across = rows ? target.cx : target.cy;
        std::string out;
        char runKind = 0;
        int runFirst = 0, runLast = 0, runDir = 0;
        auto flush = [&] {
            if (!runKind)
                return;
            out += (out.empty() ? "" : " ") + std::string(1, runKind);
            if (runKind != '?')
                out += std::to_string(runFirst) + (runLast != runFirst ? "-" + std::to_string(runLast) : "");
            runKind = 0;
        };
        for (int t = 0; t < n; ++t) {
            char kind = 0;
            int index = -1;
            for (int j = 0; j < across && kind != '?'; ++j) {
                std::uint32_t p = image.at(kMargin + (rows ? j : t), kMargin + (rows ? t : j)) & kMask;
                char k = '?';
                if (p >> 16 == (~kPicture & 0xFF)) {
                    p ^= kMask;
                    k = 'N';
                } else if (p >> 16 == kPicture) {
                    k = 'P';
                } else if (p >> 16 == kOldScreen) {
                    k = 'C';
                }
                const int row = int(p >> 8 & 0xFF), column = int(p & 0xFF);
                const int along = rows ? row : column;
                if ((rows ? column : row) != j || (j > 0 && (k != kind || along != index)))
                    k = '?';
                kind = k;
                index = along;
            }
            const bool continues = runKind == kind && kind != '?'
                && (runDir == 0 ? (index == runLast + 1 || index == runLast - 1) : index == runLast + runDir);
            if (continues) {
                runDir = index - runLast;
                runLast = index;
            } else if (!(runKind == '?' && kind == '?')) {
                flush();
                runKind = kind;
                runFirst = runLast = index;
                runDir = 0;
            }
        }
        flush();
        return out;
    }

};

class RollTest : public EngineTest {
protected:
    // The lines of every frame of one play, checking that nothing is drawn around the target.
    std::vector<std::string> framesOf(int effect, int extent, int across, int grain, int subGrain, DWORD rop = SRCCOPY)
    {
        const bool rows = alongRows(effect);
        Stage stage(rows ? across : extent, rows ? extent : across);
        std::vector<std::string> frames;
        FrameHook hook;
        hook.onEach = [&] {
            const Image now = stage.read();
            EXPECT_TRUE(stage.untouchedAround(now)) << "drawn around the target at frame " << frames.size() + 1;
            frames.push_back(stage.lines(now, rows));
        };
        SetFrameObserver(&hook);
        const WORD result = PlayTransition(stage.request(effect, grain, subGrain, rop));
        SetFrameObserver(nullptr);
        EXPECT_NE(result, 0);
        EXPECT_EQ(GetTransStatus(), TS_RUNNING);
        return frames;
    }
};

// ---------------------------------------------------------------------------------------
// Every frame of a roll, line by line: where the edge is, how deep the curl is and which
// lines it mirrors. Each case runs for a row effect and its column partner.

struct RollCase {
    int rowEffect;
    int columnEffect;
    int extent; // along the axis
    int grain;
    int subGrain;
    DWORD rop;
    std::vector<std::string> frames;
};

std::ostream& operator<<(std::ostream& os, const RollCase& c)
{
    return os << "effects " << c.rowEffect << "/" << c.columnEffect << " extent " << c.extent << " grain " << c.grain
              << " subgrain " << c.subGrain;
}

class RollFrames : public RollTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(RollFrames, ShowTheEdgeAndTheMirroredCurlInEveryFrame)
{
    const RollCase& c = GetParam();
    for (int effect : {c.rowEffect, c.columnEffect}) {
        SCOPED_TRACE("effect " + std::to_string(effect));
        EXPECT_EQ(framesOf(effect, c.extent, 6, c.grain, c.subGrain, c.rop), c.frames);
    }
}

INSTANTIATE_TEST_SUITE_P(Rolls, RollFrames,
    ::testing::Values(
        // Canvas away towards the origin, 100 lines, step 30 and a curl of 20 (the subgrain
        // 32 leaves no room for the step): the edge at 90, 60, 30, 0, -30. The first curl is
        // 5 lines, half of what has rolled; the curl then mirrors the rolled lines about the
        // edge, slides out across the origin, and the last frame puts down lines 0-29.
        RollCase{79, 81, 100, 30, 32, SRCCOPY,
            {"C0-89 C99-95 P95-99", "C0-59 C99-80 P80-99", "C0-29 C69-50 P50-99", "C39-20 P20-99", "P0-99"}},
        // The new picture goes down with the request's operation, the curl does not.
        RollCase{79, 81, 100, 30, 32, NOTSRCCOPY,
            {"C0-89 C99-95 N95-99", "C0-59 C99-80 N80-99", "C0-29 C69-50 N50-99", "C39-20 N20-99", "N0-99"}},
        // The curl of 3 lines shrinks against the origin by sliding out across it: at the edge
        // -2 its one line left shows old line 3, as it did one step before, two lines further.
        RollCase{79, 81, 12, 2, 3, SRCCOPY,
            {"C0-11", "C0-9 C11 P11", "C0-7 C11-10 P10-11", "C0-5 C11-9 P9-11", "C0-3 C9-7 P7-11", "C0-1 C7-5 P5-11",
                "C5-3 P3-11", "C3 P1-11", "P0-11"}},
        // Canvas away from the origin: the curl ahead of the edge shows the lines behind it.
        RollCase{78, 80, 20, 6, 4, SRCCOPY, {"P0-5 C5-2 C10-19", "P0-11 C11-8 C16-19", "P0-17 C17-16", "P0-19"}},
        RollCase{78, 80, 20, 6, 4, NOTSRCCOPY, {"N0-5 C5-2 C10-19", "N0-11 C11-8 C16-19", "N0-17 C17-16", "N0-19"}},
        // A curl of 8 lines with a step of 2: never deeper than what has rolled, so it never
        // mirrors a line beyond the old screen's first.
        RollCase{78, 80, 20, 2, 8, SRCCOPY,
            {"P0-1 C1-0 C4-19", "P0-3 C3-0 C8-19", "P0-5 C5-0 C12-19", "P0-7 C7-0 C16-19", "P0-9 C9-2 C18-19",
                "P0-11 C11-4", "P0-13 C13-8", "P0-15 C15-12", "P0-17 C17-16", "P0-19"}},
        // Image in from the origin: the edge starts at 20 mod 6 = 2 and ends on the far edge;
        // the curl before it shows the picture still rolled up. The subgrain 9 is cut to
        // 20 / 2 - 6 = 4.
        RollCase{74, 76, 20, 6, 9, SRCCOPY, {"P3-2 C2-19", "P0-3 P11-8 C8-19", "P0-9 P17-14 C14-19", "P0-19"}},
        // The operation is not used when the image rolls in.
        RollCase{74, 76, 20, 6, 9, NOTSRCCOPY, {"P3-2 C2-19", "P0-3 P11-8 C8-19", "P0-9 P17-14 C14-19", "P0-19"}},
        // An extent that is a multiple of the step: the first frame shows nothing new.
        RollCase{74, 76, 20, 5, 3, SRCCOPY,
            {"C0-19", "P0-1 P7-5 C5-19", "P0-6 P12-10 C10-19", "P0-11 P17-15 C15-19", "P0-19"}},
        // Image in towards the origin: the curl after the edge.
        RollCase{75, 77, 20, 6, 4, SRCCOPY, {"C0-17 P17-16", "C0-11 P11-8 P16-19", "C0-5 P5-2 P10-19", "P0-19"}},
        // A grain beyond half the extent is cut to it (10); the curl, with no room left, is 1.
        RollCase{75, 77, 20, 50, 50, SRCCOPY, {"C0-19", "C0-9 P9 P11-19", "P0-19"}}));

// ---------------------------------------------------------------------------------------
// Over sizes from one pixel up, odd and even, and grains from 1 to beyond the extent: every
// frame shows only whole lines of the old screen or of the picture (the curl reads nothing
// beyond the source rectangle or the old screen), nothing around the target, and the last
// frame is the picture without a curl.

TEST_F(RollTest, EveryFrameShowsWholeLinesAndTheLastThePicture)
{
    struct Size {
        int extent;
        int across;
    };
    struct Grains {
        int grain;
        int subGrain;
    };
    for (int effect = 74; effect <= 81; ++effect)
        for (Size s : {Size{1, 1}, Size{2, 3}, Size{3, 2}, Size{7, 5}, Size{23, 17}, Size{64, 9}})
            for (Grains g : {Grains{1, 1}, Grains{2, 32}, Grains{5, 2}, Grains{3, 0}, Grains{30000, 30000}}) {
                SCOPED_TRACE("effect " + std::to_string(effect) + " extent " + std::to_string(s.extent) + " grain "
                    + std::to_string(g.grain) + " subgrain " + std::to_string(g.subGrain));
                const std::vector<std::string> frames = framesOf(effect, s.extent, s.across, g.grain, g.subGrain);
                ASSERT_FALSE(frames.empty());
                for (std::size_t k = 0; k < frames.size(); ++k)
                    EXPECT_EQ(frames[k].find('?'), std::string::npos) << "frame " << k + 1 << ": " << frames[k];
                const std::string whole = s.extent == 1 ? "P0" : "P0-" + std::to_string(s.extent - 1);
                EXPECT_EQ(frames.back(), whole);
            }
}

// ---------------------------------------------------------------------------------------
// Without its mirror copy a roll cannot draw its curl: whichever creation of the copy fails,
// or when the driver has no old screen to give, the routine draws nothing, reports out of
// memory, keeps nothing and returns 1, its run done.

TEST_F(RollTest, WithoutTheMirrorCopyNothingIsDrawnAndLackOfMemoryIsReported)
{
    Stage stage(9, 7);
    MemoryDc snapshot(9, 7, false);
    BitBlt(snapshot.dc, 0, 0, 9, 7, stage.screen.dc, kMargin, kMargin, SRCCOPY);
    const Image before = stage.read();
    BeginPacing(0, 27);
    for (int effect = 74; effect <= 81; ++effect) {
        EffectCall call;
        call.hdcDest = stage.screen.dc;
        call.xDest = kMargin;
        call.yDest = kMargin;
        call.cxDest = 9;
        call.cyDest = 7;
        call.hdcSrc = stage.picture.dc;
        call.xSrc = kLayout.xs;
        call.ySrc = kLayout.ys;
        call.dwRop = SRCCOPY;
        call.nGrain = 2;
        call.nSubGrain = 2;
        call.nEffect = std::int16_t(effect);
        call.hdcSnapshot = effect >= 78 ? snapshot.dc : 0;
        const EffectRoutine routine = effects::FindRegisteredEffect(effect)->routine;

        auto failsCleanly = [&](const std::string& what) {
            SCOPED_TRACE("effect " + std::to_string(effect) + ", " + what);
            EXPECT_EQ(GetTransStatus(), TS_NOMEMORY);
            EXPECT_TRUE(testsupport::sameImage(stage.read(), before));
        };
        // Fail the first creation, the second ... until the routine makes all it needs.
        for (long n = 1;; ++n) {
            TRANSSTATUS = TS_RUNNING;
            const std::size_t objects = plt::gdi::liveObjects(ObjectKind::DC) + plt::gdi::liveObjects(ObjectKind::Bitmap);
            plt::failCreationAt(n);
            const WORD result = routine(call);
            const bool failed = plt::creationsMade() >= n;
            plt::failCreationAt(0);
            if (!failed) {
                EXPECT_GT(n, 1) << "effect " << effect << " makes no mirror copy";
                // It drew: the old screen back for the next effect.
                BitBlt(stage.screen.dc, kMargin, kMargin, 9, 7, snapshot.dc, 0, 0, SRCCOPY);
                break;
            }
            EXPECT_EQ(result, 1);
            failsCleanly("creation " + std::to_string(n) + " failed");
            EXPECT_EQ(plt::gdi::liveObjects(ObjectKind::DC) + plt::gdi::liveObjects(ObjectKind::Bitmap), objects);
        }
        if (effect >= 78) {
            TRANSSTATUS = TS_RUNNING;
            call.hdcSnapshot = 0;
            EXPECT_EQ(routine(call), 1);
            failsCleanly("no old screen");
        }
    }
    EndPacing();
    TRANSSTATUS = TS_RUNNING;
}

} // namespace
