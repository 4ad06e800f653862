// The effect kit: what the routines of every effect family share, so that a family's file
// holds its algorithms and little else.
//
// A routine takes the driver's `engine::EffectCall` (the common arguments and the extras of
// every calling shape), draws step by step through a FrameDrawer, calls engine::FrameStep()
// after each step and returns at once when it answers nonzero. It returns the result of its
// last drawing call (FrameDrawer::result()), or OutOfMemory() when a work object cannot be
// had. Everything it makes is owned by a scoped:: wrapper or a kit class, so every way out
// releases it; the driver's handles are used, never deleted.
#pragma once

#include "engine/CanvasHelpers.h"
#include "engine/EffectCall.h"
#include "engine/Pacing.h"
#include "engine/Random.h"
#include "engine/TransStatus.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Scoped.h"

#include <algorithm>
#include <cstdint>

namespace effects {

using engine::EffectCall;

// A rectangle, half-open: columns [x, x + cx), rows [y, y + cy).
struct Rect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;

    bool empty() const { return cx <= 0 || cy <= 0; }
    int right() const { return x + cx; }
    int bottom() const { return y + cy; }
    // The common part; empty (cx or cy 0) when there is none.
    Rect intersect(const Rect& o) const
    {
        const int l = std::max(x, o.x);
        const int t = std::max(y, o.y);
        const int r = std::min(right(), o.right());
        const int b = std::min(bottom(), o.bottom());
        return r <= l || b <= t ? Rect{l, t, 0, 0} : Rect{l, t, r - l, b - t};
    }
    bool operator==(const Rect&) const = default;
};

// Grains, subgrains and sizes of 0 or less count as 1.
inline int atLeastOne(int v) { return v < 1 ? 1 : v; }

// The routine's answer when memory or a drawing object cannot be had.
inline WORD OutOfMemory()
{
    engine::TRANSSTATUS = engine::TS_NOMEMORY;
    return 0;
}

// The answer of a routine that reports its run as done (1) when a work object it cannot draw
// without is missing: it draws nothing more, and the lack is told through TRANSSTATUS alone.
inline WORD EndedForLackOfMemory()
{
    OutOfMemory();
    return 1;
}

// How a FrameDrawer puts the picture down.
enum class Drawing {
    Copy,        // each part 1:1 from the same place of the picture, with dwRop
    Transparent, // as Copy, through hbmMask over hbmBackground (TransparentCopy)
    Stretch,     // scaled parts (StretchCopy, or TransparentStretch when bTransparent is set)
};

// Draws a routine's frame rectangles and keeps the result of the last drawing call.
//
// Every target rectangle is cut to the call's target rectangle before it is drawn, and an
// empty one makes no call, so a routine can never draw outside its target. With
// Drawing::Stretch the target's stretch mode is COLORONCOLOR while the drawer lives and is
// put back after, also when the routine stops early.
class FrameDrawer {
public:
    FrameDrawer(const EffectCall& c, Drawing drawing)
        : c_(c), target_{c.xDest, c.yDest, c.cxDest, c.cyDest},
          drawing_(drawing == Drawing::Transparent && (!c.bTransparent || !c.hbmMask) ? Drawing::Copy : drawing)
    {
        if (drawing_ == Drawing::Stretch)
            oldStretchMode_ = SetStretchBltMode(c_.hdcDest, COLORONCOLOR);
    }
    ~FrameDrawer()
    {
        if (oldStretchMode_)
            SetStretchBltMode(c_.hdcDest, oldStretchMode_);
    }
    FrameDrawer(const FrameDrawer&) = delete;
    FrameDrawer& operator=(const FrameDrawer&) = delete;

    const Rect& target() const { return target_; }

    // The part f of the target from the same place of the picture.
    void copy(Rect f)
    {
        f = f.intersect(target_);
        if (f.empty())
            return;
        const int xs = c_.xSrc + f.x - target_.x;
        const int ys = c_.ySrc + f.y - target_.y;
        if (drawing_ == Drawing::Transparent)
            result_ = engine::TransparentCopy(c_.hdcDest, f.x, f.y, f.cx, f.cy, c_.hdcSrc, xs, ys, c_.dwRop, target_.x,
                target_.y, c_.xSrc, c_.ySrc, c_.hbmBackground, c_.hbmMask);
        else
            result_ = BitBlt(c_.hdcDest, f.x, f.y, f.cx, f.cy, c_.hdcSrc, xs, ys, c_.dwRop);
    }

    // The source rectangle s (in the picture's coordinates) scaled into the part f of the target.
    void scale(Rect f, Rect s)
    {
        f = f.intersect(target_);
        if (f.empty() || s.empty())
            return;
        if (c_.bTransparent)
            result_ = engine::TransparentStretch(c_.hdcDest, f.x, f.y, f.cx, f.cy, c_.hdcSrc, s.x, s.y, s.cx, s.cy,
                c_.dwRop, target_.x, target_.y, c_.xSrc, c_.ySrc, c_.hbmBackground, c_.hbmMask);
        else
            result_ = engine::StretchCopy(c_.hdcDest, f.x, f.y, f.cx, f.cy, c_.hdcSrc, s.x, s.y, s.cx, s.cy, c_.dwRop,
                c_.hdcBuffer);
    }

    // The whole picture scaled into f.
    void scaleAll(Rect f) { scale(f, Rect{c_.xSrc, c_.ySrc, target_.cx, target_.cy}); }

    // Keeps the result of a drawing call the routine made itself.
    void record(BOOL result) { result_ = result; }
    WORD result() const { return WORD(result_); }

private:
    const EffectCall& c_;
    Rect target_;
    Drawing drawing_;
    int oldStretchMode_ = 0;
    // A routine that draws nothing has not failed.
    BOOL result_ = TRUE;
};

// One of the two axes of a target, so that an effect is written once for rows and serves
// columns too. Along the axis: origin o() and extent n() of the target, origin os() of the
// source.
struct Axis {
    bool rows;
    Rect target;
    int xSrc;
    int ySrc;

    Axis(bool alongRows, const EffectCall& c) : rows(alongRows), target{c.xDest, c.yDest, c.cxDest, c.cyDest}, xSrc(c.xSrc), ySrc(c.ySrc) {}

    int o() const { return rows ? target.y : target.x; }
    int n() const { return rows ? target.cy : target.cx; }
    int end() const { return o() + n(); }
    int os() const { return rows ? ySrc : xSrc; }
    // The band [pos, pos + size) across the whole target.
    Rect band(int pos, int size) const
    {
        return rows ? Rect{target.x, pos, target.cx, size} : Rect{pos, target.y, size, target.cy};
    }
    // The band [pos, pos + size) across the whole source.
    Rect sourceBand(int pos, int size) const
    {
        return rows ? Rect{xSrc, pos, target.cx, size} : Rect{pos, ySrc, size, target.cy};
    }
};

// A rectangle cut into cells of cellWidth x cellHeight from its top-left corner; the cells of
// the last column and row are cut to the rectangle. Cells are numbered row by row.
class CellGrid {
public:
    CellGrid(Rect area, int cellWidth, int cellHeight)
        : area_(area), cw_(atLeastOne(cellWidth)), ch_(atLeastOne(cellHeight)),
          columns_(area.empty() ? 0 : (area.cx + cw_ - 1) / cw_), rows_(area.empty() ? 0 : (area.cy + ch_ - 1) / ch_)
    {
    }

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int count() const { return columns_ * rows_; }
    Rect cell(int column, int row) const
    {
        return Rect{area_.x + column * cw_, area_.y + row * ch_, cw_, ch_}.intersect(area_);
    }
    Rect cell(int index) const { return cell(index % columns_, index / columns_); }

private:
    Rect area_;
    int cw_;
    int ch_;
    int columns_;
    int rows_;
};

// Visits 0..n-1 once each in the engine's scrambled order (one sequence at a time). One
// order reaches only the indexes below 0x1FFFFF (its longest register never holds all ones),
// so a larger n is visited in the fewest interleaved passes that fit: pass k takes the indexes
// k, k + passes, k + 2 x passes ... in an order begun for it. Up to that size it is the
// engine's order as it is, cycling on after n calls.
class RandomOrder {
public:
    explicit RandomOrder(std::uint32_t n) : n_(n), passes_(n <= kReach ? 1 : (n - 1) / kReach + 1) { beginPass(); }
    std::uint32_t next()
    {
        if (left_ == 0 && pass_ + 1 < passes_) {
            ++pass_;
            beginPass();
        }
        if (left_ > 0)
            --left_;
        return engine::NextRandomIndex() * passes_ + pass_;
    }

private:
    static constexpr std::uint32_t kReach = 0x1FFFFF;
    void beginPass()
    {
        left_ = (n_ - pass_ + passes_ - 1) / passes_;
        engine::BeginRandomOrder(left_);
    }

    std::uint32_t n_;
    std::uint32_t passes_;
    std::uint32_t pass_ = 0;
    std::uint32_t left_ = 0; // indexes of this pass still to come
};

// A work bitmap of the given size compatible with hdc, selected into a memory DC of its own;
// false when the DC or the bitmap cannot be had.
class WorkBitmap {
public:
    WorkBitmap(HDC hdc, int cx, int cy)
        : dc_(hdc), bitmap_(dc_ ? CreateCompatibleBitmap(hdc, atLeastOne(cx), atLeastOne(cy)) : 0),
          selection_(dc_.get(), bitmap_.get())
    {
    }

    explicit operator bool() const { return dc_ && bitmap_; }
    HDC dc() const { return dc_.get(); }
    HBITMAP bitmap() const { return bitmap_.get(); }

private:
    // Declared in the order of making: the selection ends first, then the bitmap, then the DC.
    scoped::MemoryDC dc_;
    scoped::Object bitmap_;
    scoped::Selection selection_;
};

} // namespace effects
