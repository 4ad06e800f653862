// The rolls: the old picture rolled away like a sheet of paper, uncovering the new one, or the
// new one unrolled over the old. The curl at the moving edge is a band showing the picture
// mirrored about the edge line: the part already rolled up, seen from behind. Four
// algorithms, each written once along an Axis; the column forms read the mirror copy turned
// over left to right where the row forms read it turned over top to bottom.
//
// Common sizes along the axis of extent n: the edge moves by step = min(nGrain, n / 2), at
// least 1, per frame, and the curl is band = min(nSubGrain, n / 2 - step), at least 1, deep.
//
// The mirror copy is made once per call (one StretchBlt of the whole picture) and held until
// the routine returns, also when it is stopped. A frame is at most two BitBlts: the curl, and
// the strip the edge has uncovered or covered; the curl of the previous frame always lies
// under one of the two, so the last frame leaves the picture without a curl. Every copy is cut
// to the target and to the bitmap it reads, so nothing is drawn outside the target and nothing
// is read outside the picture or the mirror copy.
//
// RollCanvasAway (78 to 81) mirrors the old screen (hdcSnapshot, the target's size) and puts
// the new picture down with dwRop; RollImageIn (74 to 77) mirrors the whole bitmap of hdcSrc
// and copies everything with SRCCOPY. When the mirror copy cannot be had (or there is no old
// screen to mirror), the routine draws nothing, reports out of memory and returns 1.
#include "effects/EffectKit.h"
#include "effects/Families.h"

namespace effects {

namespace {

struct RollSizes {
    int step;
    int band;
};

RollSizes rollSizesFor(int grain, int subGrain, int extent)
{
    const int half = extent / 2;
    const int step = std::max(std::min(grain, half), 1);
    const int band = std::max(std::min(subGrain, half - step), 1);
    return RollSizes{step, band};
}

RollSizes rollSizes(const EffectCall& c, const Axis& ax) { return rollSizesFor(c.nGrain, c.nSubGrain, ax.n()); }

// The mirror copy of a picture, turned over across the axis: along rows its row k is row
// extent - 1 - k of the picture (columns likewise along columns). Released at the end of the
// scope; false when it could not be made.
class MirrorImage {
public:
    // The whole bitmap selected in hdcPicture, read across the axis from the source's corner.
    MirrorImage(const EffectCall& c, bool rows, HDC hdcPicture) : across_(rows ? c.xSrc : c.ySrc)
    {
        make(c, rows, hdcPicture, FALSE);
    }
    // The target-sized picture of a given DC (0: there is none), read from its corner.
    MirrorImage(const EffectCall& c, bool rows, HDC hdcGiven, int cx, int cy) : cx_(cx), cy_(cy)
    {
        if (hdcGiven)
            make(c, rows, hdcGiven, TRUE);
    }
    ~MirrorImage()
    {
        if (dc_)
            engine::ReleaseCopy(dc_, hbm_, hbmOld_);
    }
    MirrorImage(const MirrorImage&) = delete;
    MirrorImage& operator=(const MirrorImage&) = delete;

    explicit operator bool() const { return dc_ != 0; }
    HDC dc() const { return dc_; }
    Rect bounds() const { return Rect{0, 0, cx_, cy_}; }
    // The extent along the axis.
    int along(bool rows) const { return rows ? cy_ : cx_; }
    // Where a band starts across the axis.
    int across() const { return across_; }

private:
    void make(const EffectCall& c, bool rows, HDC hdc, BOOL given)
    {
        dc_ = engine::MirrorSourceBitmap(c.hdcDest, hdc, &cx_, &cy_, given, rows ? FALSE : TRUE, rows ? TRUE : FALSE,
            &hbm_, &hbmOld_, hdc);
    }

    int across_ = 0;
    int cx_ = 0;
    int cy_ = 0;
    HDC dc_ = 0;
    HBITMAP hbm_ = 0;
    HBITMAP hbmOld_ = 0;
};

// Cuts f to `to`, and s (a rectangle of f's size) with it; false when nothing is left.
bool cutTogether(Rect& f, Rect& s, const Rect& to)
{
    const Rect in = f.intersect(to);
    if (in.empty())
        return false;
    s = Rect{s.x + in.x - f.x, s.y + in.y - f.y, in.cx, in.cy};
    f = in;
    return true;
}

// Copies bands that span the target across the axis, from the picture or from the mirror
// copy; each copy answers with its BitBlt's result, the routine keeps the ones it counts.
class RollPainter {
public:
    RollPainter(const EffectCall& c, bool rows) : c_(c), ax_(rows, c) {}

    const Axis& axis() const { return ax_; }

    // The band [at, at + size) of the target from `from`, whose matching band starts at
    // `fromAlong` along the axis and `fromAcross` across it; `bounds` is what may be read of
    // `from`. Returns the copy's result, or TRUE when nothing was left to copy.
    BOOL copy(int at, int size, HDC from, int fromAlong, int fromAcross, const Rect& bounds, DWORD rop)
    {
        Rect f = ax_.band(at, size);
        Rect s = ax_.rows ? Rect{fromAcross, fromAlong, f.cx, f.cy} : Rect{fromAlong, fromAcross, f.cx, f.cy};
        if (!cutTogether(f, s, ax_.target) || !cutTogether(s, f, bounds))
            return TRUE;
        return BitBlt(c_.hdcDest, f.x, f.y, f.cx, f.cy, from, s.x, s.y, rop);
    }

    // The picture's band [at, at + size) in its own place.
    BOOL picture(int at, int size, DWORD rop)
    {
        return copy(at, size, c_.hdcSrc, ax_.os() + at - ax_.o(), ax_.rows ? c_.xSrc : c_.ySrc,
            Rect{c_.xSrc, c_.ySrc, c_.cxDest, c_.cyDest}, rop);
    }

    // The mirror copy's band from `fromAlong` onto [at, at + size).
    BOOL mirror(int at, int size, const MirrorImage& m, int fromAlong)
    {
        return copy(at, size, m.dc(), fromAlong, m.across(), m.bounds(), SRCCOPY);
    }

private:
    const EffectCall& c_;
    Axis ax_;
};

// RollCanvasAway down (78) and right (80). The edge starts one step in from the origin and
// moves on by a step per frame; the picture fills the strip behind it, the curl lies ahead of
// it and shows the rolled part of the old screen mirrored (target line pos + step + i shows
// old line pos + step - o - 1 - i). The curl is never deeper than the part already rolled, so
// it never reads beyond the mirror copy's end. Only the picture copies count for the result.
WORD rollCanvasForward(const EffectCall& c, bool rows)
{
    RollPainter paint(c, rows);
    const Axis& ax = paint.axis();
    if (ax.target.empty())
        return 1;
    const MirrorImage m(c, rows, c.hdcSnapshot, c.cxDest, c.cyDest);
    if (!m)
        return EndedForLackOfMemory();
    const auto [step, band] = rollSizes(c, ax);
    const int n = ax.n();
    const int bottom = ax.end();
    BOOL result = TRUE;
    int f = n - step; // the mirror copy's line shown first in the curl
    for (int pos = ax.o(); pos < bottom; pos += step) {
        const int r = std::min({band, bottom - (pos + step), n - f});
        if (r > 0)
            paint.mirror(pos + step, r, m, f);
        result = paint.picture(pos, std::min(step, bottom - pos), c.dwRop);
        f = std::max(f - step, 0);
        if (engine::FrameStep())
            break;
    }
    return WORD(result);
}

// RollCanvasAway up (79) and left (81). The edge starts at the last multiple of the step
// within the target and moves back by a step per frame until the curl has left the target at
// the origin. The curl lies just before the edge: it grows to half of the part already rolled
// at the start, then keeps its depth, and shrinks against the origin at the end, sliding out
// across it. f, the mirror copy's line shown first, follows the edge: it stays while the curl
// grows, moves on by a step while it keeps its depth and by two while it shrinks. The picture
// fills the strip right after the curl.
WORD rollCanvasBackward(const EffectCall& c, bool rows)
{
    RollPainter paint(c, rows);
    const Axis& ax = paint.axis();
    if (ax.target.empty())
        return 1;
    const MirrorImage m(c, rows, c.hdcSnapshot, c.cxDest, c.cyDest);
    if (!m)
        return EndedForLackOfMemory();
    const auto [step, band] = rollSizes(c, ax);
    const int o = ax.o();
    const int bottom = ax.end();
    const int limit = o - band - step;
    BOOL result = TRUE;
    int f = 0;
    for (int pos = o + (ax.n() / step) * step; pos >= limit; pos -= step) {
        const int top = std::max(o, pos);
        int r = std::min({band, band + (pos - o), (bottom - pos) / 2});
        if (r > 0)
            result = paint.mirror(top, r, m, f);
        else
            r = 0;
        if (r < band)
            f += pos > o ? -step : step;
        f += step;
        if (pos + r < bottom) {
            const int t = top + r;
            result = paint.picture(t, std::min({step, bottom - pos - r, t - o + step}), c.dwRop);
        }
        if (engine::FrameStep())
            break;
    }
    return WORD(result);
}

// RollImageIn down (74) and right (76). The edge starts at o + n mod step and ends exactly on
// the far edge; the curl lies just before it and shows the part of the picture still rolled
// up, mirrored (target line m - 1 - i shows picture line os + (m - o) + i). The picture is
// complete up to `done`, which follows the curl.
WORD rollImageForward(const EffectCall& c, bool rows)
{
    RollPainter paint(c, rows);
    const Axis& ax = paint.axis();
    if (ax.target.empty())
        return 1;
    const MirrorImage m(c, rows, c.hdcSrc);
    if (!m)
        return EndedForLackOfMemory();
    const auto [step, band] = rollSizes(c, ax);
    const int o = ax.o();
    const int bottom = ax.end();
    const int extent = m.along(rows);
    int done = o;
    for (int e = o + ax.n() % step; done < bottom; e += step) {
        const int r = std::min({band, e - o, bottom - e});
        paint.mirror(e - r, r, m, extent - ax.os() - r - (e - o));
        if (e - r > o) {
            paint.picture(done, e - r - done, SRCCOPY);
            done = e - r;
        }
        if (engine::FrameStep())
            break;
    }
    return 1;
}

// RollImageIn up (75) and left (77). The edge starts at the last multiple of the step within
// the target and moves back by a step per frame, ending on the origin; the curl lies just
// after it (target line pos + i shows picture line os + (pos - o) - 1 - i), and the picture
// is complete from `done`, which follows the curl, to the far edge.
WORD rollImageBackward(const EffectCall& c, bool rows)
{
    RollPainter paint(c, rows);
    const Axis& ax = paint.axis();
    if (ax.target.empty())
        return 1;
    const MirrorImage m(c, rows, c.hdcSrc);
    if (!m)
        return EndedForLackOfMemory();
    const auto [step, band] = rollSizes(c, ax);
    const int o = ax.o();
    const int bottom = ax.end();
    const int extent = m.along(rows);
    int done = bottom;
    for (int pos = o + (ax.n() / step) * step; pos >= o; pos -= step) {
        const int r = std::min({band, bottom - pos, pos - o});
        paint.mirror(pos, r, m, extent - ax.os() - (pos - o));
        if (pos + r < bottom) {
            paint.picture(pos + r, done - pos - r, SRCCOPY);
            done = pos + r;
        }
        if (engine::FrameStep())
            break;
    }
    return 1;
}

// ---- step models: a frame per step of the edge ------------------------------------------

// The image rolls in from n mod step to the far edge, or from the last multiple back to the
// origin; the canvas rolls away in steps to the far edge, or back past the origin until the
// curl has left.
enum class RollKind { ImageIn, CanvasForward, CanvasBackward };

template <RollKind Kind, bool Rows>
constexpr engine::StepModel kRollModel{[](int g, int s, int cx, int cy) -> std::int64_t {
    if (cx < 1 || cy < 1)
        return 0;
    const int n = Rows ? cy : cx;
    const auto [step, band] = rollSizesFor(g, s, n);
    switch (Kind) {
    case RollKind::ImageIn: return n / step + 1;
    case RollKind::CanvasForward: return (n + step - 1) / step;
    case RollKind::CanvasBackward: return n / step + 2 + band / step;
    }
    return 0;
}, engine::StepKnobs::Grain};

constexpr bool kRows = true;
constexpr bool kColumns = false;

using Call = const EffectCall&;
constexpr RegisteredEffect kRolls[] = {
    // RollImageIn down
    {74, CallingShape::SubGrain, [](Call c) { return rollImageForward(c, kRows); },
        kRollModel<RollKind::ImageIn, kRows>},
    // RollImageIn up
    {75, CallingShape::SubGrain, [](Call c) { return rollImageBackward(c, kRows); },
        kRollModel<RollKind::ImageIn, kRows>},
    // RollImageIn right
    {76, CallingShape::SubGrain, [](Call c) { return rollImageForward(c, kColumns); },
        kRollModel<RollKind::ImageIn, kColumns>},
    // RollImageIn left
    {77, CallingShape::SubGrain, [](Call c) { return rollImageBackward(c, kColumns); },
        kRollModel<RollKind::ImageIn, kColumns>},
    // RollCanvasAway down
    {78, CallingShape::SubGrainSnapshot, [](Call c) { return rollCanvasForward(c, kRows); },
        kRollModel<RollKind::CanvasForward, kRows>},
    // RollCanvasAway up
    {79, CallingShape::SubGrainSnapshot, [](Call c) { return rollCanvasBackward(c, kRows); },
        kRollModel<RollKind::CanvasBackward, kRows>},
    // RollCanvasAway right
    {80, CallingShape::SubGrainSnapshot, [](Call c) { return rollCanvasForward(c, kColumns); },
        kRollModel<RollKind::CanvasForward, kColumns>},
    // RollCanvasAway left
    {81, CallingShape::SubGrainSnapshot, [](Call c) { return rollCanvasBackward(c, kColumns); },
        kRollModel<RollKind::CanvasBackward, kColumns>},
};

} // namespace

std::span<const RegisteredEffect> RollFamily() { return kRolls; }

} // namespace effects
