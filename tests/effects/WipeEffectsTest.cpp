// Effects 1 to 8, 11 and 58 to 66 through PlayTransition: what the screen shows after every
// frame step, how many steps there are, the final picture, transparency, the raster
// operation, stopping mid-way and the target's stretch mode. The fixture checks that no
// drawing object or memory block outlives a test.
#include "../engine/EngineTestSupport.h"
#include "EffectStage.h"
#include "EffectsTestSupport.h"

#include "effects/EffectRegistry.h"
#include "tests/support/PixelImage.h"
#include "engine/TransInfo.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace enginetest;
using namespace engine;
using effectstest::effectRequest;

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Picture values (effectstest::fillNeverBlack) have every channel's lowest bit clear and a
// middle bit set, so a picture pixel is never black, never magenta or blue, and never kMarker.
constexpr std::uint32_t kMarker = 0x00414141u;

using effectstest::Box;
using effectstest::describe;

using Image = testsupport::PixelImage;
using testsupport::sameImage;


// The bounding box of the pixels that differ from the old screen, and how many there are.
struct Drawn {
    Box box;
    long count = 0;
};

Drawn drawnPart(const Image& now, const Image& old)
{
    int left = now.width, top = now.height, right = -1, bottom = -1;
    long count = 0;
    for (int y = 0; y < now.height; ++y)
        for (int x = 0; x < now.width; ++x)
            if (now.at(x, y) != old.at(x, y)) {
                ++count;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (count == 0)
        return {};
    return {Box{left, top, right - left + 1, bottom - top + 1}, count};
}

// Calls a function with the target after every frame step.
struct FrameHook : FrameObserver {
    std::function<void(HDC)> onEach;
    int frames = 0;
    void onFrame(HDC hdc, int) override
    {
        ++frames;
        if (onEach)
            onEach(hdc);
    }
};

// The shared stage on a screen of a given size with the target anywhere on it, its picture at
// (5, 3) of the source; it can also show parts of the picture stretched.
class Stage : public effectstest::Stage {
public:
    Stage(int screenWidth, int screenHeight, Box where)
        : effectstest::Stage(where.cx, where.cy,
              {.x = where.x, .y = where.y, .xs = 5, .ys = 3, .pictureMarginX = 9, .pictureMarginY = 7,
                  .screenWidth = screenWidth, .screenHeight = screenHeight})
    {
    }

    TRANSINFO request(int effect, int grain) const { return effectstest::Stage::request(effect, grain, 0); }

    // The old screen with, for each part, the picture drawn into f (relative to the target):
    // 1:1 from the same place when s is empty, else the source part s scaled into f.
    struct Piece {
        Box f;
        Box s;
    };
    Image expected(const std::vector<Piece>& parts) const
    {
        MemoryDc ref(width, height, false);
        PatBlt(ref.dc, 0, 0, width, height, BLACKNESS);
        SetStretchBltMode(ref.dc, COLORONCOLOR);
        for (const Piece& p : parts) {
            if (p.f.cx <= 0 || p.f.cy <= 0)
                continue;
            if (p.s.cx == 0)
                BitBlt(ref.dc, target.x + p.f.x, target.y + p.f.y, p.f.cx, p.f.cy, picture.dc, xs + p.f.x, ys + p.f.y,
                    SRCCOPY);
            else
                StretchBlt(ref.dc, target.x + p.f.x, target.y + p.f.y, p.f.cx, p.f.cy, picture.dc, xs + p.s.x,
                    ys + p.s.y, p.s.cx, p.s.cy, SRCCOPY);
        }
        return readDc(ref.dc, width, height);
    }
    Image wholePicture() const { return expected({{Box{0, 0, target.cx, target.cy}, Box{}}}); }
};

bool isStretch(int effect) { return effect >= 58; }

// ---------------------------------------------------------------------------------------
// The band wipes, close and open: the screen after every frame step.

enum class Shape { Forward, Backward, Close, Open };

struct WipeCase {
    int effect;
    int w;
    int h;
    int grain;
    int band;  // band size the grain comes to
    int steps; // frame steps
    Shape shape;
    bool rows; // along y (else along x)
};

std::ostream& operator<<(std::ostream& os, const WipeCase& c)
{
    return os << "effect " << c.effect << " " << c.w << "x" << c.h << " grain " << c.grain;
}

// What the screen shows in the target after step k: the parts drawn; for the stretched
// effects each with the part of the picture scaled into it, for the plain ones from the
// same place (the union of the bands so far).
std::vector<Stage::Piece> piecesAfter(const WipeCase& c, int k)
{
    const bool stretch = isStretch(c.effect);
    const int n = c.rows ? c.h : c.w;
    const int half = n / 2;
    const int reach = std::min(k * c.band, n);
    auto span = [&](int from, int to) {
        return c.rows ? Box{0, from, c.w, to - from} : Box{from, 0, to - from, c.h};
    };
    const Box whole = stretch ? Box{0, 0, c.w, c.h} : Box{};
    auto halfOf = [&](int from) {
        if (!stretch)
            return Box{};
        return c.rows ? Box{0, from, c.w, half} : Box{from, 0, half, c.h};
    };
    switch (c.shape) {
    case Shape::Forward:
        return {{span(0, reach), whole}};
    case Shape::Backward:
        return {{span(n - reach, n), whole}};
    case Shape::Open:
        return {{span(std::max(half - k * c.band, 0), std::min(half + k * c.band, n)), whole}};
    case Shape::Close:
        return {{span(0, reach), halfOf(0)}, {span(n - reach, n), halfOf(half)}};
    }
    return {};
}

class WipeFrames : public EngineTest, public ::testing::WithParamInterface<WipeCase> {};

TEST_P(WipeFrames, EveryStepShowsTheUncoveredPartAndTheEndShowsThePicture)
{
    const WipeCase c = GetParam();
    Stage stage(130, 130, Box{7, 9, c.w, c.h});
    SetStretchBltMode(stage.screen.dc, BLACKONWHITE);

    std::vector<Image> frames;
    FrameHook hook;
    hook.onEach = [&](HDC hdc) {
        EXPECT_EQ(hdc, stage.screen.dc);
        frames.push_back(stage.read());
    };
    SetFrameObserver(&hook);
    const WORD result = PlayTransition(stage.request(c.effect, c.grain));
    SetFrameObserver(nullptr);

    EXPECT_NE(result, 0);
    EXPECT_EQ(GetTransStatus(), TS_RUNNING);
    ASSERT_EQ(int(frames.size()), c.steps);
    for (int k = 1; k <= c.steps; ++k)
        EXPECT_TRUE(sameImage(frames[std::size_t(k - 1)], stage.expected(piecesAfter(c, k)))) << "after step " << k;
    EXPECT_TRUE(sameImage(stage.read(), stage.wholePicture())) << "at the end";
    EXPECT_EQ(GetStretchBltMode(stage.screen.dc), BLACKONWHITE) << "the stretch mode is put back";
}

// Band sizes and step counts follow from the grain: bands of g, a last band shortened to
// what is left (or empty when the extent is a multiple of g); two bands meet in the middle.
const WipeCase kWipeCases[] = {
    // Heights 100 and 105 with grain 10, and close on 101: the band counts round differently.
    {1, 40, 100, 10, 10, 11, Shape::Forward, true},
    {1, 40, 105, 10, 10, 11, Shape::Forward, true},
    {59, 40, 100, 10, 10, 11, Shape::Forward, true},
    {59, 40, 105, 10, 10, 11, Shape::Forward, true},
    {2, 40, 105, 10, 10, 11, Shape::Backward, true},
    {2, 40, 100, 10, 10, 11, Shape::Backward, true},
    {60, 40, 105, 10, 10, 11, Shape::Backward, true},
    {3, 105, 40, 10, 10, 11, Shape::Forward, false},
    {61, 100, 40, 10, 10, 11, Shape::Forward, false},
    {4, 105, 40, 10, 10, 11, Shape::Backward, false},
    {62, 100, 40, 10, 10, 11, Shape::Backward, false},
    // Close: 6 frames, the sixth the middle row alone with no step after it.
    {5, 40, 101, 10, 10, 5, Shape::Close, true},
    {5, 40, 100, 10, 10, 5, Shape::Close, true},
    {63, 40, 100, 10, 10, 5, Shape::Close, true},
    {7, 101, 40, 10, 10, 5, Shape::Close, false},
    {66, 100, 40, 10, 10, 5, Shape::Close, false},
    {6, 40, 105, 10, 10, 6, Shape::Open, true},
    {6, 40, 100, 10, 10, 6, Shape::Open, true},
    {64, 40, 105, 10, 10, 6, Shape::Open, true},
    {8, 105, 40, 10, 10, 6, Shape::Open, false},
    {65, 100, 40, 10, 10, 6, Shape::Open, false},
    // Grain 0 or negative is grain 1.
    {1, 20, 12, 0, 1, 13, Shape::Forward, true},
    {2, 20, 12, -5, 1, 13, Shape::Backward, true},
    {61, 12, 20, -1, 1, 13, Shape::Forward, false},
    {5, 20, 12, 0, 1, 6, Shape::Close, true},
    {66, 12, 20, -3, 1, 6, Shape::Close, false},
    {6, 20, 12, -1, 1, 7, Shape::Open, true},
    {64, 20, 12, 0, 1, 7, Shape::Open, true},
    // A grain beyond the extent: all at once, then an empty band; beyond half the extent
    // for close and open: half.
    {1, 20, 12, 50, 12, 2, Shape::Forward, true},
    {62, 12, 20, 50, 12, 2, Shape::Backward, false},
    {5, 20, 12, 50, 6, 1, Shape::Close, true},
    {63, 20, 12, 7, 6, 1, Shape::Close, true},
    {8, 12, 20, 50, 6, 2, Shape::Open, false},
    {64, 20, 12, 9, 6, 2, Shape::Open, true},
};

INSTANTIATE_TEST_SUITE_P(Wipes, WipeFrames, ::testing::ValuesIn(kWipeCases));

// ---------------------------------------------------------------------------------------
// Explode: a seed rectangle, then a rectangle that grows by whole steps.

struct ExplodeCase {
    int w;
    int h;
    int grain;
    Box seed; // relative to the target
    int steps;
};

std::ostream& operator<<(std::ostream& os, const ExplodeCase& c)
{
    return os << c.w << "x" << c.h << " grain " << c.grain;
}

class ExplodeFrames : public EngineTest, public ::testing::WithParamInterface<std::tuple<int, ExplodeCase>> {};

TEST_P(ExplodeFrames, GrowsFromTheSeedByWholeStepsUntilItCoversTheTarget)
{
    const auto [effect, c] = GetParam();
    const Box target{10, 10, c.w, c.h};
    Stage stage(c.w + 20, c.h + 20, target);
    auto relative = [&](Box b) { return Box{b.x - target.x, b.y - target.y, b.cx, b.cy}; };

    std::vector<Box> boxes;
    FrameHook hook;
    hook.onEach = [&](HDC) {
        const Image now = stage.read();
        const Drawn d = drawnPart(now, stage.old);
        const Box box = relative(d.box);
        EXPECT_EQ(d.count, long(d.box.cx) * d.box.cy) << "step " << boxes.size() + 1 << " is no rectangle";
        // The whole picture scaled into the rectangle, or the picture from the same place.
        const Box source = isStretch(effect) ? Box{0, 0, c.w, c.h} : Box{};
        EXPECT_TRUE(sameImage(now, stage.expected({{box, source}}))) << "step " << boxes.size() + 1;
        boxes.push_back(box);
    };
    SetFrameObserver(&hook);
    EXPECT_NE(PlayTransition(stage.request(effect, c.grain)), 0);
    SetFrameObserver(nullptr);

    ASSERT_EQ(int(boxes.size()), c.steps);
    EXPECT_EQ(boxes.front(), c.seed) << describe(boxes.front());
    const int px = c.seed.cx, py = c.seed.cy;
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        const Box& a = boxes[i - 1];
        const Box& b = boxes[i];
        SCOPED_TRACE("step " + std::to_string(i + 1) + ": " + describe(a) + " -> " + describe(b));
        // Left and top edges move by exactly one step or not at all; the right and bottom
        // edges by at most one step (they stop at the target's edge).
        EXPECT_TRUE(a.x - b.x == 0 || a.x - b.x == px);
        EXPECT_TRUE(a.y - b.y == 0 || a.y - b.y == py);
        EXPECT_TRUE(b.x != a.x || b.y != a.y) << "a step that draws nothing new";
        const int growRight = (b.x + b.cx) - (a.x + a.cx), growDown = (b.y + b.cy) - (a.y + a.cy);
        EXPECT_TRUE(growRight >= 0 && growRight <= px + 1);
        EXPECT_TRUE(growDown >= 0 && growDown <= py + 1);
    }
    EXPECT_EQ(boxes.back(), (Box{0, 0, c.w, c.h})) << "the left and top edges end on the target's";
    EXPECT_TRUE(sameImage(stage.read(), stage.wholePicture()));
}

const ExplodeCase kExplodeCases[] = {
    // Steps 10 and 7, seed corner (330, 245), nx 33, ny 35: 36 passes, the first draws nothing.
    {640, 480, 10, Box{330, 245, 10, 7}, 36},
    // Twice as high as wide: the horizontal step shrinks (8 * 40 / 100 = 3).
    {40, 100, 8, Box{21, 56, 3, 8}, 8},
    {100, 40, 8, Box{56, 21, 8, 3}, 8},
    // The grain is held to a quarter of the shorter side (10), then the horizontal step is 4.
    {40, 100, 50, Box{24, 60, 4, 10}, 7},
    // Grain 0 or negative: steps of 1.
    {30, 20, 0, Box{16, 11, 1, 1}, 17},
    {30, 20, -4, Box{16, 11, 1, 1}, 17},
};

INSTANTIATE_TEST_SUITE_P(Explode, ExplodeFrames,
    ::testing::Combine(::testing::Values(11, 58), ::testing::ValuesIn(kExplodeCases)));

// ---------------------------------------------------------------------------------------
// Effects 63 and 66 with an odd extent: the last row (column) of the picture never shows.

class OddStretchClose : public EngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(OddStretchClose, NeverShowsTheLastRowOrColumn)
{
    const int effect = GetParam();
    const bool rows = effect == 63;
    const Box target{4, 4, rows ? 30 : 41, rows ? 41 : 30};
    Stage stage(50, 50, target);
    for (int i = 0; i < (rows ? target.cx : target.cy); ++i) {
        if (rows)
            stage.picture.surface().setPixel(stage.xs + i, stage.ys + target.cy - 1, kMarker);
        else
            stage.picture.surface().setPixel(stage.xs + target.cx - 1, stage.ys + i, kMarker);
    }
    auto showsMarker = [](const Image& image) {
        return std::find(image.pixels.begin(), image.pixels.end(), kMarker) != image.pixels.end();
    };
    FrameHook hook;
    int shown = 0;
    hook.onEach = [&](HDC) { shown += showsMarker(stage.read()) ? 1 : 0; };
    SetFrameObserver(&hook);
    PlayTransition(stage.request(effect, 4));
    SetFrameObserver(nullptr);
    EXPECT_GT(hook.frames, 1);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(showsMarker(stage.read()));
    const Drawn d = drawnPart(stage.read(), stage.old);
    EXPECT_EQ(d.box, target) << "the whole target is covered all the same";

    // The same picture through the plain twin shows the row.
    PlayTransition(stage.request(rows ? 5 : 7, 4));
    EXPECT_TRUE(showsMarker(stage.read()));
}

INSTANTIATE_TEST_SUITE_P(Effects, OddStretchClose, ::testing::Values(63, 66));

// ---------------------------------------------------------------------------------------
// On the window: transparency, raster operations, stopping.

// The family's effects, as the registry lists them; the plain ones, and the stretched ones.
std::vector<int> familyEffects(bool (*keep)(int))
{
    std::vector<int> list;
    for (const effects::RegisteredEffect& e : effects::RegisteredEffects())
        if (e.shape == effects::CallingShape::Wipe && keep(e.nEffect))
            list.push_back(e.nEffect);
    return list;
}
const std::vector<int> kAllEffects = familyEffects([](int) { return true; });
const std::vector<int> kPlainEffects = familyEffects([](int e) { return !isStretch(e); });
const std::vector<int> kStretchEffects = familyEffects(isStretch);

class OnWindow : public EngineTest {
protected:
    void TearDown() override
    {
        picture.reset();
        EngineTest::TearDown();
    }

    static constexpr Box kTarget{6, 5, 60, 48};

    // A picture of random colours with a block and a scattering of magenta.
    void makePicture()
    {
        picture = std::make_unique<MemoryDc>(kTarget.cx + 8, kTarget.cy + 8, false);
        std::mt19937 rng(7);
        effectstest::fillNeverBlack(picture->surface(), rng);
        for (int y = 10; y < 20; ++y)
            for (int x = 12; x < 30; ++x)
                SetPixel(picture->dc, x, y, kMagenta);
        for (int i = 0; i < 200; ++i)
            SetPixel(picture->dc, int(rng() % unsigned(kTarget.cx + 8)), int(rng() % unsigned(kTarget.cy + 8)), kMagenta);
    }

    void paintOldScreen()
    {
        HBRUSH blue = CreateSolidBrush(kBlue);
        RECT all{0, 0, 150, 120};
        FillRect(dc, &all, blue);
        DeleteObject(blue);
    }

    TRANSINFO request(int effect) const
    {
        // Grain 6: both halves of the stretched close end 1:1 with it.
        return effectRequest(effect, dc, kTarget, picture->dc, 2, 1, 6, 0);
    }

    // Compares every pixel of the target, and a frame of 3 pixels round it, with what the
    // picture pixel says it should be.
    ::testing::AssertionResult screenIs(const std::function<COLORREF(int, int, COLORREF)>& expect) const
    {
        for (int y = kTarget.y - 3; y < kTarget.y + kTarget.cy + 3; ++y)
            for (int x = kTarget.x - 3; x < kTarget.x + kTarget.cx + 3; ++x) {
                const bool inside = x >= kTarget.x && x < kTarget.x + kTarget.cx && y >= kTarget.y
                    && y < kTarget.y + kTarget.cy;
                const COLORREF want = inside ? expect(x, y, GetPixel(picture->dc, 2 + x - kTarget.x, 1 + y - kTarget.y))
                                             : kBlue;
                const COLORREF got = GetPixel(dc, x, y);
                if (got != want)
                    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << std::hex << got
                                                         << ", not " << want;
            }
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<MemoryDc> picture;
};

// Transparency: the old screen stays under the transparent colour, whichever way the
// driver does it: the display driver (method 1), a composed picture when the display cannot
// (method 2, the plain effects still get bTransparent set), the routine itself (method 3,
// the stretched effects).
class Transparency : public OnWindow, public ::testing::WithParamInterface<std::tuple<int, bool>> {
protected:
    void SetUp() override { start(DisplayKind::TrueColor, std::get<1>(GetParam())); }
};

TEST_P(Transparency, TheOldScreenShowsThroughTheTransparentColour)
{
    const int effect = std::get<0>(GetParam());
    ASSERT_EQ(GetDeviceCaps(dc, CAPS1) & C1_TRANSPARENT, std::get<1>(GetParam()) ? C1_TRANSPARENT : 0);
    makePicture();
    paintOldScreen();
    TRANSINFO r = request(effect);
    r.bTransparent = 1;
    r.crTransparent = kMagenta;
    EXPECT_NE(PlayTransition(r), 0);
    EXPECT_TRUE(screenIs([](int, int, COLORREF p) { return p == kMagenta ? kBlue : p; }));
}

INSTANTIATE_TEST_SUITE_P(Effects, Transparency,
    ::testing::Combine(::testing::ValuesIn(kAllEffects), ::testing::Bool()));

using OnPlainWindow = OnWindow;

TEST_F(OnPlainWindow, PlainEffectsPutThePictureDownWithTheRasterOperation)
{
    makePicture();
    for (int effect : kPlainEffects) {
        paintOldScreen();
        TRANSINFO r = request(effect);
        r.dwRop = NOTSRCCOPY;
        PlayTransition(r);
        EXPECT_TRUE(screenIs([](int, int, COLORREF p) { return ~p & 0x00FFFFFFu; })) << "effect " << effect;
    }
}

// The stretched effects scale through the driver's buffer when the target is clipped; only
// then does the raster operation apply (a stretch straight onto the target is a plain copy).
TEST_F(OnPlainWindow, StretchedEffectsUseTheBufferOnAClippedTarget)
{
    makePicture();
    const Box clip{kTarget.x, kTarget.y, 40, 30};
    for (int effect : kStretchEffects) {
        SCOPED_TRACE("effect " + std::to_string(effect));
        paintOldScreen();
        TRANSINFO r = request(effect);
        r.dwRop = NOTSRCCOPY;
        PlayTransition(r);
        EXPECT_TRUE(screenIs([](int, int, COLORREF p) { return p; }));

        paintOldScreen();
        IntersectClipRect(dc, clip.x, clip.y, clip.x + clip.cx, clip.y + clip.cy);
        PlayTransition(r);
        SelectClipRgn(dc, 0);
        EXPECT_TRUE(screenIs([&](int x, int y, COLORREF p) {
            const bool clipped = x >= clip.x + clip.cx || y >= clip.y + clip.cy;
            return clipped ? kBlue : ~p & 0x00FFFFFFu;
        }));
    }
}

// Stopping: Escape pressed during the third step ends the effect right there; the screen
// keeps what the three steps drew, and the target gets its stretch mode back.
class Stopping : public OnWindow, public ::testing::WithParamInterface<int> {};

TEST_P(Stopping, EscapeDuringAStepEndsTheEffectThere)
{
    const int effect = GetParam();
    makePicture();
    paintOldScreen();
    SetPacingMode(PACING_POLL, window);
    SetStretchBltMode(dc, BLACKONWHITE);
    const Image before = readDc(dc, 150, 120);
    Image atThird;
    FrameHook hook;
    hook.onEach = [&](HDC hdc) {
        if (hook.frames == 3) {
            atThird = readDc(hdc, 150, 120);
            PostMessage(window, WM_KEYDOWN, VK_ESCAPE, 0L);
        }
    };
    SetFrameObserver(&hook);
    PlayTransition(request(effect));
    SetFrameObserver(nullptr);
    EXPECT_EQ(hook.frames, 3);
    EXPECT_EQ(GetTransStatus(), TS_STOPPED);
    EXPECT_TRUE(sameImage(readDc(dc, 150, 120), atThird)) << "nothing is drawn after the stop";
    EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);
    const Drawn d = drawnPart(atThird, before);
    EXPECT_GT(d.count, 0);
    EXPECT_LT(d.count, long(kTarget.cx) * kTarget.cy) << "the picture is not complete yet";
}

INSTANTIATE_TEST_SUITE_P(Effects, Stopping, ::testing::ValuesIn(kAllEffects));

} // namespace
