// The intro driven through the main window's messages: what each step brings in, where, with
// which effect and motion; the Continue box between steps; Escape in every step; the intro
// again from "&Run Logo"; missing pictures; memory running out part-way.
#include "DemoTestSupport.h"

#include "demo/Intro.h"
#include "demo/MotionEntry.h"
#include "demo/SlideShow.h"
#include "engine/EffectCall.h"
#include "engine/EffectCatalogue.h"
#include "engine/Pacing.h"
#include "engine/TransStatus.h"
#include "images/DibPalette.h"
#include "path/Motion.h"
#include "platform/core/CreationFaults.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/NativeEvents.h"
#include "tests/effects/EffectsTestSupport.h"
#include "tests/gdi/GdiTestSupport.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace demotest;
using namespace demo;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kIntroColour = RGB(60, 160, 196);

// The test pictures: pixel (x, y) of picture `base` is red x, green y, blue base + 2 (x / 256),
// so a pixel on the screen tells which picture and which place of it is shown. Around
// every cut-out the intro uses, the 2 x 2 pixels at (2, 2) from its corner have the intro's
// transparent colour (no coded pixel has that blue).
enum PictureBase { kSplash = 20, kLogo = 40, kBanner = 60, kWelcome = 80 };

COLORREF coded(PictureBase base, int x, int y)
{
    return RGB(x & 255, y & 255, base + 2 * (x >> 8));
}

struct Place {
    int x, y, cx, cy;
};

// What one effect routine was asked to do, and what the target showed when it returned.
struct Seen {
    int effect, x, y, cx, cy, grain, subGrain, delay;
    COLORREF corner = CLR_INVALID; // the target's top-left pixel
    COLORREF under = CLR_INVALID;  // the pixel at (2, 2) of the target before the routine
    COLORREF patch = CLR_INVALID;  // and after it
    int motionFrames = 0;          // frame steps taken after the routine returned
};

// Puts itself in front of every effect routine and watches every frame: records the
// transitions, checks the moving picture against the places a test expects, and acts (as a
// user would) at the first frame of chosen transitions.
struct Recorder : engine::FrameObserver {
    std::array<engine::EffectRoutine, engine::kEffectCount> originals{};
    std::vector<Seen> seen;
    bool inRoutine = false;
    // Motion places to check, by transition and entry, with the colours of the moving
    // picture's top-left and bottom-right corners.
    struct MotionCheck {
        std::map<int, Place> places;
        COLORREF topLeft, bottomRight;
    };
    std::map<int, MotionCheck> motions;
    std::vector<std::string> misplaced;
    std::map<int, std::function<void()>> actions; // by transition number

    void onFrame(HDC hdc, int) override
    {
        if (seen.empty())
            return;
        const int transition = int(seen.size()) - 1;
        if (const auto action = actions.extract(transition))
            action.mapped()();
        if (inRoutine)
            return;
        // Motion frame i is taken before the picture moves to entry i: it shows entry i - 1.
        const int entry = seen.back().motionFrames++ - 1;
        const auto check = motions.find(transition);
        if (check == motions.end())
            return;
        const auto place = check->second.places.find(entry);
        if (place == check->second.places.end())
            return;
        const Place& p = place->second;
        if (GetPixel(hdc, p.x, p.y) != check->second.topLeft
            || GetPixel(hdc, p.x + p.cx - 1, p.y + p.cy - 1) != check->second.bottomRight)
            misplaced.push_back("transition " + std::to_string(transition) + " entry " + std::to_string(entry));
    }
};

Recorder* recorder = nullptr;

WORD recordingRoutine(const engine::EffectCall& c)
{
    Recorder& r = *recorder;
    r.seen.push_back({c.nEffect, c.xDest, c.yDest, c.cxDest, c.cyDest, c.nGrain, c.nSubGrain, c.nDelay});
    r.seen.back().under = GetPixel(c.hdcDest, c.xDest + 2, c.yDest + 2);
    r.inRoutine = true;
    const engine::EffectRoutine original = r.originals[std::size_t(c.nEffect)];
    const WORD result = original ? original(c)
                                 : WORD(BitBlt(c.hdcDest, c.xDest, c.yDest, c.cxDest, c.cyDest, c.hdcSrc, c.xSrc,
                                       c.ySrc, c.dwRop)); // effect 0 has no routine of its own
    r.inRoutine = false;
    r.seen.back().corner = GetPixel(c.hdcDest, c.xDest, c.yDest);
    r.seen.back().patch = GetPixel(c.hdcDest, c.xDest + 2, c.yDest + 2);
    return result;
}

// One transition as the intro asks for it; the picture's corner colour, and whether the
// intro's colour is left out.
struct Expected {
    int effect, x, y, cx, cy, grain, subGrain, delay;
    COLORREF corner;
    bool transparent;
};

constexpr int kDefault = -1; // the catalogue's value for the target's size

// Transitions 0-9: the picture steps, with the test pictures' sizes (the splash 48 x 32, the
// welcome card 40 x 30 are shown whole).
const std::vector<Expected> kPictureSteps = {
    {100, 0, 0, 48, 32, 12, 1, 10, coded(kSplash, 0, 0), false},
    {76, 110, 165, 390, 85, 4, 30, 20, coded(kLogo, 0, 65), false},
    {62, 110, 100, 270, 52, 4, 0, 0, coded(kLogo, 0, 0), false},
    {32, 180, 300, 120, 52, 0, 0, 50, coded(kLogo, 270, 0), true},
    {60, 90, 40, 388, 56, 8, 0, 0, coded(kLogo, 0, 150), true},
    {44, 0, 0, 617, 230, kDefault, kDefault, kDefault, coded(kBanner, 0, 0), false},
    {22, 15, 100, 602, 75, 10, 0, 1, coded(kBanner, 15, 100), false},
    {22, 15, 100, 602, 75, 10, 0, 1, coded(kBanner, 15, 100), false},
    {0, 375, 197, 82, 33, 0, 0, 0, coded(kBanner, 375, 197), true},
    {36, 0, 0, 40, 30, kDefault, kDefault, kDefault, coded(kWelcome, 0, 0), false},
};
constexpr int kFirstTransitionOfStep[] = {0, 5, 9, 10};
constexpr std::array<int, 16> kTileEffects{7, 95, 30, 83, 9, 11, 80, 32, 36, 37, 40, 44, 46, 18, 100, 98};

class IntroTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        writePictures();
        MainWindowTest::SetUp();
        program().introCounter = 1;
        rec = Recorder{};
        continueBoxes = 0;
        beforeContinue = nullptr;
        engine::SetPacingMode(engine::PACING_NONE, 0);
        recorder = &rec;
        for (int e = 0; e < engine::kEffectCount; ++e)
            rec.originals[std::size_t(e)] = engine::SetEffectRoutine(e, recordingRoutine);
        engine::SetFrameObserver(&rec);
        headless().setOnShow([this](HWND dialog) {
            ++continueBoxes;
            if (beforeContinue)
                beforeContinue();
            PostMessage(dialog, WM_COMMAND, IDOK, 0L);
        });
    }
    void TearDown() override
    {
        headless().setOnShow(nullptr);
        engine::SetFrameObserver(nullptr);
        for (int e = 0; e < engine::kEffectCount; ++e)
            engine::SetEffectRoutine(e, rec.originals[std::size_t(e)]);
        recorder = nullptr;
        plt::failCreationAt(0);
        MainWindowTest::TearDown();
        DeleteFilePalette();
    }

    // The four pictures, each with the least size the intro's cut-outs allow (the splash and
    // the welcome card smaller than the window). Written in upper case: the intro asks for
    // PELTRl3.DIB and PELTRl2.DIB.
    void writePictures()
    {
        writePicture("PELTR.DIB", 48, 32, kSplash, {{0, 0}});
        writePicture("PELTRL.DIB", 390, 206, kLogo, {{0, 0}, {0, 65}, {270, 0}, {0, 150}});
        writePicture("PELTRL3.DIB", 617, 230, kBanner, {{0, 0}, {15, 100}, {375, 197}});
        writePicture("PELTRL2.DIB", 40, 30, kWelcome, {{0, 0}});
    }
    void writePicture(const std::string& name, int width, int height, PictureBase base, std::vector<POINT> cutOuts)
    {
        writeTrueColorPicture(dir, name, width, height, [&](int x, int y) {
            for (const POINT& c : cutOuts)
                if (x - c.x >= 2 && x - c.x < 4 && y - c.y >= 2 && y - c.y < 4)
                    return kIntroColour;
            return coded(base, x, y);
        });
    }

    // Dispatches messages until `done` holds (false after 20 s), then what is queued.
    bool pumpUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 4000 && !done(); ++i)
            pump(std::chrono::milliseconds(5));
        pump(std::chrono::milliseconds(0));
        return done();
    }

    RECT client() const
    {
        RECT r{};
        GetClientRect(main, &r);
        return r;
    }
    // Every transition of a whole intro in this window: the picture steps, then the tiles.
    std::vector<Expected> wholeIntro() const
    {
        std::vector<Expected> all = kPictureSteps;
        const RECT c = client();
        const int w = c.right / 4;
        std::size_t n = 0;
        for (int top = 0; top < c.bottom; top += w)
            for (int left = 0; left < c.right; left += w, ++n)
                all.push_back({kTileEffects[n % 16], left, top, w, w, kDefault, kDefault, 4, kWhite, false});
        return all;
    }
    void expectTransitions(const std::vector<Expected>& expected)
    {
        ASSERT_EQ(rec.seen.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Expected& e = expected[i];
            const Seen& s = rec.seen[i];
            SCOPED_TRACE("transition " + std::to_string(i));
            EXPECT_EQ(std::tuple(s.effect, s.x, s.y, s.cx, s.cy), std::tuple(e.effect, e.x, e.y, e.cx, e.cy));
            const engine::EFFECTDEFAULTS d = engine::GetEffectDefaults(e.effect, e.cx, e.cy);
            EXPECT_EQ(s.grain, e.grain == kDefault ? d.nGrain : e.grain);
            EXPECT_EQ(s.subGrain, e.subGrain == kDefault ? d.nSubGrain : e.subGrain);
            EXPECT_EQ(s.delay, e.delay == kDefault ? d.nDelay : e.delay);
            EXPECT_EQ(s.corner, e.corner);
            // The intro's colour shows in the opaque pieces and is left out of the others.
            if (e.corner != kWhite) {
                EXPECT_EQ(s.patch, e.transparent ? s.under : kIntroColour);
            }
        }
    }
    std::vector<std::string> messages()
    {
        std::vector<std::string> texts;
        for (const auto& box : headless().messageBoxes())
            texts.push_back(box.text);
        return texts;
    }

    // Opens the program again on a slide list of one grey 40 x 30 picture brought in by
    // effect 5, whose time on the screen is `interval` ms.
    void openWithASlide(int interval)
    {
        writeTrueColorPicture(dir, "S.BMP", 40, 30, [](int, int) { return kSlideGrey; });
        TearDown();
        dir.write("PELTRANO.INI", "[Last Information]\nNUMFILES=0\n[SLIDE0]\nNAME=S.BMP\nEFFECT=5\nGRAIN=2\n"
                                  "DELAY=1\nTIMEINTERVAL=" + std::to_string(interval) + "\n");
        SetUp();
        SetActiveWindow(main);
    }
    static constexpr COLORREF kSlideGrey = RGB(90, 90, 90);

    // Escape pressed at the first frame of a transition.
    void escapeAt(int transition)
    {
        rec.actions[transition] = [this] { SendMessage(main, WM_KEYDOWN, VK_ESCAPE, 0L); };
    }

    Recorder rec;
    int continueBoxes = 0;
    std::function<void()> beforeContinue; // runs while a Continue box waits
};

TEST_F(IntroTest, TheStartUpIntroPlaysFourStepsWithContinueBoxesBetweenThenTheShow)
{
    // Where the moving pieces are at chosen entries: the line's ends, the arc's top, its
    // points where truncation makes it lopsided, and the loop as the tag grows and shrinks.
    rec.motions[3] = {{{0, {185, 296, 120, 52}}, {1, {189, 292, 120, 52}}, {48, {377, 104, 120, 52}}},
        coded(kLogo, 270, 0), coded(kLogo, 389, 51)};
    rec.motions[4] = {{{0, {90, 40, 388, 56}}, {1, {103, 41, 388, 56}}, {5, {154, 62, 388, 56}},
                          {12, {199, 144, 388, 56}}, {13, {199, 156, 388, 56}}, {21, {143, 246, 388, 56}}},
        coded(kLogo, 0, 150), coded(kLogo, 387, 205)};
    rec.motions[8] = {{{0, {371, 196, 82, 33}}, {1, {378, 192, 83, 34}}, {17, {529, 31, 99, 50}},
                          {50, {35, 82, 132, 83}}, {100, {455, 193, 172, 123}}, {108, {369, 198, 92, 43}}},
        coded(kBanner, 375, 197), coded(kBanner, 456, 229)};

    ASSERT_TRUE(pumpUntil([] { return program().runState == RUN_SLIDESHOW; }));
    expectTransitions(wholeIntro());
    EXPECT_EQ(continueBoxes, 3) << "after steps 1, 2 and 3";
    EXPECT_EQ(program().introCounter, INTRO_DONE);
    EXPECT_TRUE(messages().empty()) << "PELTRl3.DIB and PELTRl2.DIB are found in any case";

    EXPECT_EQ(rec.seen[3].motionFrames, 50);
    EXPECT_EQ(rec.seen[4].motionFrames, 25);
    EXPECT_EQ(rec.seen[8].motionFrames, 110);
    EXPECT_TRUE(rec.misplaced.empty()) << rec.misplaced.front();
    for (std::size_t i : {0u, 1u, 2u, 5u, 6u, 7u, 9u})
        EXPECT_EQ(rec.seen[i].motionFrames, 0) << i;
}

TEST_F(IntroTest, PicturesStayWhereTheirStepsLeaveThem)
{
    int checked = 0;
    beforeContinue = [&] {
        HDC hdc = GetDC(main);
        if (continueBoxes == 1) {
            EXPECT_EQ(GetPixel(hdc, 381, 100), coded(kLogo, 270, 0)) << "the star at the line's end";
            EXPECT_EQ(GetPixel(hdc, 103, 259), coded(kLogo, 0, 150)) << "the band at the arc's end";
            EXPECT_EQ(GetPixel(hdc, 110, 165), coded(kLogo, 0, 65)) << "the title band, uncovered again";
            EXPECT_NE(GetPixel(hdc, 181, 301), coded(kLogo, 271, 1)) << "nothing left at the star's first place";
            ++checked;
        } else if (continueBoxes == 2) {
            EXPECT_EQ(GetPixel(hdc, 375, 197), coded(kBanner, 375, 197)) << "the tag back at its place and size";
            EXPECT_EQ(GetPixel(hdc, 456, 229), coded(kBanner, 456, 229));
            ++checked;
        }
        ReleaseDC(main, hdc);
    };
    ASSERT_TRUE(pumpUntil([] { return program().runState == RUN_SLIDESHOW; }));
    EXPECT_EQ(checked, 2);
}

TEST_F(IntroTest, EscapeInAnyStartUpStepWhitensTheWindowAndStartsTheShow)
{
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        TearDown();
        SetUp();
        escapeAt(kFirstTransitionOfStep[step - 1]);
        ASSERT_TRUE(pumpUntil([] { return program().runState == RUN_SLIDESHOW; }));
        EXPECT_EQ(int(rec.seen.size()), kFirstTransitionOfStep[step - 1] + 1) << "nothing after the stopped one";
        EXPECT_EQ(continueBoxes, step - 1);
        EXPECT_EQ(program().introCounter, INTRO_DONE);
        EXPECT_TRUE(messages().empty());
        HDC hdc = GetDC(main);
        const RECT c = client();
        for (POINT p : {POINT{0, 0}, POINT{200, 120}, POINT{c.right - 1, c.bottom - 1}})
            EXPECT_EQ(GetPixel(hdc, p.x, p.y), kWhite) << p.x << ", " << p.y;
        ReleaseDC(main, hdc);
    }
}

TEST_F(IntroTest, AnotherWindowTakingTheActivationEndsTheIntroAfterItsStep)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "IntroTestOther";
    RegisterClass(&wc);
    const HWND other = CreateWindow("IntroTestOther", "other", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 0, nullptr);
    rec.actions[kFirstTransitionOfStep[1]] = [other] { SetActiveWindow(other); };
    ASSERT_TRUE(pumpUntil([] { return program().introCounter == INTRO_DONE; }));
    pump(std::chrono::milliseconds(150));
    EXPECT_EQ(int(rec.seen.size()), kFirstTransitionOfStep[2]) << "step 2 plays to its end, step 3 does not come";
    EXPECT_EQ(continueBoxes, 1);
    EXPECT_EQ(program().runState, RUN_LOGO_AT_START) << "and no slide show starts";
    DestroyWindow(other);
}

TEST_F(IntroTest, RunLogoAfterTheShowPlaysTheIntroAgainAndEscapeStopsIt)
{
    ASSERT_TRUE(pumpUntil([] { return program().runState == RUN_SLIDESHOW; }));
    const std::vector<Expected> intro = wholeIntro();
    rec.seen.clear();
    continueBoxes = 0;

    SendMessage(main, WM_COMMAND, resources::IDM_RUNLOGO, 0L);
    ASSERT_TRUE(pumpUntil([] { return program().introCounter == INTRO_DONE; }));
    expectTransitions(intro);
    EXPECT_EQ(continueBoxes, 3);
    EXPECT_EQ(program().runState, RUN_LOGO_FROM_MENU) << "no slide show after the intro from the menu";

    // Again, stopped in step 2: the box says so and the rest is skipped.
    rec.seen.clear();
    escapeAt(kFirstTransitionOfStep[1] + 1);
    SendMessage(main, WM_COMMAND, resources::IDM_RUNLOGO, 0L);
    ASSERT_TRUE(pumpUntil([] { return program().introCounter == INTRO_DONE; }));
    pump(std::chrono::milliseconds(150));
    EXPECT_EQ(rec.seen.size(), std::size_t(kFirstTransitionOfStep[1] + 2));
    EXPECT_EQ(messages(), std::vector<std::string>{"Logo Stopped..."});
    EXPECT_EQ(program().runState, RUN_LOGO_FROM_MENU);
}

// Escape on the Continue box ends the intro as Escape in a step does: at start-up the white
// closing frame and the show, from the menu "Logo Stopped...". The key held on (its
// auto-repeats) and its release, which come once the box is gone, stop nothing.
TEST_F(IntroTest, EscapeOnTheContinueBoxEndsTheIntroAsEscapeInAStepDoes)
{
    openWithASlide(60000);
    headless().setOnShow([this](HWND box) {
        ++continueBoxes;
        engine::SetPacingMode(engine::PACING_TIMER, main); // the engine looks at the keys from now on
        PostMessage(box, WM_KEYDOWN, VK_ESCAPE, 1L);
    });
    const int slide = kFirstTransitionOfStep[1]; // step 1, then the show's first slide
    rec.actions[slide] = [this] {
        PostMessage(main, WM_KEYDOWN, VK_ESCAPE, KF_REPEAT_BIT | 1);
        PostMessage(main, WM_KEYUP, VK_ESCAPE, LPARAM(0xC0000001));
    };
    ASSERT_TRUE(pumpUntil([&] { return int(rec.seen.size()) > slide && !engine::TransitionRunning(); }));
    EXPECT_EQ(continueBoxes, 1);
    EXPECT_EQ(int(rec.seen.size()), slide + 1) << "no step after the box";
    EXPECT_EQ(rec.seen[std::size_t(slide)].effect, 5);
    EXPECT_EQ(engine::GetTransStatus(), engine::TS_RUNNING) << "the slide came in whole";
    EXPECT_EQ(program().runState, RUN_SLIDESHOW);
    EXPECT_EQ(program().introCounter, INTRO_DONE);
    EXPECT_TRUE(messages().empty());
    HDC hdc = GetDC(main);
    EXPECT_EQ(GetPixel(hdc, 39, 29), kSlideGrey);
    EXPECT_EQ(GetPixel(hdc, 200, 120), kWhite) << "the closing frame around it";
    ReleaseDC(main, hdc);

    // From the menu.
    engine::SetPacingMode(engine::PACING_NONE, 0);
    headless().setOnShow([this](HWND box) {
        ++continueBoxes;
        PostMessage(box, WM_KEYDOWN, VK_ESCAPE, 1L);
    });
    plt::user::nativeMenuOpening(main);
    plt::user::nativeMenuCommand(main, resources::IDM_RUNLOGO);
    ASSERT_TRUE(pumpUntil([] { return program().introCounter == INTRO_DONE; }));
    pump(std::chrono::milliseconds(100));
    EXPECT_EQ(continueBoxes, 2);
    EXPECT_EQ(int(rec.seen.size()), slide + 1 + kFirstTransitionOfStep[1]) << "step 1 alone";
    EXPECT_EQ(messages(), std::vector<std::string>{"Logo Stopped..."});
    EXPECT_EQ(program().runState, RUN_LOGO_FROM_MENU);
}

// "&Run Logo" chosen from a menu opened while a slide comes in: the slide stops, the logo
// plays alone (the slide's end armed no slide timer behind it), and Escape in the logo says
// what it stops.
TEST_F(IntroTest, RunLogoChosenWhileASlideComesInPlaysTheLogoAlone)
{
    openWithASlide(1);
    headless().setOnShow([this](HWND box) { // each box waits a while for the user, as boxes do
        ++continueBoxes;
        SetTimer(box, 1, 30, [](HWND hwnd, UINT, UINT, DWORD) { PostMessage(hwnd, WM_COMMAND, IDOK, 0L); });
    });
    const int slide = int(wholeIntro().size());
    rec.actions[slide] = [this] {
        plt::user::nativeMenuOpening(main);
        plt::user::nativeMenuCommand(main, resources::IDM_RUNLOGO);
    };
    const int stopped = slide + 1 + kFirstTransitionOfStep[2]; // step 3 of the logo
    escapeAt(stopped);
    ASSERT_TRUE(pumpUntil([&] { return int(rec.seen.size()) > stopped && program().introCounter == INTRO_DONE; }));
    pump(std::chrono::milliseconds(100));
    ASSERT_EQ(int(rec.seen.size()), stopped + 1);
    EXPECT_EQ(rec.seen[std::size_t(slide)].effect, 5);
    for (int i = slide + 1; i <= stopped; ++i)
        EXPECT_EQ(rec.seen[std::size_t(i)].effect, kPictureSteps[std::size_t(i - slide - 1)].effect) << i;
    EXPECT_EQ(continueBoxes, 3 + 2);
    EXPECT_EQ(messages(), std::vector<std::string>{"Logo Stopped..."});
    EXPECT_EQ(program().runState, RUN_LOGO_FROM_MENU);
}

TEST_F(IntroTest, AMissingPictureEndsItsStepAndTheIntroGoesOn)
{
    std::filesystem::remove(dir / "PELTRL.DIB");
    ASSERT_TRUE(pumpUntil([] { return program().runState == RUN_SLIDESHOW; }));
    EXPECT_EQ(messages(), std::vector<std::string>{"File Not Found! '" + (dir / "PELTRL.DIB") + "'"});
    std::vector<Expected> expected = wholeIntro();
    expected.erase(expected.begin() + 1, expected.begin() + kFirstTransitionOfStep[1]);
    expectTransitions(expected);
    EXPECT_EQ(continueBoxes, 3);
}

// The tiles on windows of other widths: a quarter of the width, row by row down to the
// bottom, the sixteen effects again from the first after the last; and no tiles at all
// where the width gives no tile side.
TEST_F(IntroTest, TheTilesCoverTheClientAreaRowByRow)
{
    for (int width : {640, 300, 10}) {
        SCOPED_TRACE(width);
        MoveWindow(main, 0, 0, width, 520, TRUE);
        rec.seen.clear();
        const RECT c = client();
        HDC hdc = GetDC(main);
        PatBlt(hdc, 0, 0, c.right, c.bottom, BLACKNESS);
        DrawIntroStep(main, hdc, 0, 0, 4);
        const int w = c.right / 4;
        std::vector<Expected> tiles;
        std::size_t n = 0;
        for (int top = 0; w > 0 && top < c.bottom; top += w)
            for (int left = 0; left < c.right; left += w, ++n)
                tiles.push_back({kTileEffects[n % 16], left, top, w, w, kDefault, kDefault, 4, kWhite, false});
        expectTransitions(tiles);
        if (w > 0) {
            EXPECT_EQ(GetPixel(hdc, c.right - 1, c.bottom - 1), kWhite);
            if (width == 300) {
                EXPECT_GT(rec.seen.size(), 16u) << "the list wraps on a narrow window";
            }
        }
        ReleaseDC(main, hdc);
    }
}

TEST_F(IntroTest, OtherStepNumbersDrawNothingButDropTheKeptPaletteAndStepHundredWhitens)
{
    HDC hdc = GetDC(main);
    PatBlt(hdc, 0, 0, 100, 100, BLACKNESS);
    for (int step : {0, 5, 99, 101, -1}) {
        images::DeletePicturePalette();
        images::hPicturePalette = gditest::makePalette({{1, 2, 3, 0}});
        DrawIntroStep(main, hdc, 0, 0, step);
        EXPECT_EQ(images::hPicturePalette, 0) << step;
        EXPECT_EQ(GetPixel(hdc, 50, 50), RGB(0, 0, 0)) << step;
    }
    EXPECT_TRUE(rec.seen.empty());
    DrawIntroStep(main, hdc, 0, 0, INTRO_CLOSING_FRAME);
    EXPECT_EQ(GetPixel(hdc, 50, 50), kWhite);
    ReleaseDC(main, hdc);
    EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::Palette), 0u);
}

// Every creation of a step made to fail in turn: the step ends without leaving an object or
// a block behind, says what went wrong in one of the program's words, and the intro stops
// when the engine ran out of memory.
TEST_F(IntroTest, MemoryRunningOutInAStepLeaksNothing)
{
    // A message names the picture of the showing it concerns; the tiles read no file.
    const std::vector<std::string> named = {"'" + (dir / "PELTR.DIB") + "'", "'" + (dir / "PELTRL.DIB") + "'", "''"};
    auto namesAPicture = [&](const std::string& text) {
        return std::any_of(named.begin(), named.end(), [&](const std::string& name) {
            return text.ends_with(name) || text == "Out Of Memory On " + name + "!";
        });
    };
    for (int step : {1, 4}) {
        SCOPED_TRACE("step " + std::to_string(step));
        program().introCounter = step;
        plt::failCreationAt(0);
        ReleaseDC(main, GetDC(main)); // the window's own DC, made at its first use, lives on
        const std::size_t before = effectstest::liveEverything();
        ASSERT_TRUE(RunIntroStep());
        const long creations = plt::creationsMade();
        DeleteFilePalette();
        ASSERT_EQ(effectstest::liveEverything(), before);
        bool ranOut = false;
        for (long n = 1; n <= creations; n += 1 + n / 10) { // every one at first, then a sample
            SCOPED_TRACE("creation " + std::to_string(n));
            const std::size_t shown = messages().size();
            program().introCounter = step;
            plt::failCreationAt(n);
            const BOOL wentOn = RunIntroStep();
            plt::failCreationAt(0);
            DeleteFilePalette();
            EXPECT_EQ(effectstest::liveEverything(), before);
            if (effectstest::liveEverything() != before) break;
            for (std::size_t m = shown; m < messages().size(); ++m)
                EXPECT_TRUE(namesAPicture(messages()[m])) << messages()[m];
            if (engine::GetTransStatus() == engine::TS_NOMEMORY) {
                ranOut = true;
                EXPECT_FALSE(wentOn);
                EXPECT_EQ(program().introCounter, INTRO_DONE);
            }
        }
        EXPECT_TRUE(ranOut);
    }
}

TEST(MotionEntryTest, EntriesAreFilledByTypeAndOnlyInsideTheBlock)
{
    struct Case {
        int type, count, index;
        std::vector<std::int16_t> entryWords; // the words of entry `index` afterwards
    };
    const Case cases[] = {
        {path::MOTION_POSITIONS, 3, 2, {9, 11, 12}},
        {path::MOTION_POSITIONS_SIZES, 3, 0, {9, 11, 12, 13, 14}},
        {path::MOTION_BACKGROUND, 2, 1, {9, 11, 12, 13, 14, 0, 0, 0, 0}},
        {path::MOTION_POSITIONS, 3, 3, {}},  // past the count
        {path::MOTION_POSITIONS, 3, -1, {}}, // before the first entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.index));
        const HGLOBAL h = path::AllocMotion(c.type, 0, c.count);
        ASSERT_NE(h, 0);
        const std::vector<std::uint8_t> zero(GlobalSize(h), 0);
        SetMotionEntry(h, c.index, 11, 12, 13, 14, 9);
        auto* words = static_cast<std::int16_t*>(GlobalLock(h));
        std::vector<std::int16_t> all(words, words + GlobalSize(h) / 2);
        GlobalUnlock(h);
        EXPECT_EQ(std::vector<std::int16_t>(all.begin(), all.begin() + 3), (std::vector<std::int16_t>{std::int16_t(c.type), 0, std::int16_t(c.count)}));
        const int size = int(c.entryWords.size());
        std::vector<std::int16_t> expected(all.size(), 0);
        std::copy(all.begin(), all.begin() + 3, expected.begin());
        if (size)
            std::copy(c.entryWords.begin(), c.entryWords.end(), expected.begin() + 3 + size * c.index);
        EXPECT_EQ(all, expected);
        path::FreeMotion(h);
    }

    // A path block, and a list block whose count claims more entries than it holds.
    const HGLOBAL pathBlock = path::AllocMotion(path::MOTION_PATH, 0, 0);
    SetMotionEntry(pathBlock, 0, 11, 12, 13, 14, 9);
    const auto* pathWords = static_cast<std::int16_t*>(GlobalLock(pathBlock));
    EXPECT_EQ(std::count(pathWords + 1, pathWords + 25, 0), 24) << "a path block is left alone";
    GlobalUnlock(pathBlock);
    path::FreeMotion(pathBlock);
    const HGLOBAL lying = path::AllocMotion(path::MOTION_POSITIONS, 0, 2); // 24 bytes: room for 3 entries
    auto* lyingWords = static_cast<std::int16_t*>(GlobalLock(lying));
    lyingWords[2] = 1000;
    SetMotionEntry(lying, 2, 11, 12, 13, 14, 9);
    SetMotionEntry(lying, 3, 11, 12, 13, 14, 9); // would end 6 bytes past the block
    EXPECT_EQ(std::vector<std::int16_t>(lyingWords, lyingWords + 12),
        (std::vector<std::int16_t>{0, 0, 1000, 0, 0, 0, 0, 0, 0, 9, 11, 12}));
    GlobalUnlock(lying);
    path::FreeMotion(lying);
    SetMotionEntry(0, 0, 11, 12, 13, 14, 9);
}

} // namespace
