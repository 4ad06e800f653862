#include "engine/Motion.h"

#include "engine/CanvasHelpers.h"
#include "engine/Pacing.h"
#include "engine/Sprite.h"
#include "engine/TransStatus.h"
#include "path/Bezier.h"
#include "path/Motion.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Scoped.h"
#include "platform/kernel/Kernel.h"

#include <cstdlib>
#include <type_traits>

namespace engine {

namespace {

constexpr float kPathStep = 0.002f;

// A size or source value between its start and end at t; the product is truncated.
int between(int start, int end, float t) { return start + static_cast<int>(static_cast<float>(end - start) * t); }

// The entries of a type-0 block (MOTIONPLACE: the target's size throughout) or a type-1 block
// (MOTIONPLACESIZE: a size of their own).
template <class Entry>
void runPositions(const MotionRequest& r, const path::MOTIONLIST& list, SPRITEINFO* sprite)
{
    const auto* entries = reinterpret_cast<const Entry*>(&list + 1);
    const int count = list.nCount;
    for (int i = 0; i < count; ++i) {
        const Entry& e = entries[i];
        SetStepDelay(e.nDelay, r.wAbortKey);
        if (FrameStep())
            return;
        int cx = r.cxDest, cy = r.cyDest;
        if constexpr (std::is_same_v<Entry, path::MOTIONPLACESIZE>) {
            cx = e.cx;
            cy = e.cy;
        }
        MoveSprite(r.hdcDest, e.x, e.y, cx, cy, r.xSrc, r.ySrc, r.cxDest, r.cyDest, sprite);
    }
}

void runPath(const MotionRequest& r, const path::PATHINFO& p, SPRITEINFO* sprite)
{
    SetStepDelay(p.nStepDelay, r.wAbortKey);
    const int step = p.nMinMove < 1 ? 1 : p.nMinMove;
    const int x0 = p.xStart, y0 = p.yStart, x3 = p.xEnd, y3 = p.yEnd;
    int x1 = p.xMid1, y1 = p.yMid1, x2 = p.xMid2, y2 = p.yMid2;
    if (p.bThroughPoints) {
        // Mid points the curve passes through: turn them into control points.
        x1 = path::ControlPoint1(x0, p.xMid1, p.xMid2, x3);
        x2 = path::ControlPoint2(x0, p.xMid1, p.xMid2, x3);
        y1 = path::ControlPoint1(y0, p.yMid1, p.yMid2, y3);
        y2 = path::ControlPoint2(y0, p.yMid1, p.yMid2, y3);
    }
    const int cxStart = p.cxStart, cyStart = p.cyStart, cxEnd = p.cxEnd, cyEnd = p.cyEnd;
    int lastX = -1, lastY = -1;
    float t = 0.0f;
    do {
        const int x = path::BezierPoint(t, x0, x1, x2, x3);
        const int y = path::BezierPoint(t, y0, y1, y2, y3);
        if (std::abs(x - lastX) >= step || std::abs(y - lastY) >= step) {
            if (FrameStep())
                return; // stopped: no final step
            const int cx = between(cxStart, cxEnd, t), cy = between(cyStart, cyEnd, t);
            MoveSprite(r.hdcDest, x - cx / 2, y - cy / 2, cx, cy, between(p.xSrcStart, p.xSrcEnd, t),
                between(p.ySrcStart, p.ySrcEnd, t), between(p.cxSrcStart, p.cxSrcEnd, t),
                between(p.cySrcStart, p.cySrcEnd, t), sprite);
            lastX = x;
            lastY = y;
        }
        t = t + kPathStep;
    } while (t < 1.0f);
    if (TRANSSTATUS == TS_RUNNING && !FrameStep())
        MoveSprite(r.hdcDest, x3 - cxEnd / 2, y3 - cyEnd / 2, cxEnd, cyEnd, p.xSrcEnd, p.ySrcEnd, p.cxSrcEnd, p.cySrcEnd,
            sprite);
}

} // namespace

HBITMAP RunMotion(const MotionRequest& r)
{
    const scoped::Object placeholder(CreateBitmap(1, 1, 1, 1, nullptr));
    if (!placeholder)
        return r.hbmBackground;
    // The sprite must be selected in no DC: a picture still in hdcSrc is swapped out.
    const scoped::Selection swapped = r.hbmPicture ? scoped::Selection() : scoped::Selection(r.hdcSrc, placeholder.get());
    const HBITMAP picture = r.hbmPicture ? r.hbmPicture : HBITMAP(swapped.previous());

    SPRITEINFO sprite;
    const scoped::Object palette(SystemPaletteCopy(r.hdcDest));
    if (!InitSprite(r.hdcSrc, r.phbmMask, picture, r.hbmBackground, r.bTransparent, r.crTransparent, palette.get(),
            r.xDest, r.yDest, r.cxDest, r.cyDest, &sprite))
        return r.hbmBackground;
    if (const void* block = GlobalLock(r.hMotion)) {
        switch (static_cast<const path::MOTIONINFO*>(block)->nType) {
        case path::MOTION_POSITIONS:
            runPositions<path::MOTIONPLACE>(r, *static_cast<const path::MOTIONLIST*>(block), &sprite);
            break;
        case path::MOTION_POSITIONS_SIZES:
            runPositions<path::MOTIONPLACESIZE>(r, *static_cast<const path::MOTIONLIST*>(block), &sprite);
            break;
        case path::MOTION_PATH: runPath(r, static_cast<const path::MOTIONPATH*>(block)->path, &sprite); break;
        default: break;
        }
        GlobalUnlock(r.hMotion);
    }
    return sprite.hbmBackground;
}

} // namespace engine
