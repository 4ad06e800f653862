#include "engine/Motion.h"

#include "engine/CanvasHelpers.h"
#include "engine/Pacing.h"
#include "engine/Sprite.h"
#include "engine/TransStatus.h"
#include "path/Bezier.h"
#include "path/Motion.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"

#include <cstdint>
#include <cstdlib>

namespace engine {

namespace {

// Entries of types 0 and 1 start at word 3: (delay, x, y) or (delay, x, y, cx, cy).
constexpr int kEntries = 3;
constexpr int kPlaceWords = 3;
constexpr int kPlaceSizeWords = 5;
constexpr float kPathStep = 0.002f;

// A size or source value between its start and end at t; the product is truncated.
int between(int start, int end, float t) { return start + static_cast<int>(static_cast<float>(end - start) * t); }

void runPositions(const MotionRequest& r, const std::int16_t* words, int entryWords, SPRITEINFO* sprite)
{
    const int count = words[2];
    for (int i = 0; i < count; ++i) {
        const std::int16_t* e = words + kEntries + i * entryWords;
        SetStepDelay(e[0], r.wAbortKey);
        if (FrameStep())
            return;
        const int cx = entryWords == kPlaceSizeWords ? e[3] : r.cxDest;
        const int cy = entryWords == kPlaceSizeWords ? e[4] : r.cyDest;
        MoveSprite(r.hdcDest, e[1], e[2], cx, cy, r.xSrc, r.ySrc, r.cxDest, r.cyDest, sprite);
    }
}

void runPath(const MotionRequest& r, const std::int16_t* w, SPRITEINFO* sprite)
{
    SetStepDelay(w[2], r.wAbortKey);
    const int step = w[4] < 1 ? 1 : w[4];
    const int x0 = w[5], y0 = w[6], x3 = w[11], y3 = w[12];
    int x1 = w[7], y1 = w[8], x2 = w[9], y2 = w[10];
    if (w[3]) {
        // Mid points the curve passes through: turn them into control points.
        x1 = path::ControlPoint1(x0, w[7], w[9], x3);
        x2 = path::ControlPoint2(x0, w[7], w[9], x3);
        y1 = path::ControlPoint1(y0, w[8], w[10], y3);
        y2 = path::ControlPoint2(y0, w[8], w[10], y3);
    }
    const int cxStart = w[13], cyStart = w[14], cxEnd = w[19], cyEnd = w[20];
    int lastX = -1, lastY = -1;
    float t = 0.0f;
    do {
        const int x = path::BezierPoint(t, x0, x1, x2, x3);
        const int y = path::BezierPoint(t, y0, y1, y2, y3);
        if (std::abs(x - lastX) >= step || std::abs(y - lastY) >= step) {
            if (FrameStep())
                return; // stopped: no final step
            const int cx = between(cxStart, cxEnd, t), cy = between(cyStart, cyEnd, t);
            MoveSprite(r.hdcDest, x - cx / 2, y - cy / 2, cx, cy, between(w[15], w[21], t), between(w[16], w[22], t),
                between(w[17], w[23], t), between(w[18], w[24], t), sprite);
            lastX = x;
            lastY = y;
        }
        t = t + kPathStep;
    } while (t < 1.0f);
    if (TRANSSTATUS == TS_RUNNING && !FrameStep())
        MoveSprite(r.hdcDest, x3 - cxEnd / 2, y3 - cyEnd / 2, cxEnd, cyEnd, w[21], w[22], w[23], w[24], sprite);
}

} // namespace

HBITMAP RunMotion(const MotionRequest& r)
{
    HBITMAP placeholder = CreateBitmap(1, 1, 1, 1, nullptr);
    if (!placeholder)
        return r.hbmBackground;
    // The sprite must be selected in no DC: a picture still in hdcSrc is swapped out.
    HBITMAP picture = r.hbmPicture;
    const bool swapped = picture == 0;
    if (swapped)
        picture = HBITMAP(SelectObject(r.hdcSrc, placeholder));

    SPRITEINFO sprite;
    const HPALETTE palette = SystemPaletteCopy(r.hdcDest);
    HBITMAP background = r.hbmBackground;
    if (InitSprite(r.hdcSrc, r.phbmMask, picture, r.hbmBackground, r.bTransparent, r.crTransparent, palette, r.xDest,
            r.yDest, r.cxDest, r.cyDest, &sprite)) {
        if (auto* words = static_cast<const std::int16_t*>(GlobalLock(r.hMotion))) {
            switch (words[0]) {
            case path::MOTION_POSITIONS: runPositions(r, words, kPlaceWords, &sprite); break;
            case path::MOTION_POSITIONS_SIZES: runPositions(r, words, kPlaceSizeWords, &sprite); break;
            case path::MOTION_PATH: runPath(r, words, &sprite); break;
            default: break;
            }
            GlobalUnlock(r.hMotion);
        }
        background = sprite.hbmBackground;
    }

    if (palette)
        DeleteObject(palette);
    if (swapped)
        SelectObject(r.hdcSrc, picture);
    DeleteObject(placeholder);
    return background;
}

} // namespace engine
