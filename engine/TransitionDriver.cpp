// PlayTransition: prepares what the effect needs, runs it paced, and releases everything
// it made, in a fixed order. One transition at a time: a call while one runs (from a
// message dispatched by the pacing) returns 1 at once.
#include "effects/EffectRegistry.h"
#include "engine/CanvasHelpers.h"
#include "engine/EffectCall.h"
#include "engine/EffectCatalogue.h"
#include "engine/Motion.h"
#include "engine/Pacing.h"
#include "engine/TransInfo.h"
#include "engine/TransStatus.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <cstdint>

namespace engine {

namespace {

bool busy = false;

constexpr WORD kMotionBezier = 3;

bool isFade(int effect) { return effect >= 67 && effect <= 73; }

void flushInput(WORD abortKey)
{
    MSG msg;
    while (PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE | PM_NOYIELD)) {
    }
    if (abortKey == ABORT_ANY_INPUT) {
        while (PeekMessage(&msg, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE | PM_NOYIELD)) {
        }
    }
}

// What the driver made for one call, released in the order the steps give.
struct Preparation {
    HBITMAP motionBackground = 0;
    bool motionBackgroundOwned = false;
    bool motionArmed = false;
    HBITMAP startPicture = 0;
    HBITMAP startPictureReplaced = 0;

    HDC canvasDc = 0;
    HBITMAP canvasBitmap = 0;
    HBITMAP canvasOldBitmap = 0;
    HPALETTE canvasPalette = 0;
    HPALETTE canvasOldPalette = 0;

    bool driverTransparency = false;
    int savedBkMode = 0;
    COLORREF savedBkColor = 0;
    HBITMAP hbmBackground = 0;
    HBITMAP hbmMask = 0;
    HBITMAP composeUndo = 0;
    HPALETTE composePalette = 0;

    CANVASINFO screenCopy;
    HDC requestSource = 0;
    bool destPaletteSelected = false;
    HPALETTE destOldPalette = 0;

    CANVASINFO snapshot;

    HDC bufferDc = 0;
    HBITMAP bufferBitmap = 0;
    HBITMAP bufferOldBitmap = 0;
    HPALETTE bufferOldPalette = 0;
};

// Step 5: reads the motion block; for a Bezier motion the target takes the start size and
// place, and the source DC a picture of that size when the start rectangle differs.
void prepareMotion(TRANSINFO& r, Preparation& p)
{
    auto* words = static_cast<const std::int16_t*>(GlobalLock(r.hMotion));
    if (!words)
        return;
    const WORD type = WORD(words[0]);
    if (type <= kMotionBezier) {
        if (type == kMotionBezier) {
            const std::int16_t cxStart = words[13], cyStart = words[14];
            r.xDest = std::int16_t(words[5] - cxStart / 2);
            r.yDest = std::int16_t(words[6] - cyStart / 2);
            const std::int16_t xs = words[15], ys = words[16], cxs = words[17], cys = words[18];
            if (cxStart != r.cxDest || cyStart != r.cyDest || xs != r.xSrc || ys != r.ySrc || cxs != cxStart
                || cys != cyStart) {
                r.cxDest = cxStart;
                r.cyDest = cyStart;
                p.startPicture = StretchSourceRect(r.hdcSrc, cxStart, cyStart, xs, ys, cxs, cys);
                if (p.startPicture)
                    p.startPictureReplaced = HBITMAP(SelectObject(r.hdcSrc, p.startPicture));
            }
        }
        if (words[1] != 0) {
            p.motionBackground = HBITMAP(WORD(words[1]));
        } else {
            p.motionBackground = SaveScreenRect(r.hdcDest, r.xDest, r.yDest, r.cxDest, r.cyDest, TRUE);
            p.motionBackgroundOwned = p.motionBackground != 0;
        }
        p.motionArmed = p.motionBackground != 0;
    }
    GlobalUnlock(r.hMotion);
}

// Step 6: a memory DC filled with the destination's brush through the request's operation.
HDC makeCanvas(TRANSINFO& r, Preparation& p)
{
    p.canvasDc = CreateCompatibleDC(r.hdcDest);
    p.canvasBitmap = p.canvasDc ? CreateCompatibleBitmap(r.hdcDest, r.cxDest, r.cyDest) : 0;
    if (!p.canvasDc || !p.canvasBitmap) {
        if (p.canvasDc)
            DeleteDC(p.canvasDc);
        p.canvasDc = 0;
        return 0;
    }
    p.canvasOldBitmap = HBITMAP(SelectObject(p.canvasDc, p.canvasBitmap));
    p.canvasPalette = SystemPaletteCopy(r.hdcDest);
    if (p.canvasPalette) {
        p.canvasOldPalette = SelectPalette(p.canvasDc, p.canvasPalette, FALSE);
        RealizePalette(p.canvasDc);
    }
    // The destination's brush moves into the canvas for the fill.
    HGDIOBJ destBrush = SelectObject(r.hdcDest, GetStockObject(BLACK_BRUSH));
    HGDIOBJ canvasBrush = SelectObject(p.canvasDc, destBrush);
    PatBlt(p.canvasDc, 0, 0, r.cxDest, r.cyDest, r.dwRop);
    SelectObject(p.canvasDc, canvasBrush);
    SelectObject(r.hdcDest, destBrush);
    r.dwRop = SRCCOPY;
    return p.canvasDc;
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

// Step 12: an off-screen DC of the target's size with the source's palette.
void makeStretchBuffer(const TRANSINFO& r, HDC source, Preparation& p)
{
    p.bufferDc = CreateCompatibleDC(r.hdcDest);
    if (!p.bufferDc)
        return;
    p.bufferBitmap = CreateCompatibleBitmap(r.hdcDest, r.cxDest, r.cyDest);
    if (!p.bufferBitmap) {
        DeleteDC(p.bufferDc);
        p.bufferDc = 0;
        return;
    }
    p.bufferOldBitmap = HBITMAP(SelectObject(p.bufferDc, p.bufferBitmap));
    if (HPALETTE sourcePalette = source ? CurrentPalette(source) : 0) {
        p.bufferOldPalette = SelectPalette(p.bufferDc, sourcePalette, FALSE);
        RealizePalette(p.bufferDc);
    }
    SetStretchBltMode(p.bufferDc, COLORONCOLOR);
}

} // namespace

WORD PlayTransition(TRANSINFO r)
{
    [[maybe_unused]] static const bool registered = (effects::RegisterEffectRoutines(), true);
    // 1. Status, empty target, re-entry.
    TRANSSTATUS = TS_RUNNING;
    if (r.cxDest == 0 || r.cyDest == 0 || busy)
        return 1;
    busy = true;

    // 2. Keys (and mouse) pressed before the transition do not end it.
    if (r.wAbortKey == ABORT_ANY_KEY || r.wAbortKey == ABORT_ANY_INPUT)
        flushInput(r.wAbortKey);

    // 3. Catalogue defaults for what the caller left at -1.
    if (r.nGrain == -1 || r.nSubGrain == -1 || r.nDelay == -1) {
        const EFFECTDEFAULTS d = GetEffectDefaults(r.nEffect, r.cxDest, r.cyDest);
        if (r.nGrain == -1)
            r.nGrain = d.nGrain;
        if (r.nSubGrain == -1)
            r.nSubGrain = d.nSubGrain;
        if (r.nDelay == -1)
            r.nDelay = d.nDelay;
    }

    // 4, 5. The motion's source origin, and the motion's preparation.
    const int xSrcMotion = r.xSrc, ySrcMotion = r.ySrc;
    Preparation p;
    if (r.hMotion)
        prepareMotion(r, p);

    // 6. No picture: a canvas when the effect needs a source.
    const EFFECTINFO* row = EffectRow(r.nEffect);
    HDC source = r.hdcSrc;
    if (!r.hdcSrc) {
        r.bTransparent = 0;
        if (row && row->bNeedSource)
            if (HDC canvas = makeCanvas(r, p))
                source = canvas;
    }

    // 7, 8. Palette device; the palette fades need one, else they run as Random Rectangles.
    const bool paletteDevice = IsPaletteDevice(r.hdcDest);
    const bool requestedFade = isFade(r.nEffect);
    COLORREF crBackground = 0;
    bool fadeTransparent = false;
    if (requestedFade) {
        crBackground = GetBkColor(r.hdcDest);
        fadeTransparent = r.bTransparent != 0;
        if (!paletteDevice) {
            r.nEffect = 36;
            r.nGrain = 2;
            r.nSubGrain = 2;
            r.nDelay = 0;
            row = EffectRow(36);
        }
    }

    // 9. Transparency by the display driver, by composition, or by the routine.
    if (r.bTransparent) {
        int method = row ? row->nTransMethod : 0;
        if (method == 1) {
            if (GetDeviceCaps(r.hdcDest, CAPS1) & C1_TRANSPARENT) {
                p.savedBkMode = SetBkMode(r.hdcDest, NEWTRANSPARENT);
                p.savedBkColor = SetBkColor(r.hdcDest, r.crTransparent);
                p.driverTransparency = true;
                r.bTransparent = 0;
            } else {
                method = 2;
            }
        }
        if ((method == 2 || method == 3) && !requestedFade && r.bTransparent) {
            p.hbmBackground = SaveScreenRect(r.hdcDest, r.xDest, r.yDest, r.cxDest, r.cyDest, TRUE);
            if (!p.hbmBackground) {
                r.bTransparent = 0;
            } else {
                p.hbmMask = MakeMask(source, r.xSrc, r.ySrc, r.cxDest, r.cyDest, r.crTransparent);
                if (!p.hbmMask) {
                    DeleteObject(p.hbmBackground);
                    p.hbmBackground = 0;
                    r.bTransparent = 0;
                }
            }
            if (r.bTransparent && method == 2) {
                int xs = r.xSrc, ys = r.ySrc;
                p.composeUndo = ComposeTransparent(r.hdcDest, source, r.xSrc, r.ySrc, r.cxDest, r.cyDest, TRUE,
                    r.crTransparent, p.hbmBackground, p.hbmMask, &xs, &ys, &p.composePalette, 0);
                r.xSrc = std::int16_t(xs);
                r.ySrc = std::int16_t(ys);
                if (!p.motionArmed) {
                    DeleteObject(p.hbmMask);
                    p.hbmMask = 0;
                }
            }
        }
    }
    // The driver's or the fade's own transparency still needs a mask for the motion.
    const bool maskForMotionOnly = p.driverTransparency || (requestedFade && fadeTransparent);
    if (maskForMotionOnly && p.motionArmed) {
        p.hbmMask = MakeMask(source, r.xSrc, r.ySrc, r.cxDest, r.cyDest, r.crTransparent);
        if (!p.hbmMask) {
            r.bTransparent = 0;
            fadeTransparent = false;
        }
    }

    // 10. The picture redrawn in the screen's colours.
    p.requestSource = source;
    if (row && row->bScreenColors && paletteDevice) {
        if (HDC copy = OpenScreenColorCopy(r.hdcDest, source, r.xSrc, r.ySrc, r.cxDest, r.cyDest, &p.screenCopy)) {
            source = copy;
            p.destOldPalette = SelectPalette(r.hdcDest, CanvasPalette(&p.screenCopy), TRUE);
            RealizePalette(r.hdcDest);
            p.destPaletteSelected = true;
            r.xSrc = 0;
            r.ySrc = 0;
        }
    }

    // 11. A copy of the screen under the target, or the motion background.
    HDC hdcSnapshot = 0;
    if (row && row->bSnapshot)
        hdcSnapshot = OpenSnapshot(r.hdcDest, source, r.xDest, r.yDest, r.cxDest, r.cyDest, p.motionBackground, &p.snapshot);

    // 12. A clipped target: a stretch buffer or a notice.
    bool clippedNotice = false;
    if (row && (row->bClipBuffer || row->bClipNotice) && targetClipped(r)) {
        if (row->bClipBuffer)
            makeStretchBuffer(r, source, p);
        else
            clippedNotice = true;
    }

    // 13, 14. Pacing, and the effect.
    BeginPacing(r.nDelay, r.wAbortKey);
    SetFrameTarget(r.hdcDest);
    EffectCall call;
    call.hdcDest = r.hdcDest;
    call.xDest = r.xDest;
    call.yDest = r.yDest;
    call.cxDest = r.cxDest;
    call.cyDest = r.cyDest;
    call.hdcSrc = source;
    call.xSrc = r.xSrc;
    call.ySrc = r.ySrc;
    call.dwRop = r.dwRop;
    call.nDelay = r.nDelay;
    call.wAbortKey = r.wAbortKey;
    call.nGrain = r.nGrain;
    call.nEffect = r.nEffect;
    call.nSubGrain = r.nSubGrain;
    call.bTransparent = r.bTransparent;
    call.hbmBackground = p.hbmBackground;
    call.hbmMask = p.hbmMask;
    call.hdcBuffer = p.bufferDc;
    call.hdcSnapshot = hdcSnapshot;
    call.bClipped = clippedNotice ? 1 : 0;
    call.crBackground = crBackground;
    const WORD result = DispatchEffect(call);

    // 15. Right after the routine.
    if (p.composeUndo)
        UndoCompose(source, TRUE, p.composeUndo, p.composePalette);
    if (r.bTransparent && p.hbmBackground) {
        DeleteObject(p.hbmBackground);
        p.hbmBackground = 0;
    }
    if (p.driverTransparency) {
        SetBkColor(r.hdcDest, p.savedBkColor);
        SetBkMode(r.hdcDest, p.savedBkMode);
    }

    // 16. The motion, when armed (it moves the picture the effect revealed). The snapshot
    // holds the motion background selected, so it closes first.
    if (p.motionArmed) {
        CloseCanvas(&p.snapshot);
        HBITMAP background = p.motionBackground;
        if (TRANSSTATUS == TS_RUNNING) {
            MotionRequest m;
            m.hdcDest = r.hdcDest;
            m.hdcSrc = source;
            m.hbmPicture = p.startPicture ? p.startPictureReplaced : 0;
            m.phbmMask = &p.hbmMask;
            m.hbmBackground = p.motionBackground;
            m.bTransparent = fadeTransparent || p.driverTransparency || r.bTransparent;
            m.crTransparent = r.crTransparent;
            m.xDest = r.xDest;
            m.yDest = r.yDest;
            m.cxDest = r.cxDest;
            m.cyDest = r.cyDest;
            m.xSrc = xSrcMotion;
            m.ySrc = ySrcMotion;
            m.wAbortKey = r.wAbortKey;
            m.hMotion = r.hMotion;
            background = RunMotion(m);
        }
        // A move to a new size replaced the given background by one the motion made.
        if (p.motionBackgroundOwned || background != p.motionBackground)
            DeleteObject(background);
    }

    // 17-22. Release everything in order.
    if (p.hbmMask)
        DeleteObject(p.hbmMask);
    if (p.destPaletteSelected)
        SelectPalette(r.hdcDest, p.destOldPalette, TRUE);
    CloseCanvas(&p.screenCopy);
    CloseCanvas(&p.snapshot);
    if (p.canvasDc) {
        SelectObject(p.canvasDc, p.canvasOldBitmap);
        DeleteObject(p.canvasBitmap);
        if (p.canvasPalette) {
            SelectPalette(p.canvasDc, p.canvasOldPalette, FALSE);
            DeleteObject(p.canvasPalette);
        }
        DeleteDC(p.canvasDc);
    }
    if (p.bufferDc) {
        SelectObject(p.bufferDc, p.bufferOldBitmap);
        DeleteObject(p.bufferBitmap);
        if (p.bufferOldPalette)
            SelectPalette(p.bufferDc, p.bufferOldPalette, FALSE);
        DeleteDC(p.bufferDc);
    }
    if (p.startPicture) {
        SelectObject(r.hdcSrc, p.startPictureReplaced);
        DeleteObject(p.startPicture);
    }

    // 23.
    EndPacing();
    SetFrameTarget(0);
    busy = false;
    return result;
}

} // namespace engine
