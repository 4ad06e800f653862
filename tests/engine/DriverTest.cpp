// PlayTransition as its caller and the effect routine see it: what it does with the request,
// what it prepares for the routine, and that it releases everything, also when a preparation
// fails part-way.
#include "EngineTestSupport.h"

#include "engine/EffectCall.h"
#include "engine/EffectCatalogue.h"
#include "engine/TransInfo.h"

#include <optional>
#include <vector>

using namespace enginetest;
using namespace engine;

namespace {

// What the last recording routine saw, and the colour of its source at (1, 1).
struct Recorded {
    std::optional<EffectCall> call;
    COLORREF sourcePixel = CLR_INVALID;
    int destBkMode = 0;
    std::optional<WORD> nested;
};

Recorded& recorded()
{
    static Recorded r;
    return r;
}

WORD recordingRoutine(const EffectCall& c)
{
    recorded().call = c;
    recorded().destBkMode = GetBkMode(c.hdcDest);
    if (c.nEffect == 5) { // a transition asked for while this one runs
        TRANSINFO nested;
        nested.hdcDest = c.hdcDest;
        nested.cxDest = 10;
        nested.cyDest = 10;
        nested.nEffect = 5;
        recorded().nested = PlayTransition(nested);
    }
    if (c.hdcSrc)
        recorded().sourcePixel = GetPixel(c.hdcSrc, c.xSrc + 1, c.ySrc + 1);
    return 7;
}

// Puts the recording routine in place for an effect and takes it out again.
class RoutineSwap {
public:
    explicit RoutineSwap(int effect) : effect_(effect), old_(SetEffectRoutine(effect, recordingRoutine))
    {
        recorded() = {};
    }
    ~RoutineSwap() { SetEffectRoutine(effect_, old_); }

private:
    int effect_;
    EffectRoutine old_;
};

class DriverTest : public EngineTest {};

TEST_F(DriverTest, EmptyTargetsDoNothingAndReportSuccess)
{
    RoutineSwap swap(1);
    for (auto [cx, cy] : {std::pair{0, 30}, std::pair{40, 0}}) {
        TRANSINFO r = request(1, 0);
        r.cxDest = std::int16_t(cx);
        r.cyDest = std::int16_t(cy);
        TRANSSTATUS = TS_STOPPED;
        EXPECT_EQ(PlayTransition(r), 1);
        EXPECT_EQ(TRANSSTATUS, TS_RUNNING);
        EXPECT_FALSE(recorded().call);
    }
}

TEST_F(DriverTest, ATransitionAskedForWhileOneRunsReturnsAtOnce)
{
    RoutineSwap swap(5);
    EXPECT_EQ(PlayTransition(request(5, 0)), 7);
    ASSERT_TRUE(recorded().nested);
    EXPECT_EQ(*recorded().nested, 1);
    EXPECT_EQ(recorded().call->cxDest, 40) << "the nested call did not run the routine again";
}

TEST_F(DriverTest, DefaultsReplaceOnlyMinusOne)
{
    RoutineSwap swap(16);
    TRANSINFO r = request(16, 0);
    r.nGrain = 5;
    r.nSubGrain = -1;
    r.nDelay = 0;
    EXPECT_EQ(PlayTransition(r), 7) << "the routine's result is passed on";
    ASSERT_TRUE(recorded().call);
    const EFFECTDEFAULTS d = GetEffectDefaults(16, 40, 30);
    EXPECT_EQ(recorded().call->nGrain, 5);
    EXPECT_EQ(recorded().call->nSubGrain, d.nSubGrain);
    EXPECT_EQ(recorded().call->nDelay, 0);
    r.nGrain = -7;
    PlayTransition(r);
    EXPECT_EQ(recorded().call->nGrain, -7) << "other negative values are passed on";
}

TEST_F(DriverTest, PaletteFadeOnTrueColourRunsAsRandomRectangles)
{
    RoutineSwap swap(36);
    TRANSINFO r = request(67, 0);
    r.nGrain = 9;
    r.nDelay = 100;
    PlayTransition(r);
    ASSERT_TRUE(recorded().call);
    EXPECT_EQ(recorded().call->nEffect, 36);
    EXPECT_EQ(recorded().call->nGrain, 2);
    EXPECT_EQ(recorded().call->nSubGrain, 2);
    EXPECT_EQ(recorded().call->nDelay, 0);
}

TEST_F(DriverTest, PendingKeysAreFlushedOnlyForAnyKeyAborts)
{
    MSG msg;
    PostMessage(window, WM_KEYDOWN, 'A', 0L);
    TRANSINFO r = request(0, 0);
    r.wAbortKey = ABORT_ANY_KEY;
    PlayTransition(r);
    EXPECT_FALSE(PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    PostMessage(window, WM_KEYDOWN, 'A', 0L);
    r.wAbortKey = 27;
    PlayTransition(r);
    EXPECT_TRUE(PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) << "abort key 27 leaves the queue alone";
}

TEST_F(DriverTest, EffectZeroCopiesAndNumbersWithoutARowCopyAtTheOrigin)
{
    MemoryDc picture(40, 30, false);
    PatBlt(picture.dc, 0, 0, 40, 30, WHITENESS);
    PatBlt(dc, 0, 0, 200, 150, BLACKNESS);
    PlayTransition(request(0, picture.dc));
    EXPECT_EQ(GetPixel(dc, 10, 20), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 9, 20), RGB(0, 0, 0));
    for (int effect : {engine::kEffectCount, -1, 30000}) {
        PatBlt(dc, 0, 0, 200, 150, BLACKNESS);
        PlayTransition(request(effect, picture.dc));
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)) << effect;
        EXPECT_EQ(GetPixel(dc, 45, 25), RGB(0, 0, 0)) << effect;
    }
}

TEST_F(DriverTest, NoPictureMakesACanvasFromTheDestinationBrushWhenTheEffectNeedsOne)
{
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(dc, brush);
    {
        RoutineSwap swap(59);
        TRANSINFO r = request(59, 0);
        r.dwRop = PATCOPY;
        PlayTransition(r);
        ASSERT_TRUE(recorded().call);
        EXPECT_NE(recorded().call->hdcSrc, 0);
        EXPECT_EQ(recorded().sourcePixel, RGB(0, 0, 255));
        EXPECT_EQ(recorded().call->dwRop, SRCCOPY);
    }
    {
        RoutineSwap swap(1);
        TRANSINFO r = request(1, 0);
        r.dwRop = PATCOPY;
        PlayTransition(r);
        EXPECT_EQ(recorded().call->hdcSrc, 0) << "effect 1 draws with the operation alone";
        EXPECT_EQ(recorded().call->dwRop, PATCOPY);
    }
    EXPECT_EQ(HBRUSH(SelectObject(dc, old)), brush) << "the destination has its brush back";
    DeleteObject(brush);
}

TEST_F(DriverTest, TransparencyPreparationsByMethodAndTheirRelease)
{
    MemoryDc picture(40, 30, false);
    PatBlt(picture.dc, 0, 0, 40, 30, WHITENESS);
    SetPixel(picture.dc, 1, 1, RGB(255, 0, 255));
    PatBlt(dc, 0, 0, 200, 150, BLACKNESS);
    {
        RoutineSwap swap(20); // method 2: the driver composes; the routine gets a snapshot
        TRANSINFO r = request(20, picture.dc);
        r.bTransparent = 1;
        r.crTransparent = RGB(255, 0, 255);
        PlayTransition(r);
        ASSERT_TRUE(recorded().call);
        EXPECT_EQ(recorded().sourcePixel, RGB(0, 0, 0)) << "the old screen shows through the transparent colour";
        EXPECT_NE(recorded().call->hdcSnapshot, 0);
        EXPECT_EQ(recorded().call->hbmMask, 0) << "no motion: the mask goes before the effect";
        EXPECT_EQ(GetPixel(picture.dc, 1, 1), RGB(255, 0, 255)) << "the picture is back in its DC";
    }
    {
        RoutineSwap swap(12); // method 3: the routine gets background and mask
        TRANSINFO r = request(12, picture.dc);
        r.bTransparent = 1;
        r.crTransparent = RGB(255, 0, 255);
        PlayTransition(r);
        EXPECT_EQ(recorded().call->bTransparent, 1);
        EXPECT_NE(recorded().call->hbmBackground, 0);
        EXPECT_NE(recorded().call->hbmMask, 0);
    }
}

TEST_F(DriverTest, ClippedTargetsGetAStretchBufferOrANotice)
{
    MemoryDc picture(40, 30, false);
    IntersectClipRect(dc, 0, 0, 30, 30);
    {
        RoutineSwap swap(59);
        PlayTransition(request(59, picture.dc));
        EXPECT_NE(recorded().call->hdcBuffer, 0);
    }
    {
        RoutineSwap swap(54);
        PlayTransition(request(54, picture.dc));
        EXPECT_EQ(recorded().call->bClipped, 1);
    }
    SelectClipRgn(dc, 0);
    {
        RoutineSwap swap(59);
        PlayTransition(request(59, picture.dc));
        EXPECT_EQ(recorded().call->hdcBuffer, 0);
    }
}

TEST_F(DriverTest, ACanvasAndTheStretchBufferThatBorrowsItsPaletteBothGo)
{
    IntersectClipRect(dc, 0, 0, 30, 30);
    RoutineSwap swap(59);
    PlayTransition(request(59, 0));
    ASSERT_TRUE(recorded().call);
    EXPECT_NE(recorded().call->hdcSrc, 0) << "a canvas";
    EXPECT_NE(recorded().call->hdcBuffer, 0) << "a buffer drawing with the canvas's palette";
    SelectClipRgn(dc, 0);
}

TEST_F(DriverTest, PreparationsThatFindNoRoomAreLeftOutAndTheRoutineStillRuns)
{
    // No bitmap can cover this target: each preparation fails after making part of what it
    // needs, and must release that part.
    struct Case {
        int effect;
        bool picture;
        bool transparent;
        const char* what;
    };
    const Case cases[] = {
        {59, false, false, "canvas for a missing picture"},
        {59, true, true, "stretch buffer of a clipped target; background and mask for the routine"},
        {54, true, true, "background for the composition; snapshot"},
        {20, true, false, "snapshot"},
    };
    MemoryDc picture(40, 30, false);
    for (const Case& c : cases) {
        RoutineSwap swap(c.effect);
        TRANSINFO r = request(c.effect, c.picture ? picture.dc : 0);
        r.cxDest = 32767;
        r.cyDest = 32767;
        r.bTransparent = c.transparent ? 1 : 0;
        r.crTransparent = RGB(255, 0, 255);
        EXPECT_EQ(PlayTransition(r), 7) << c.what;
        ASSERT_TRUE(recorded().call) << c.what;
        EXPECT_EQ(recorded().call->hdcSrc, c.picture ? picture.dc : 0) << c.what;
        EXPECT_EQ(recorded().call->bTransparent, 0) << c.what;
        EXPECT_EQ(recorded().call->hbmBackground, 0) << c.what;
        EXPECT_EQ(recorded().call->hbmMask, 0) << c.what;
        EXPECT_EQ(recorded().call->hdcSnapshot, 0) << c.what;
        EXPECT_EQ(recorded().call->hdcBuffer, 0) << c.what;
    }
    TRANSSTATUS = TS_RUNNING;
}

class PaletteDriverTest : public DriverTest {
protected:
    void SetUp() override { start(DisplayKind::Palette256); }
};

TEST_F(PaletteDriverTest, ScreenColourEffectsGetThePictureInTheScreensColours)
{
    MemoryDc picture(40, 30, false);
    PatBlt(picture.dc, 0, 0, 40, 30, WHITENESS);
    RoutineSwap swap(71);
    TRANSINFO r = request(71, picture.dc);
    r.xSrc = 3;
    PlayTransition(r);
    ASSERT_TRUE(recorded().call);
    EXPECT_NE(recorded().call->hdcSrc, picture.dc);
    EXPECT_EQ(recorded().call->xSrc, 0);
    EXPECT_EQ(recorded().sourcePixel, RGB(255, 255, 255));
    EXPECT_EQ(recorded().call->crBackground, GetBkColor(dc));
}

TEST_F(PaletteDriverTest, TheDestinationGetsItsPaletteBackAfterTheScreenColourCopy)
{
    MemoryDc picture(40, 30, false);
    LOGPALETTE one{0x300, 1, {{10, 20, 30, 0}}};
    const HPALETTE own = CreatePalette(&one);
    const HPALETTE before = SelectPalette(dc, own, FALSE);
    {
        RoutineSwap swap(71);
        PlayTransition(request(71, picture.dc));
        ASSERT_TRUE(recorded().call);
        EXPECT_NE(recorded().call->hdcSrc, picture.dc);
    }
    EXPECT_EQ(SelectPalette(dc, before, FALSE), own);
    DeleteObject(own);
}

class DriverTransparencyTest : public DriverTest {
protected:
    void SetUp() override { start(DisplayKind::TrueColor, true); }
};

TEST_F(DriverTransparencyTest, TheModeHoldsForTheRoutineAndTheDestinationGetsItsOwnBack)
{
    MemoryDc picture(40, 30, false);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(1, 2, 3));
    RoutineSwap swap(1); // method 1: the display driver's transparency
    TRANSINFO r = request(1, picture.dc);
    r.bTransparent = 1;
    r.crTransparent = RGB(255, 0, 255);
    PlayTransition(r);
    ASSERT_TRUE(recorded().call);
    EXPECT_EQ(recorded().destBkMode, NEWTRANSPARENT);
    EXPECT_EQ(recorded().call->bTransparent, 0) << "the routine draws plainly; the driver makes it transparent";
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetBkColor(dc), RGB(1, 2, 3));
}

} // namespace
