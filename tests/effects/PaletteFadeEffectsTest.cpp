// The palette fades through PlayTransition on the 256-colour display. The window shows an old
// picture in colours of a palette it realized in the foreground; the new picture lies in a
// memory DC that realized its own palette in the background, as a loaded picture does. The
// tests follow what the display shows (GetPixel: the colour of a pixel's hardware entry) and
// what the framebuffer holds (raw indexes) after every step.
#include "../engine/EngineTestSupport.h"
#include "../gdi/GdiTestSupport.h"

#include "EffectsTestSupport.h"
#include "engine/TransInfo.h"
#include "platform/core/CreationFaults.h"
#include "platform/gdi/GdiState.h"
#include "platform/gdi/SystemPalette.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "tests/support/PixelImage.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

using namespace enginetest;
using namespace engine;
using effectstest::Box;
using effectstest::effectRequest;
using effectstest::FrameHook;
using effectstest::liveEverything;
using gditest::makePalette;
using testsupport::PixelImage;
using testsupport::sameImage;

namespace {

constexpr int kScreenW = 48;
constexpr int kScreenH = 36;
constexpr Box kTarget{10, 8, 20, 15};
constexpr COLORREF kBackground = RGB(10, 20, 30);

COLORREF rgbOf(const PALETTEENTRY& e) { return RGB(e.peRed, e.peGreen, e.peBlue); }

const plt::gdi::SystemPalette& hardware() { return plt::gdi::gdiState().display.systemPalette(); }

int reservedEntries()
{
    int n = 0;
    for (int i = 0; i < 256; ++i)
        n += hardware().state(i) == plt::gdi::SystemPalette::EntryState::Reserved;
    return n;
}

bool staticColoursInPlace()
{
    const auto& colors = plt::gdi::SystemPalette::staticColors();
    for (int slot = 0; slot < 20; ++slot) {
        const int i = slot < 10 ? slot : slot + 236;
        const PALETTEENTRY& e = colors[std::size_t(slot)];
        if (hardware().rgb(i) != std::uint32_t((e.peRed << 16) | (e.peGreen << 8) | e.peBlue))
            return false;
    }
    return true;
}

// One fade's step: c of total, from a to b.
COLORREF between(COLORREF a, COLORREF b, int c, int total)
{
    auto mix = [&](int x, int y) { return BYTE((x * (total - c) + y * c) / total); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

class PaletteFadeTest : public EngineTest {
protected:
    void SetUp() override
    {
        start(DisplayKind::Palette256);
        SetBkColor(dc, kBackground);
        // The window's first paint comes now, not in the middle of a test's drawing.
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }
    void TearDown() override
    {
        if (picture) {
            SelectPalette(picture->dc, oldPicturePalette, FALSE);
            picture.reset();
        }
        for (HPALETTE p : palettes)
            DeleteObject(p);
        EngineTest::TearDown();
    }

    // A palette that lives until the end of the test.
    HPALETTE keep(HPALETTE p)
    {
        palettes.push_back(p);
        return p;
    }

    // The old screen: kScreenW x kScreenH pixels in the colours of a palette that the window
    // realized in the foreground, pixel (x, y) of entry index(x, y).
    void showOldScreen(const std::vector<PALETTEENTRY>& colours, const std::function<int(int, int)>& index)
    {
        const HPALETTE p = keep(makePalette(colours));
        const HPALETTE old = SelectPalette(dc, p, FALSE);
        RealizePalette(dc);
        for (int y = 0; y < kScreenH; ++y)
            for (int x = 0; x < kScreenW; ++x)
                SetPixel(dc, x, y, PALETTEINDEX(index(x, y)));
        SelectPalette(dc, old, FALSE);
    }

    // The new picture, of the target's size, in a memory DC that keeps its palette selected.
    void makePicture(const std::vector<PALETTEENTRY>& colours, const std::function<int(int, int)>& index)
    {
        if (picture)
            SelectPalette(picture->dc, oldPicturePalette, FALSE);
        picture = std::make_unique<MemoryDc>(kTarget.cx, kTarget.cy, false);
        oldPicturePalette = SelectPalette(picture->dc, keep(makePalette(colours)), FALSE);
        RealizePalette(picture->dc);
        for (int y = 0; y < kTarget.cy; ++y)
            for (int x = 0; x < kTarget.cx; ++x)
                SetPixel(picture->dc, x, y, PALETTEINDEX(index(x, y)));
    }

    TRANSINFO request(int effect, int grain) const
    {
        return effectRequest(effect, dc, kTarget, picture->dc, 0, 0, grain);
    }

    // The screen with the picture's raw pixels copied into the target.
    PixelImage expectedEnd(const PixelImage& before) const
    {
        PixelImage expected = before;
        const PixelImage pic = readDc(picture->dc, kTarget.cx, kTarget.cy);
        for (int y = 0; y < kTarget.cy; ++y)
            for (int x = 0; x < kTarget.cx; ++x)
                expected.set(kTarget.x + x, kTarget.y + y, pic.at(x, y));
        return expected;
    }
    PixelImage screen() const { return readDc(dc, kScreenW, kScreenH); }
    // The target holds the picture's raw pixels (whatever the rest of the screen holds).
    ::testing::AssertionResult targetShowsThePicture(const PixelImage& before) const
    {
        const PixelImage now = screen();
        const PixelImage expected = expectedEnd(before);
        for (int y = kTarget.y; y < kTarget.bottom(); ++y)
            for (int x = kTarget.x; x < kTarget.right(); ++x)
                if (now.at(x, y) != expected.at(x, y))
                    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") holds " << now.at(x, y)
                                                         << " instead of " << expected.at(x, y);
        return ::testing::AssertionSuccess();
    }
    COLORREF shown(int x, int y) const { return GetPixel(dc, x, y); }
    // What comes after the transition: the messages it left, and a palette of 236 colours of
    // its own realized in the background, which takes every entry that no one holds.
    void afterTheTransition()
    {
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        std::vector<PALETTEENTRY> others;
        for (int i = 0; i < 236; ++i)
            others.push_back({BYTE(1 + i), BYTE(255 - i), 77, 0});
        const HPALETTE old = SelectPalette(dc, keep(makePalette(others)), TRUE);
        RealizePalette(dc);
        SelectPalette(dc, old, TRUE);
    }
    COLORREF shownInTarget(int x, int y) const { return shown(kTarget.x + x, kTarget.y + y); }

    std::unique_ptr<MemoryDc> picture;
    HPALETTE oldPicturePalette = 0;
    std::vector<HPALETTE> palettes;
};

// Two colours that are none of the static ones.
constexpr PALETTEENTRY kOld{40, 60, 200, 0};
constexpr PALETTEENTRY kNew{220, 100, 20, 0};

// ---------------------------------------------------------------------------------------
// Effect 67, one pair (old colour, new colour): every step shows the colour of its place
// between them, by one change of the hardware palette that the window is shown again for,
// with no pixel of the framebuffer drawn.

struct GrainCase {
    int grain;
    int steps;
    int g;     // the grain as the fade takes it
    int total; // (100 / g) x g
};

TEST_F(PaletteFadeTest, FadeIntoShowsEveryStepAtOnceByThePaletteAlone)
{
    const GrainCase cases[] = {{5, 21, 5, 100}, {30, 4, 30, 90}, {0, 101, 1, 100}, {-7, 101, 1, 100},
        {100, 2, 100, 100}, {250, 2, 100, 100}};
    for (const GrainCase& k : cases) {
        SCOPED_TRACE("grain " + std::to_string(k.grain));
        showOldScreen({kOld}, [](int, int) { return 0; });
        // A static colour outside the target.
        SetPixel(dc, 0, 0, RGB(255, 0, 0));
        makePicture({kNew}, [](int, int) { return 0; });
        const PixelImage before = screen();
        std::vector<COLORREF> colours;
        std::vector<PixelImage> frames;
        std::vector<bool> presented;
        FrameHook hook;
        hook.onEach = [&] {
            colours.push_back(shownInTarget(7, 5));
            frames.push_back(screen());
            EXPECT_TRUE(staticColoursInPlace());
            EXPECT_EQ(shown(0, 0), RGB(255, 0, 0)) << "outside the target";
            // The message loop, once idle, shows the window again when the hardware palette
            // changed.
            const long presents = plt::backend::headlessBackend()->presentAlls();
            MSG msg;
            while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
                DispatchMessage(&msg);
            presented.push_back(plt::backend::headlessBackend()->presentAlls() > presents);
        };
        SetFrameObserver(&hook);
        EXPECT_EQ(PlayTransition(request(67, k.grain)), 1);
        SetFrameObserver(nullptr);
        ASSERT_EQ(int(colours.size()), k.steps);
        for (int s = 0; s < k.steps; ++s) {
            EXPECT_EQ(colours[std::size_t(s)], between(rgbOf(kOld), rgbOf(kNew), s * k.g, k.total)) << "step " << s;
            EXPECT_TRUE(sameImage(frames[std::size_t(s)], frames[0])) << "step " << s << " drew pixels";
            if (s > 0) {
                EXPECT_TRUE(presented[std::size_t(s)]) << "step " << s << " not shown";
            }
        }
        EXPECT_TRUE(sameImage(screen(), expectedEnd(before)));
        EXPECT_EQ(shownInTarget(7, 5), rgbOf(kNew));
        EXPECT_EQ(reservedEntries(), 0) << "the fade's entries are settled";
        EXPECT_EQ(GetTransStatus(), TS_RUNNING);
    }
}

// Two old colours in alternate columns, 130 new colours: in storage order (bottom row first)
// pixel s makes the pair (s % 2, s / 2 % 130), so pixels 236 to 259 bring pairs beyond the
// 236th, which share merged entry 1, the pair (old colour 1, new colour 0).
TEST_F(PaletteFadeTest, PairsBeyondThe236thShareEntryOneUntilTheFinalCopy)
{
    const PALETTEENTRY oldColours[2] = {{30, 30, 200, 0}, {220, 60, 60, 0}};
    std::vector<PALETTEENTRY> newColours;
    for (int j = 0; j < 130; ++j)
        newColours.push_back({BYTE(2 + j), 100, 150, 0});
    showOldScreen({oldColours[0], oldColours[1]}, [](int x, int) { return x % 2; });
    const auto storage = [](int x, int y) { return (kTarget.cy - 1 - y) * kTarget.cx + x; };
    makePicture(newColours, [&](int x, int y) { return storage(x, y) / 2 % 130; });
    const PixelImage before = screen();
    std::vector<COLORREF> first;
    std::vector<COLORREF> last;
    FrameHook hook;
    hook.onEach = [&] {
        std::vector<COLORREF>& into = hook.frames == 1 ? first : last;
        into.clear();
        for (int y = 0; y < kTarget.cy; ++y)
            for (int x = 0; x < kTarget.cx; ++x)
                into.push_back(shownInTarget(x, y));
    };
    SetFrameObserver(&hook);
    EXPECT_EQ(PlayTransition(request(67, 5)), 1);
    SetFrameObserver(nullptr);
    ASSERT_EQ(hook.frames, 21);
    for (int y = 0; y < kTarget.cy; ++y)
        for (int x = 0; x < kTarget.cx; ++x) {
            const int s = storage(x, y);
            const bool late = s >= 236 && s < 260;
            const std::size_t at = std::size_t(y * kTarget.cx + x);
            EXPECT_EQ(first[at], rgbOf(late ? oldColours[1] : oldColours[s % 2])) << "s = " << s;
            EXPECT_EQ(last[at], rgbOf(late ? newColours[0] : newColours[std::size_t(s / 2 % 130)])) << "s = " << s;
        }
    // The final copy's pixels name the entries the picture was drawn with, in the order of its
    // palette, not of the pairs: the display holds their colours again.
    EXPECT_TRUE(sameImage(screen(), expectedEnd(before)));
    for (int y = 0; y < kTarget.cy; ++y)
        for (int x = 0; x < kTarget.cx; ++x)
            ASSERT_EQ(shownInTarget(x, y), rgbOf(newColours[std::size_t(storage(x, y) / 2 % 130)]));
}

// ---------------------------------------------------------------------------------------
// Effects 68 to 73. The old screen holds an animatable colour and four static ones (black,
// white, dark red, bright red), inside and outside the target; the picture has one colour
// that is on the screen and one that is not. After the fade out (step 21 at grain 5) the
// colours of the fade set show the background colour everywhere on the screen; the others
// keep theirs. The last step shows the picture in its own colours (Fg) or in the nearest
// colours of the screen (Bg); the final copy puts the true picture down.

struct FadeSetCase {
    int effect;
    bool blackAndWhiteFade;
    bool otherStaticsFade;
    bool screenColours;
};

TEST_F(PaletteFadeTest, FadeOutInTakesTheStaticColoursOfItsFadeSet)
{
    const FadeSetCase cases[] = {{68, true, true, false}, {69, false, true, false}, {70, false, false, false},
        {71, true, true, true}, {72, false, true, true}, {73, false, false, true}};
    // The window's palette fills all 236 entries, so the picture's second colour finds no
    // entry of its own and its pixels take the nearest colour of the screen, (200, 232, 8).
    const PALETTEENTRY grey{90, 90, 90, 0};
    const PALETTEENTRY far{200, 240, 20, 0};
    std::vector<PALETTEENTRY> screenColours{grey};
    for (int i = 0; screenColours.size() < 236; ++i)
        screenColours.push_back({BYTE(136 + 32 * (i / 64)), BYTE(8 + 32 * (i / 8 % 8)), BYTE(8 + 32 * (i % 8)), 0});
    // Columns of the old screen: grey, black, white, dark red, bright red.
    const COLORREF statics[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(191, 0, 0), RGB(255, 0, 0)};
    for (const FadeSetCase& k : cases) {
        SCOPED_TRACE("effect " + std::to_string(k.effect));
        showOldScreen(screenColours, [](int, int) { return 0; });
        for (int y = 0; y < kScreenH; ++y)
            for (int x = 0; x < kScreenW; ++x)
                if (x % 5 != 0)
                    SetPixel(dc, x, y, statics[x % 5 - 1]);
        makePicture({grey, far}, [](int x, int) { return x % 2; });
        const PixelImage before = screen();
        const COLORREF background = rgbOf({10, 20, 30, 0});
        std::vector<COLORREF> fadedOut;
        std::vector<COLORREF> fadedIn;
        std::vector<PixelImage> raw;
        FrameHook hook;
        hook.onEach = [&] {
            EXPECT_TRUE(staticColoursInPlace());
            raw.push_back(screen());
            std::vector<COLORREF> now;
            for (int x = 0; x < 5; ++x)
                now.push_back(shown(x, 1)); // outside the target
            for (int x = 0; x < 2; ++x)
                now.push_back(shownInTarget(x, 3));
            (hook.frames == 21 ? fadedOut : fadedIn) = now;
        };
        SetFrameObserver(&hook);
        EXPECT_EQ(PlayTransition(request(k.effect, 5)), 1);
        SetFrameObserver(nullptr);
        ASSERT_EQ(hook.frames, 42);
        ASSERT_EQ(fadedOut.size(), 7u);
        EXPECT_EQ(fadedOut[0], background) << "grey";
        EXPECT_EQ(fadedOut[1], k.blackAndWhiteFade ? background : statics[0]) << "black";
        EXPECT_EQ(fadedOut[2], k.blackAndWhiteFade ? background : statics[1]) << "white";
        EXPECT_EQ(fadedOut[3], k.otherStaticsFade ? background : statics[2]) << "dark red";
        EXPECT_EQ(fadedOut[4], k.otherStaticsFade ? background : statics[3]) << "bright red";
        // The picture's colours at the last step.
        EXPECT_EQ(fadedIn[5], rgbOf(grey));
        EXPECT_EQ(fadedIn[6], k.screenColours ? RGB(200, 232, 8) : rgbOf(far))
            << "the colour that is not on the screen";
        // No pixel drawn within either fade: the framebuffer changes once, between them.
        for (int s = 1; s < 21; ++s)
            EXPECT_TRUE(sameImage(raw[std::size_t(s)], raw[0])) << "step " << s;
        for (int s = 22; s < 42; ++s)
            EXPECT_TRUE(sameImage(raw[std::size_t(s)], raw[21])) << "step " << s;
        EXPECT_TRUE(targetShowsThePicture(before));
        EXPECT_EQ(reservedEntries(), 0);
        EXPECT_EQ(GetTransStatus(), TS_RUNNING);
    }
}

// The fades that take static colours along redraw the whole window in animatable copies of
// them and fade it all out and in. Once the transition has ended, every pixel outside the
// target shows the colour it showed before, whether a static colour (white, black, or dark
// red, which only the fade set of all but black and white takes along too) or one of the
// screen's own, and the target shows the picture.
TEST_F(PaletteFadeTest, NothingOutsideTheTargetChangesColour)
{
    const PALETTEENTRY grey{90, 90, 90, 0};
    const PALETTEENTRY far{200, 240, 20, 0};
    std::vector<PALETTEENTRY> screenColours{grey};
    for (int i = 0; screenColours.size() < 236; ++i)
        screenColours.push_back({BYTE(136 + 32 * (i / 64)), BYTE(8 + 32 * (i / 8 % 8)), BYTE(8 + 32 * (i % 8)), 0});
    const auto inTarget = [](int x, int y) {
        return x >= kTarget.x && x < kTarget.right() && y >= kTarget.y && y < kTarget.bottom();
    };
    for (const COLORREF surround : {RGB(255, 255, 255), RGB(0, 0, 0), RGB(191, 0, 0)})
        for (int effect = 67; effect <= 73; ++effect) {
            SCOPED_TRACE("effect " + std::to_string(effect) + ", surround " + std::to_string(surround));
            // Two rows of the screen's colours above a surround of the static colour.
            showOldScreen(screenColours, [](int x, int y) { return (x + 7 * y) % 236; });
            for (int y = 2; y < kScreenH; ++y)
                for (int x = 0; x < kScreenW; ++x)
                    if (!inTarget(x, y))
                        SetPixel(dc, x, y, surround);
            makePicture({grey, far}, [](int x, int) { return x % 2; });
            const PixelImage before = screen();
            std::vector<COLORREF> colours;
            for (int y = 0; y < kScreenH; ++y)
                for (int x = 0; x < kScreenW; ++x)
                    colours.push_back(shown(x, y));
            EXPECT_EQ(PlayTransition(request(effect, 20)), 1);
            EXPECT_EQ(GetTransStatus(), TS_RUNNING);
            afterTheTransition();
            int changed = 0;
            for (int y = 0; y < kScreenH; ++y)
                for (int x = 0; x < kScreenW; ++x)
                    if (!inTarget(x, y) && shown(x, y) != colours[std::size_t(y * kScreenW + x)]) {
                        if (changed++ == 0)
                            ADD_FAILURE() << "(" << x << ", " << y << ") shows " << std::hex << shown(x, y)
                                          << " instead of " << colours[std::size_t(y * kScreenW + x)];
                    }
            EXPECT_EQ(changed, 0) << "pixels outside the target in another colour";
            EXPECT_TRUE(targetShowsThePicture(before));
            EXPECT_EQ(reservedEntries(), 0);
            EXPECT_TRUE(staticColoursInPlace());
        }
}

// The screen's closest pair, hardware entries 20 and 21 (distance 1), merges first; then 19
// merges into 20 (distance 4), which is gone already: the pixels of 19 follow on to 21 and keep
// a colour near their own, instead of the static colour that entry 20 receives.
TEST_F(PaletteFadeTest, AMergeIntoAnEntryMergedAwayFollowsItsPartner)
{
    std::vector<PALETTEENTRY> colours;
    for (int i = 0; colours.size() < 236; ++i) {
        if (colours.size() == 9)
            colours.insert(colours.end(), {{100, 100, 102, 0}, {100, 100, 100, 0}, {101, 100, 100, 0}});
        colours.push_back({BYTE(136 + 32 * (i / 64)), BYTE(8 + 32 * (i / 8 % 8)), BYTE(8 + 32 * (i % 8)), 0});
    }
    showOldScreen(colours, [](int x, int) { return 9 + x % 3; }); // hardware 19, 20, 21
    makePicture({kNew}, [](int, int) { return 0; });
    std::vector<COLORREF> first;
    FrameHook hook;
    hook.onEach = [&] {
        if (hook.frames == 1)
            first = {shown(0, 0), shown(1, 0), shown(2, 0)};
    };
    SetFrameObserver(&hook);
    PlayTransition(request(68, 5));
    SetFrameObserver(nullptr);
    ASSERT_EQ(first.size(), 3u);
    for (COLORREF c : first)
        EXPECT_EQ(c, RGB(101, 100, 100));
}

// A 24-bit picture with more colours than a palette holds is shown through a colour cube of
// 256 entries, three of which are static colours (black and the two greys): realized in the
// background behind an old screen, its entry k does not land on hardware entry 10 + k, and
// its later entries find no free one. Every fade must still end with the target in exactly
// the colours the picture shows in its own DC, as a plain copy (effect 0) leaves it.
TEST_F(PaletteFadeTest, A24BitPictureEndsInTheColoursAPlainCopyShows)
{
    std::vector<PALETTEENTRY> cube;
    for (int i = 0; i < 256; ++i)
        cube.push_back({BYTE(32 * (i % 8)), BYTE(32 * (i / 8 % 8)), BYTE(64 * (i / 64)), 0});
    // 300 distinct colours, one a pixel, spread over the whole cube.
    const int cx = kTarget.cx;
    const int cy = kTarget.cy;
    const int stride = (cx * 3 + 3) / 4 * 4;
    std::vector<BYTE> bits(std::size_t(stride * cy));
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            const int n = y * cx + x;
            BYTE* p = &bits[std::size_t(y * stride + x * 3)];
            p[0] = BYTE(n * 13 % 256);       // blue
            p[1] = BYTE(n * 7 % 256);        // green
            p[2] = BYTE(255 - n * 11 % 256); // red
        }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = cx;
    info.bmiHeader.biHeight = cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;

    std::vector<PALETTEENTRY> oldColours;
    for (int i = 0; i < 40; ++i)
        oldColours.push_back({BYTE(3 + 6 * i), 77, BYTE(250 - 6 * i), 0});
    for (int effect : {0, 67, 68, 69, 70, 71, 72, 73}) {
        SCOPED_TRACE("effect " + std::to_string(effect));
        showOldScreen(oldColours, [](int x, int y) { return (x + 3 * y) % 40; });
        makePicture(cube, [](int, int) { return 0; });
        ASSERT_EQ(SetDIBitsToDevice(picture->dc, 0, 0, UINT(cx), UINT(cy), 0, 0, 0, UINT(cy), bits.data(), &info,
                      DIB_RGB_COLORS),
            cy);
        std::vector<COLORREF> colours;
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x)
                colours.push_back(GetPixel(picture->dc, x, y));
        ASSERT_GT(std::set<COLORREF>(colours.begin(), colours.end()).size(), 100u) << "a picture of many colours";
        EXPECT_EQ(PlayTransition(request(effect, 25)), 1);
        EXPECT_EQ(GetTransStatus(), TS_RUNNING);
        int wrong = 0;
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x)
                wrong += shownInTarget(x, y) != colours[std::size_t(y * cx + x)];
        EXPECT_EQ(wrong, 0) << "pixels of the target in a colour the picture does not show there";
        EXPECT_EQ(reservedEntries(), 0);
        EXPECT_TRUE(staticColoursInPlace());
    }
}

// ---------------------------------------------------------------------------------------
// A stop: the fade into the picture still ends on it; a fade out/in leaves the screen in the
// colours of the step that saw the stop. Either way no entry stays reserved for a palette
// that is gone, and the static colours are where they were.

struct StopCase {
    int effect;
    int stopAt;
    bool endsOnThePicture;
};

TEST_F(PaletteFadeTest, AStopLeavesAConsistentPalette)
{
    for (const StopCase& k : {StopCase{67, 5, true}, StopCase{70, 5, false}, StopCase{70, 30, false}}) {
        SCOPED_TRACE("effect " + std::to_string(k.effect) + " stopped at step " + std::to_string(k.stopAt));
        showOldScreen({kOld}, [](int, int) { return 0; });
        makePicture({kNew}, [](int, int) { return 0; });
        const PixelImage before = screen();
        COLORREF atStop = 0;
        PixelImage rawAtStop;
        FrameHook hook;
        hook.stopAt = k.stopAt;
        hook.onEach = [&] {
            atStop = shownInTarget(3, 3);
            rawAtStop = screen();
        };
        SetFrameObserver(&hook);
        PlayTransition(request(k.effect, 5));
        SetFrameObserver(nullptr);
        EXPECT_EQ(hook.frames, k.stopAt);
        EXPECT_EQ(GetTransStatus(), TS_STOPPED);
        EXPECT_EQ(reservedEntries(), 0);
        EXPECT_TRUE(staticColoursInPlace());
        if (k.endsOnThePicture) {
            EXPECT_TRUE(sameImage(screen(), expectedEnd(before)));
        } else {
            EXPECT_TRUE(sameImage(screen(), rawAtStop)) << "nothing drawn after the stop";
            EXPECT_EQ(shownInTarget(3, 3), atStop) << "the colours of the stopped step";
        }
    }
}

// Another window realizes a palette while effect 67 fades. In the background it shares no
// entry of the fade and takes none: the fade's colours go on as before. In the foreground it
// takes the hardware palette over, and the fade's later steps change only the fade's own
// palette, not the display; the final copy still puts the picture down, and nothing stays
// reserved.
TEST_F(PaletteFadeTest, AnotherWindowRealizingItsPaletteMidFade)
{
    const HWND other
        = CreateWindow("EngineTest", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 60, 40, 0, 0, 0, nullptr);
    ASSERT_NE(other, 0);
    const HDC otherDc = GetDC(other);
    const HPALETTE otherPalette = keep(makePalette({{1, 2, 3, 0}, {230, 210, 190, 0}, kNew}));
    for (bool background : {true, false}) {
        SCOPED_TRACE(background ? "background" : "foreground");
        showOldScreen({kOld}, [](int, int) { return 0; });
        makePicture({kNew}, [](int, int) { return 0; });
        const PixelImage before = screen();
        std::vector<COLORREF> colours;
        FrameHook hook;
        hook.onEach = [&] {
            colours.push_back(shownInTarget(5, 5));
            if (hook.frames == 10) {
                const HPALETTE old = SelectPalette(otherDc, otherPalette, background);
                RealizePalette(otherDc);
                SelectPalette(otherDc, old, TRUE);
            }
        };
        SetFrameObserver(&hook);
        EXPECT_EQ(PlayTransition(request(67, 5)), 1);
        SetFrameObserver(nullptr);
        ASSERT_EQ(colours.size(), 21u);
        if (background) {
            for (int s = 10; s < 21; ++s)
                EXPECT_EQ(colours[std::size_t(s)], between(rgbOf(kOld), rgbOf(kNew), s * 5, 100)) << "step " << s;
        } else {
            EXPECT_EQ(colours[20], colours[10]) << "the display no longer follows the fade";
        }
        EXPECT_TRUE(sameImage(screen(), expectedEnd(before)));
        EXPECT_EQ(reservedEntries(), 0);
    }
    ReleaseDC(other, otherDc);
    DestroyWindow(other);
}

// Whichever creation fails (a snapshot, an image, a palette buffer, the pair table, a
// palette), the fade releases all it made, leaves no entry reserved, and either reports the
// failure or ends on the picture. (The Bg fades end on the driver's copy of the picture in
// the screen's colours, which a failure in the driver may make coarser: their end is not
// compared.) Outside the target no colour changes, white and black pixels included, which
// the fades of all colours redraw in copies of theirs. When the merge of effect 67 fails, two
// fades go through the background colour, which the target shows at the end of the first.
TEST_F(PaletteFadeTest, ReleasesEverythingWhenACreationFails)
{
    constexpr int kGrain = 20; // 6 steps a fade
    const auto showOld = [&] {
        showOldScreen({kOld, {0, 200, 100, 0}}, [](int x, int y) { return (x + y) % 2; });
        for (int x = 0; x < kScreenW; ++x) {
            SetPixel(dc, x, 0, RGB(255, 255, 255));
            SetPixel(dc, x, 1, RGB(0, 0, 0));
        }
    };
    const auto outside = [&] {
        std::vector<COLORREF> colours;
        for (int y = 0; y < kScreenH; ++y)
            for (int x = 0; x < kScreenW; ++x)
                if (x < kTarget.x || x >= kTarget.right() || y < kTarget.y || y >= kTarget.bottom())
                    colours.push_back(shown(x, y));
        return colours;
    };
    for (int effect : {67, 68, 69, 71, 73}) {
        SCOPED_TRACE("effect " + std::to_string(effect));
        showOld();
        makePicture({kNew, {90, 90, 90, 0}}, [](int x, int) { return x % 2; });
        const PixelImage before = screen();
        const std::vector<COLORREF> around = outside();
        plt::failCreationAt(0);
        PlayTransition(request(effect, kGrain));
        const long creations = plt::creationsMade();
        bool throughBackground = false;
        for (long n = 1; n <= creations; ++n) {
            SCOPED_TRACE("creation " + std::to_string(n) + " of " + std::to_string(creations) + " fails");
            showOld();
            const std::size_t live = liveEverything();
            std::vector<COLORREF> colours;
            FrameHook hook;
            hook.onEach = [&] { colours.push_back(shownInTarget(4, 4)); };
            SetFrameObserver(&hook);
            plt::failCreationAt(n);
            const WORD result = PlayTransition(request(effect, kGrain));
            plt::failCreationAt(0);
            SetFrameObserver(nullptr);
            EXPECT_EQ(liveEverything(), live);
            EXPECT_EQ(reservedEntries(), 0);
            EXPECT_TRUE(staticColoursInPlace());
            // A failure the fade could not undo is reported.
            const bool completeOrNotBegun = GetTransStatus() == TS_RUNNING || colours.empty();
            afterTheTransition();
            if (completeOrNotBegun) {
                EXPECT_TRUE(outside() == around) << "a colour outside the target changed";
            }
            if (GetTransStatus() == TS_RUNNING && result != 0 && effect < 71) {
                EXPECT_TRUE(targetShowsThePicture(before));
            }
            if (effect == 67 && colours.size() == 12) {
                throughBackground = true;
                EXPECT_EQ(colours[5], kBackground);
            }
        }
        if (effect == 67) {
            EXPECT_TRUE(throughBackground) << "no failure led to the two fades";
        }
    }
}

} // namespace
