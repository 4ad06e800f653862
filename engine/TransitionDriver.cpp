// PlayTransition: prepares what the effect needs, runs it paced, and releases everything
// it made, in a fixed order. One transition at a time: a call while one runs (from a
// message dispatched by the pacing) returns 1 at once.
#include "engine/CanvasHelpers.h"
#include "engine/EffectCall.h"
#include "engine/EffectCatalogue.h"
#include "engine/GrainChoice.h"
#include "engine/Motion.h"
#include "engine/Pacing.h"
#include "engine/TransInfo.h"
#include "engine/TransStatus.h"
#include "path/Motion.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Scoped.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace engine {

namespace {

bool busy = false;
DWORD programTransitionTime = 0;

// How a catalogue row makes its effect transparent.
constexpr int kDriverTransparency = 1; // the display driver's transparent background mode
constexpr int kComposedByDriver = 2;   // the picture composed over the old screen before the routine
constexpr int kComposedByRoutine = 3;  // the routine gets the old screen and a mask

// The palette fades, and what stands in for them where there is no palette.
bool isPaletteFade(int effect) { return effect >= 67 && effect <= 73; }
constexpr std::int16_t kRandomRectangles = 36;

// Keys (and with ABORT_ANY_INPUT mouse messages) that came before the transition must not
// end it.
void discardPendingInput(WORD abortKey)
{
    MSG msg;
    while (PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE | PM_NOYIELD)) {
    }
    if (abortKey == ABORT_ANY_INPUT) {
        while (PeekMessage(&msg, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE | PM_NOYIELD)) {
        }
    }
}

// The catalogue's defaults for what the caller left at -1.
void applyCatalogueDefaults(TRANSINFO& r)
{
    if (r.nGrain != -1 && r.nSubGrain != -1 && r.nDelay != -1)
        return;
    const EFFECTDEFAULTS d = GetEffectDefaults(r.nEffect, r.cxDest, r.cyDest);
    if (r.nGrain == -1)
        r.nGrain = d.nGrain;
    if (r.nSubGrain == -1)
        r.nSubGrain = d.nSubGrain;
    if (r.nDelay == -1)
        r.nDelay = d.nDelay;
}

// A CANVASINFO record, closed when it goes; closing one that did not open does nothing.
struct OpenCanvas {
    CANVASINFO info;

    OpenCanvas() = default;
    ~OpenCanvas() { CloseCanvas(&info); }
    OpenCanvas(const OpenCanvas&) = delete;
    OpenCanvas& operator=(const OpenCanvas&) = delete;
};

// A memory DC with a bitmap of its own selected, and the palette it draws with (owned or
// not). Members end in reverse order: the bitmap leaves the DC and goes, then the palette,
// then the DC.
struct OffscreenDc {
    scoped::MemoryDC dc;
    scoped::Object palette;
    scoped::PaletteSelection paletteSelection;
    scoped::Object bitmap;
    scoped::Selection bitmapSelection;
};

// A DC compatible with `like` holding a new cx x cy bitmap; empty when either cannot be had.
OffscreenDc makeOffscreen(HDC like, int cx, int cy)
{
    OffscreenDc o;
    o.dc = scoped::MemoryDC(like);
    if (!o.dc)
        return {};
    o.bitmap = scoped::Object(CreateCompatibleBitmap(like, cx, cy));
    if (!o.bitmap)
        return {};
    o.bitmapSelection = scoped::Selection(o.dc.get(), o.bitmap.get());
    return o;
}

// The picture composed over the old screen in its source DC by ComposeTransparent;
// UndoCompose puts the source's own bitmap and palette back.
struct Composition {
    HDC source = 0;
    HBITMAP picture = 0; // the source DC's own bitmap, or 0: nothing composed
    HPALETTE savedPalette = 0;

    Composition() = default;
    ~Composition() { undo(); }
    Composition(const Composition&) = delete;
    Composition& operator=(const Composition&) = delete;

    void undo()
    {
        if (picture)
            UndoCompose(source, TRUE, std::exchange(picture, HBITMAP(0)), savedPalette);
    }
};

// What the driver makes for one call. Members end in reverse order of declaration, which is
// the order of release: what served the routine's transparency goes right after the routine
// (endTransparency), the motion's background right after the motion; the rest at the end,
// the mask first and the start-size picture last. Two rules fix that order: a palette or
// bitmap is selected out of every DC before it is deleted (the destination gives the screen
// colour copy's palette back before the copy closes; the snapshot, which holds the motion's
// background, closes before that goes; the stretch buffer, which draws with the source's
// palette, goes before the canvas that may be the source), and a canvas closes before the
// DC it copied from.
struct Preparation {
    // The path's start-size picture, selected into the request's source DC in place of the
    // whole picture.
    scoped::Object startPicture;
    scoped::Selection startPictureSelection;
    OffscreenDc canvas;        // stands for a missing picture
    OffscreenDc stretchBuffer; // for a clipped target; it may hold the canvas's palette

    // The motion's background: the block's, or a copy of the screen saved here.
    HBITMAP motionBackground = 0;
    scoped::Object savedMotionBackground;
    bool motionArmed = false;

    OpenCanvas snapshot;
    OpenCanvas screenColors;
    std::optional<scoped::BackgroundPalette> destPalette; // the screen colour copy's
    scoped::Object mask;

    std::optional<scoped::BkMode> driverBkMode;
    std::optional<scoped::BkColor> driverBkColor;
    scoped::Object background; // the old screen under the target
    Composition composition;
};

// What a timed request leaves to the engine: the grains it gave as -1.
struct GrainsToChoose {
    bool grain = false;
    bool subGrain = false;
};

// One call: the request as the preparations change it, what they decided, what they made.
struct Transition {
    Transition(const TRANSINFO& request, GrainsToChoose toChoose)
        : r(request), choose(toChoose), xSrcMotion(request.xSrc), ySrcMotion(request.ySrc)
    {
    }

    TRANSINFO r;
    GrainsToChoose choose;
    int xSrcMotion; // the request's source corner: the motion reads the whole picture from it
    int ySrcMotion;
    const EFFECTINFO* row = nullptr;
    HDC source = 0; // what the routine draws from
    bool paletteDevice = false;
    bool paletteFade = false; // a palette fade was asked for, whatever runs
    bool fadeTransparent = false;
    bool driverTransparency = false;
    COLORREF crBackground = 0;
    HDC hdcSnapshot = 0;
    bool clippedNotice = false;
    Preparation p;
};

// A path motion starts at the path's start place and size. When it starts from another
// rectangle of the picture, or at another size, the source DC holds that rectangle at that
// size until the end.
void startOnThePath(Transition& t, const path::PATHINFO& route)
{
    TRANSINFO& r = t.r;
    const std::int16_t cxStart = route.cxStart, cyStart = route.cyStart;
    r.xDest = std::int16_t(route.xStart - cxStart / 2);
    r.yDest = std::int16_t(route.yStart - cyStart / 2);
    const std::int16_t xs = route.xSrcStart, ys = route.ySrcStart, cxs = route.cxSrcStart, cys = route.cySrcStart;
    if (cxStart != r.cxDest || cyStart != r.cyDest || xs != r.xSrc || ys != r.ySrc || cxs != cxStart || cys != cyStart) {
        r.cxDest = cxStart;
        r.cyDest = cyStart;
        t.p.startPicture.reset(StretchSourceRect(r.hdcSrc, cxStart, cyStart, xs, ys, cxs, cys));
        t.p.startPictureSelection = scoped::Selection(r.hdcSrc, t.p.startPicture.get());
    }
}

// A motion of a known type is armed when it has a background to put back behind the
// picture: the block's, or a copy of the screen under the target.
void prepareMotion(Transition& t)
{
    TRANSINFO& r = t.r;
    Preparation& p = t.p;
    const void* block = GlobalLock(r.hMotion);
    if (!block)
        return;
    const auto& info = *static_cast<const path::MOTIONINFO*>(block);
    const WORD type = WORD(info.nType);
    if (type <= path::MOTION_PATH) {
        if (type == path::MOTION_PATH)
            startOnThePath(t, static_cast<const path::MOTIONPATH*>(block)->path);
        if (info.hbmBackground != 0) {
            p.motionBackground = HBITMAP(WORD(info.hbmBackground));
        } else {
            p.savedMotionBackground.reset(SaveScreenRect(r.hdcDest, r.xDest, r.yDest, r.cxDest, r.cyDest, TRUE));
            p.motionBackground = p.savedMotionBackground.get();
        }
        p.motionArmed = p.motionBackground != 0;
    }
    GlobalUnlock(r.hMotion);
}

// Without a picture there is nothing to make transparent; an effect that needs a source
// draws from a canvas filled with the destination's brush through the request's operation,
// which is then spent.
void prepareCanvas(Transition& t)
{
    TRANSINFO& r = t.r;
    r.bTransparent = 0;
    if (!t.row || !t.row->bNeedSource)
        return;
    OffscreenDc canvas = makeOffscreen(r.hdcDest, r.cxDest, r.cyDest);
    if (!canvas.dc)
        return;
    canvas.palette.reset(SystemPaletteCopy(r.hdcDest));
    if (canvas.palette) {
        canvas.paletteSelection = scoped::PaletteSelection(canvas.dc.get(), canvas.palette.get(), FALSE);
        RealizePalette(canvas.dc.get());
    }
    {
        // The destination's brush moves into the canvas for the fill.
        const scoped::Selection destBrush(r.hdcDest, GetStockObject(BLACK_BRUSH));
        const scoped::Selection canvasBrush(canvas.dc.get(), destBrush.previous());
        PatBlt(canvas.dc.get(), 0, 0, r.cxDest, r.cyDest, r.dwRop);
    }
    r.dwRop = SRCCOPY;
    t.source = canvas.dc.get();
    t.p.canvas = std::move(canvas);
}

// The palette fades run on a palette device only; elsewhere Random Rectangles stands in,
// coarse and without delay. A fade keeps the destination's background colour and whether
// it was asked to be transparent (the motion needs to know).
void preparePaletteFade(Transition& t)
{
    TRANSINFO& r = t.r;
    t.paletteDevice = IsPaletteDevice(r.hdcDest);
    t.paletteFade = isPaletteFade(r.nEffect);
    if (!t.paletteFade)
        return;
    t.crBackground = GetBkColor(r.hdcDest);
    t.fadeTransparent = r.bTransparent != 0;
    if (!t.paletteDevice) {
        r.nEffect = kRandomRectangles;
        r.nGrain = 2;
        r.nSubGrain = 2;
        r.nDelay = 0;
        t.row = EffectRow(kRandomRectangles);
        t.choose = {};
    }
}

// The old screen under the target and the picture's mask, for the routine (which composes
// them itself), or composed here into the source DC before the routine. Without either, the
// request goes on opaque.
void prepareBackgroundAndMask(Transition& t, bool compose)
{
    TRANSINFO& r = t.r;
    Preparation& p = t.p;
    p.background.reset(SaveScreenRect(r.hdcDest, r.xDest, r.yDest, r.cxDest, r.cyDest, TRUE));
    if (!p.background) {
        r.bTransparent = 0;
    } else {
        p.mask.reset(MakeMask(t.source, r.xSrc, r.ySrc, r.cxDest, r.cyDest, r.crTransparent));
        if (!p.mask) {
            p.background.reset();
            r.bTransparent = 0;
        }
    }
    if (!r.bTransparent || !compose)
        return;
    int xs = r.xSrc, ys = r.ySrc;
    p.composition.source = t.source;
    p.composition.picture = ComposeTransparent(r.hdcDest, t.source, r.xSrc, r.ySrc, r.cxDest, r.cyDest, TRUE,
        r.crTransparent, p.background.get(), p.mask.get(), &xs, &ys, &p.composition.savedPalette, 0);
    r.xSrc = std::int16_t(xs);
    r.ySrc = std::int16_t(ys);
    // The composition has used the mask; only a motion needs it again.
    if (!p.motionArmed)
        p.mask.reset();
}

// Transparency by the row's method: the display driver's background mode where the display
// has it (else the driver composes), the driver's composition, or the routine's. A palette
// fade makes itself transparent. Whatever made the effect transparent, the motion needs a mask.
void prepareTransparency(Transition& t)
{
    TRANSINFO& r = t.r;
    Preparation& p = t.p;
    if (r.bTransparent) {
        int method = t.row ? t.row->nTransMethod : 0;
        if (method == kDriverTransparency) {
            if (GetDeviceCaps(r.hdcDest, CAPS1) & C1_TRANSPARENT) {
                p.driverBkMode.emplace(r.hdcDest, NEWTRANSPARENT);
                p.driverBkColor.emplace(r.hdcDest, r.crTransparent);
                t.driverTransparency = true;
                r.bTransparent = 0;
            } else {
                method = kComposedByDriver;
            }
        }
        if ((method == kComposedByDriver || method == kComposedByRoutine) && !t.paletteFade && r.bTransparent)
            prepareBackgroundAndMask(t, method == kComposedByDriver);
    }
    const bool maskForMotionOnly = t.driverTransparency || (t.paletteFade && t.fadeTransparent);
    if (maskForMotionOnly && p.motionArmed) {
        p.mask.reset(MakeMask(t.source, r.xSrc, r.ySrc, r.cxDest, r.cyDest, r.crTransparent));
        if (!p.mask) {
            r.bTransparent = 0;
            t.fadeTransparent = false;
        }
    }
}

// On a palette device, an effect that animates the screen's colours draws the picture
// redrawn in them, with the destination realizing the copy's palette in the background.
void prepareScreenColors(Transition& t)
{
    TRANSINFO& r = t.r;
    if (!t.row || !t.row->bScreenColors || !t.paletteDevice)
        return;
    const HDC copy = OpenScreenColorCopy(r.hdcDest, t.source, r.xSrc, r.ySrc, r.cxDest, r.cyDest, &t.p.screenColors.info);
    if (!copy)
        return;
    t.source = copy;
    t.p.destPalette.emplace(r.hdcDest, CanvasPalette(&t.p.screenColors.info));
    RealizePalette(r.hdcDest);
    r.xSrc = 0;
    r.ySrc = 0;
}

// A copy of the screen under the target, or the motion's background, for the effects that
// slide the old screen away.
void prepareSnapshot(Transition& t)
{
    const TRANSINFO& r = t.r;
    if (t.row && t.row->bSnapshot)
        t.hdcSnapshot = OpenSnapshot(r.hdcDest, t.source, r.xDest, r.yDest, r.cxDest, r.cyDest, t.p.motionBackground,
            &t.p.snapshot.info);
}

bool targetClipped(const TRANSINFO& r)
{
    RECT box{};
    const int type = GetClipBox(r.hdcDest, &box);
    if (type == COMPLEXREGION)
        return true;
    return type == SIMPLEREGION
        && (box.left > r.xDest || box.right < r.xDest + r.cxDest || box.top > r.yDest || box.bottom < r.yDest + r.cyDest);
}

// An off-screen DC of the target's size with the source's palette, for stretching without
// drawing through the destination's clip.
OffscreenDc makeStretchBuffer(const TRANSINFO& r, HDC source)
{
    OffscreenDc buffer = makeOffscreen(r.hdcDest, r.cxDest, r.cyDest);
    if (!buffer.dc)
        return buffer;
    if (const HPALETTE sourcePalette = source ? CurrentPalette(source) : 0) {
        buffer.paletteSelection = scoped::PaletteSelection(buffer.dc.get(), sourcePalette, FALSE);
        RealizePalette(buffer.dc.get());
    }
    SetStretchBltMode(buffer.dc.get(), COLORONCOLOR);
    return buffer;
}

// A target the destination's clip cuts: a stretch buffer for the effects that stretch, a
// notice for those that draw differently then.
void prepareClipping(Transition& t)
{
    if (!t.row || !(t.row->bClipBuffer || t.row->bClipNotice) || !targetClipped(t.r))
        return;
    if (t.row->bClipBuffer)
        t.p.stretchBuffer = makeStretchBuffer(t.r, t.source);
    else
        t.clippedNotice = true;
}

// A timed transition: the grains left to the engine are chosen for the size the effect runs
// at, and the steps are paced on the clock. An effect without a step model (one a test put in)
// is paced by its delay.
void beginPacing(Transition& t)
{
    TRANSINFO& r = t.r;
    if (r.dwDuration > 0) {
        const int hz = GetDisplayRefreshRate();
        const std::int64_t wanted = std::int64_t(r.dwDuration) * hz / 1000;
        const GRAINCHOICE choice = ChooseGrains(
            r.nEffect, r.cxDest, r.cyDest, wanted, r.nGrain, r.nSubGrain, t.choose.grain, t.choose.subGrain);
        if (choice.steps > 0) {
            r.nGrain = choice.nGrain;
            r.nSubGrain = choice.nSubGrain;
            BeginTimedPacing(r.dwDuration, choice.steps, hz, r.wAbortKey);
            return;
        }
    }
    BeginPacing(r.nDelay, r.wAbortKey);
}

// Starts the pacing and calls the effect's routine with everything prepared.
WORD runEffect(Transition& t)
{
    beginPacing(t);
    const TRANSINFO& r = t.r;
    SetFrameTarget(r.hdcDest);
    EffectCall call;
    call.hdcDest = r.hdcDest;
    call.xDest = r.xDest;
    call.yDest = r.yDest;
    call.cxDest = r.cxDest;
    call.cyDest = r.cyDest;
    call.hdcSrc = t.source;
    call.xSrc = r.xSrc;
    call.ySrc = r.ySrc;
    call.dwRop = r.dwRop;
    call.nDelay = r.nDelay;
    call.wAbortKey = r.wAbortKey;
    call.nGrain = r.nGrain;
    call.nEffect = r.nEffect;
    call.nSubGrain = r.nSubGrain;
    call.bTransparent = r.bTransparent;
    call.hbmBackground = t.p.background.get();
    call.hbmMask = t.p.mask.get();
    call.hdcBuffer = t.p.stretchBuffer.dc.get();
    call.hdcSnapshot = t.hdcSnapshot;
    call.bClipped = t.clippedNotice ? 1 : 0;
    call.crBackground = t.crBackground;
    const WORD result = DispatchEffect(call);
    if (TRANSSTATUS == TS_RUNNING)
        FinishTimedPacing();
    return result;
}

// Right after the routine: the source DC gets its own picture back, the old screen given to
// the routine goes, and the destination gets its background colour and mode back.
void endTransparency(Preparation& p)
{
    p.composition.undo();
    p.background.reset();
    p.driverBkColor.reset();
    p.driverBkMode.reset();
}

// The motion moves the picture the effect revealed, unless the effect was stopped. The
// snapshot holds the motion's background selected, so it closes first; the mask is lent to
// the motion, which may make it again for the whole picture.
void runMotion(Transition& t)
{
    const TRANSINFO& r = t.r;
    Preparation& p = t.p;
    CloseCanvas(&p.snapshot.info);
    HBITMAP background = p.motionBackground;
    if (TRANSSTATUS == TS_RUNNING) {
        HBITMAP mask = p.mask.release();
        MotionRequest m;
        m.hdcDest = r.hdcDest;
        m.hdcSrc = t.source;
        m.hbmPicture = p.startPicture ? HBITMAP(p.startPictureSelection.previous()) : 0;
        m.phbmMask = &mask;
        m.hbmBackground = p.motionBackground;
        m.bTransparent = t.fadeTransparent || t.driverTransparency || r.bTransparent;
        m.crTransparent = r.crTransparent;
        m.xDest = r.xDest;
        m.yDest = r.yDest;
        m.cxDest = r.cxDest;
        m.cyDest = r.cyDest;
        m.xSrc = t.xSrcMotion;
        m.ySrc = t.ySrcMotion;
        m.wAbortKey = r.wAbortKey;
        m.hMotion = r.hMotion;
        background = RunMotion(m);
        p.mask.reset(mask);
    }
    if (background != p.motionBackground) {
        // A move to a new size deleted the background it was given (saved here or the
        // block's) and left one of its own.
        p.savedMotionBackground.release();
        p.savedMotionBackground.reset(background);
    }
    p.savedMotionBackground.reset();
}

// Prepares what the effect needs, runs it and the motion; what was prepared is released on
// the way out, in the order of Preparation's members.
WORD prepareAndPlay(const TRANSINFO& request, GrainsToChoose choose)
{
    Transition t(request, choose);
    if (t.r.hMotion)
        prepareMotion(t);
    t.row = EffectRow(t.r.nEffect);
    t.source = t.r.hdcSrc;
    if (!t.r.hdcSrc)
        prepareCanvas(t);
    preparePaletteFade(t);
    prepareTransparency(t);
    prepareScreenColors(t);
    prepareSnapshot(t);
    prepareClipping(t);
    const WORD result = runEffect(t);
    endTransparency(t.p);
    if (t.p.motionArmed)
        runMotion(t);
    return result;
}

} // namespace

bool TransitionRunning() { return busy; }

void SetTransitionTime(DWORD dwDuration) { programTransitionTime = dwDuration; }

WORD PlayTransition(TRANSINFO r)
{
    TRANSSTATUS = TS_RUNNING;
    if (r.cxDest == 0 || r.cyDest == 0 || busy)
        return 1;
    busy = true;
    if (r.wAbortKey == ABORT_ANY_KEY || r.wAbortKey == ABORT_ANY_INPUT)
        discardPendingInput(r.wAbortKey);
    if (r.dwDuration == 0)
        r.dwDuration = programTransitionTime;
    GrainsToChoose choose;
    if (r.dwDuration > 0)
        choose = GrainsToChoose{r.nGrain == -1, r.nSubGrain == -1};
    applyCatalogueDefaults(r);
    const WORD result = prepareAndPlay(r, choose);
    EndPacing();
    SetFrameTarget(0);
    busy = false;
    return result;
}

} // namespace engine
