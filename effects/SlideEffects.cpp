// Slides, pushes, blocks and stacks: four algorithms along an Axis for effects 12 to 27.
//
// A slide (12 to 15) copies the part of the picture that has entered so far, from the far
// side of the picture, against the edge it enters at. A push (20 to 23) does the same and
// first moves the old screen (hdcSnapshot, whose (0, 0) is the target's corner) out by as
// much at the opposite edge. Blocks (16 to 19) copy one cell per frame in a back-and-forth
// order. A stack (24 to 27) sends every cell in from one edge to its place, one cell step per
// frame, putting the old screen back behind it.
//
// Slides and stacks do transparency themselves (bTransparent with hbmBackground and hbmMask):
// every picture copy goes through TransparentCopy, which takes the old screen from the place
// the copy lands on and the mask from the place of the picture it reads, so the old screen
// shows under the transparent colour in every frame. Pushes and blocks draw plain copies with
// dwRop; their transparency is the driver's.
//
// Quantities stay in int: the sums below never leave the range of the 16-bit arguments'
// extents doubled, so no step can wrap around as a 16-bit sum would for extents above 16383.
#include "effects/EffectKit.h"
#include "effects/Families.h"

namespace effects {

namespace {

// Copies parts of the picture or of the old screen onto the target, from any place, and keeps
// the result of the last picture copy. Every part is cut to the target rectangle first, its
// source point moved with it, so nothing is drawn outside the target.
class Painter {
public:
    Painter(const EffectCall& c, bool transparency)
        : c_(c), target_{c.xDest, c.yDest, c.cxDest, c.cyDest},
          transparent_(transparency && c.bTransparent && c.hbmMask && c.hbmBackground)
    {
    }

    // The picture's rectangle at (sx, sy) of hdcSrc onto f.
    void picture(Rect f, int sx, int sy)
    {
        if (!cut(f, sx, sy))
            return;
        if (transparent_)
            result_ = engine::TransparentCopy(c_.hdcDest, f.x, f.y, f.cx, f.cy, c_.hdcSrc, sx, sy, c_.dwRop,
                target_.x, target_.y, c_.xSrc, c_.ySrc, c_.hbmBackground, c_.hbmMask);
        else
            result_ = BitBlt(c_.hdcDest, f.x, f.y, f.cx, f.cy, c_.hdcSrc, sx, sy, c_.dwRop);
    }

    // The old screen at (sx, sy) of hdcSnapshot onto f; oldScreenInPlace takes it from the
    // place f covers. Without a snapshot (the driver could not make one) the screen is left
    // as it is.
    void oldScreen(Rect f, int sx, int sy, DWORD rop)
    {
        if (!c_.hdcSnapshot || !cut(f, sx, sy))
            return;
        BitBlt(c_.hdcDest, f.x, f.y, f.cx, f.cy, c_.hdcSnapshot, sx, sy, rop);
    }
    void oldScreenInPlace(Rect f) { oldScreen(f, f.x - target_.x, f.y - target_.y, SRCCOPY); }

    WORD result() const { return WORD(result_); }

private:
    bool cut(Rect& f, int& sx, int& sy) const
    {
        const Rect in = f.intersect(target_);
        if (in.empty())
            return false;
        sx += in.x - f.x;
        sy += in.y - f.y;
        f = in;
        return true;
    }

    const EffectCall& c_;
    Rect target_;
    bool transparent_;
    // A routine that draws nothing has not failed.
    BOOL result_ = TRUE;
};

// A grain cut to the extent, then held to a minimum.
int cellSize(int grain, int extent, int minimum) { return std::max(grain > extent ? extent : grain, minimum); }

// The rectangle at position p of size s along the axis and q of size t across it.
Rect cellOn(bool rows, int p, int s, int q, int t) { return rows ? Rect{q, p, t, s} : Rect{p, q, s, t}; }

// Along the axis: the point (along, across) as x and y.
int xOf(bool rows, int along, int across) { return rows ? across : along; }
int yOf(bool rows, int along, int across) { return rows ? along : across; }

// SlideDown, SlideRight (forward: the picture enters at the origin edge, its far part first)
// and SlideUp, SlideLeft (backward). The c lines that have entered are copied whole each
// frame; the last step is shortened to what is left.
WORD slide(const EffectCall& c, bool rows, bool forward)
{
    const Axis ax(rows, c);
    Painter paint(c, true);
    const int n = ax.n();
    const int s = cellSize(c.nGrain, n, 1);
    for (int reach = 0; reach < n;) {
        reach = std::min(reach + s, n);
        const int to = forward ? ax.o() : ax.end() - reach;
        const int from = forward ? ax.os() + n - reach : ax.os();
        const Rect f = ax.band(to, reach);
        paint.picture(f, xOf(rows, from, c.xSrc), yOf(rows, from, c.ySrc));
        if (engine::FrameStep())
            break;
    }
    return paint.result();
}

// PushDown, PushRight (forward) and PushUp, PushLeft (backward): as the slide, with the old
// screen moved out first by exactly the c lines the picture has come in, so the two meet
// without a seam and the old screen has left the target when the picture fills it.
WORD push(const EffectCall& c, bool rows, bool forward)
{
    const Axis ax(rows, c);
    Painter paint(c, false);
    const int n = ax.n();
    const int s = cellSize(c.nGrain, n, 1);
    for (int reach = 0; reach < n;) {
        reach = std::min(reach + s, n);
        const int left = n - reach;
        // The old screen's part that is still in, and where it goes.
        const int oldFrom = forward ? 0 : reach;
        const int oldTo = forward ? ax.o() + reach : ax.o();
        paint.oldScreen(ax.band(oldTo, left), xOf(rows, oldFrom, 0), yOf(rows, oldFrom, 0), c.dwRop);
        const int to = forward ? ax.o() : ax.end() - reach;
        const int from = forward ? ax.os() + n - reach : ax.os();
        paint.picture(ax.band(to, reach), xOf(rows, from, c.xSrc), yOf(rows, from, c.ySrc));
        if (engine::FrameStep())
            break;
    }
    return paint.result();
}

// BlocksDown, BlocksUp (lines are rows) and BlocksRight, BlocksLeft (lines are columns). The
// grid is aligned to the target's top-left corner, its last row and column cut to the target.
// Lines are visited from the first or from the last; within the k-th line visited the cells
// run forward when k is even, backward when it is odd.
WORD blocks(const EffectCall& c, bool rows, bool forward)
{
    FrameDrawer draw(c, Drawing::Copy);
    const CellGrid grid(draw.target(), cellSize(c.nGrain, c.cxDest, 1), cellSize(c.nSubGrain, c.cyDest, 1));
    const int lines = rows ? grid.rows() : grid.columns();
    const int cells = rows ? grid.columns() : grid.rows();
    for (int k = 0; k < lines; ++k) {
        const int line = forward ? k : lines - 1 - k;
        for (int i = 0; i < cells; ++i) {
            const int cell = k % 2 == 0 ? i : cells - 1 - i;
            draw.copy(rows ? grid.cell(cell, line) : grid.cell(line, cell));
            if (engine::FrameStep())
                return draw.result();
        }
    }
    return draw.result();
}

// The lines of a stack along its axis. A forward stack's grid is aligned to the origin (its
// last line may be short); a backward stack's to the far edge, so its first line is the short
// one: t = n - b * (n / b), or b when that is 0.
struct StackLines {
    int o;
    int n;
    int b;
    bool forward;

    int count() const { return (n + b - 1) / b; }
    int first() const
    {
        const int t = n - b * (n / b);
        return t == 0 ? b : t;
    }
    int start(int i) const { return forward || i == 0 ? o + i * b : o + first() + (i - 1) * b; }
    int size(int i) const
    {
        if (forward)
            return std::min(b, o + n - start(i));
        return i == 0 ? first() : b;
    }
};

// StackDown, StackRight (forward: final places filled from the origin, cells enter at the far
// line and move back one line per frame) and StackUp, StackLeft (backward: filled from the
// far edge, cells enter at the short first line and move on). Across the axis the cells are
// aligned to the origin and visited back and forth, first forward. A cell in flight shows the
// picture of its final place at its current size; the old screen is put back over exactly
// where it was a frame before. Its path runs only over lines not yet filled, so it never
// covers a cell that has landed.
WORD stack(const EffectCall& c, bool rows, bool forward)
{
    Painter paint(c, true);
    const int w = c.cxDest, h = c.cyDest;
    if (w <= 0 || h <= 0)
        return paint.result();
    const int bw = cellSize(c.nGrain, w, 2);
    const int bh = cellSize(c.nSubGrain, h, 2);
    const StackLines along{rows ? c.yDest : c.xDest, rows ? h : w, rows ? bh : bw, forward};
    const StackLines across{rows ? c.xDest : c.yDest, rows ? w : h, rows ? bw : bh, true};
    const int lines = along.count();
    const int cells = across.count();
    const int entry = forward ? lines - 1 : 0;
    const int step = forward ? -1 : 1;
    for (int k = 0; k < lines; ++k) {
        const int home = forward ? k : lines - 1 - k;
        const int homeAt = along.start(home);
        for (int i = 0; i < cells; ++i) {
            const int cell = across.start(k % 2 == 0 ? i : cells - 1 - i);
            const int cellSpan = across.size(k % 2 == 0 ? i : cells - 1 - i);
            const int sx = c.xSrc + xOf(rows, homeAt - along.o, cell - across.o);
            const int sy = c.ySrc + yOf(rows, homeAt - along.o, cell - across.o);
            Rect before;
            for (int at = entry;; at += step) {
                if (!before.empty())
                    paint.oldScreenInPlace(before);
                const Rect now = cellOn(rows, along.start(at), along.size(at), cell, cellSpan);
                paint.picture(now, sx, sy);
                if (engine::FrameStep())
                    return paint.result();
                if (at == home)
                    break;
                before = now;
            }
        }
    }
    return paint.result();
}

// ---- step models ------------------------------------------------------------------------

std::int64_t ceilDiv(std::int64_t n, std::int64_t d) { return (n + d - 1) / d; }

// Slides and pushes: a frame per s lines that have come in.
std::int64_t slideSteps(int grain, int extent) { return extent < 1 ? 0 : ceilDiv(extent, cellSize(grain, extent, 1)); }

// Blocks: a frame per cell.
std::int64_t blocksSteps(int grain, int subGrain, int cx, int cy)
{
    if (cx < 1 || cy < 1)
        return 0;
    return ceilDiv(cx, cellSize(grain, cx, 1)) * ceilDiv(cy, cellSize(subGrain, cy, 1));
}

// Stacks: the cells of the k-th line filled travel lines - k lines, a frame each.
std::int64_t stackSteps(int grain, int subGrain, int cx, int cy, bool rows)
{
    if (cx < 1 || cy < 1)
        return 0;
    const std::int64_t across = ceilDiv(rows ? cx : cy, rows ? cellSize(grain, cx, 2) : cellSize(subGrain, cy, 2));
    const std::int64_t lines = ceilDiv(rows ? cy : cx, rows ? cellSize(subGrain, cy, 2) : cellSize(grain, cx, 2));
    return across * lines * (lines + 1) / 2;
}

constexpr engine::StepModel kSlideRows{
    [](int g, int, int cx, int cy) { return cx < 1 ? 0 : slideSteps(g, cy); }, engine::StepKnobs::Grain};
constexpr engine::StepModel kSlideColumns{
    [](int g, int, int cx, int cy) { return cy < 1 ? 0 : slideSteps(g, cx); }, engine::StepKnobs::Grain};
constexpr engine::StepModel kBlocks{
    .steps = blocksSteps, .knobs = engine::StepKnobs::GrainAndSubGrain, .keepsShapes = true};
template <bool Rows>
constexpr engine::StepModel kStackModel{
    .steps = [](int g, int s, int cx, int cy) { return stackSteps(g, s, cx, cy, Rows); },
    .knobs = engine::StepKnobs::GrainAndSubGrain,
    .keepsShapes = true,
};

constexpr bool kRows = true;
constexpr bool kColumns = false;
constexpr bool kForward = true;
constexpr bool kBackward = false;

using Call = const EffectCall&;
constexpr RegisteredEffect kSlides[] = {
    {12, CallingShape::Transparent, [](Call c) { return slide(c, kRows, kForward); }, kSlideRows},     // SlideDown
    {13, CallingShape::Transparent, [](Call c) { return slide(c, kRows, kBackward); }, kSlideRows},    // SlideUp
    {14, CallingShape::Transparent, [](Call c) { return slide(c, kColumns, kForward); }, kSlideColumns},  // SlideRight
    {15, CallingShape::Transparent, [](Call c) { return slide(c, kColumns, kBackward); }, kSlideColumns}, // SlideLeft
    {16, CallingShape::SubGrain, [](Call c) { return blocks(c, kRows, kForward); }, kBlocks},       // BlocksDown
    {17, CallingShape::SubGrain, [](Call c) { return blocks(c, kRows, kBackward); }, kBlocks},      // BlocksUp
    {18, CallingShape::SubGrain, [](Call c) { return blocks(c, kColumns, kForward); }, kBlocks},    // BlocksRight
    {19, CallingShape::SubGrain, [](Call c) { return blocks(c, kColumns, kBackward); }, kBlocks},   // BlocksLeft
    {20, CallingShape::Snapshot, [](Call c) { return push(c, kRows, kForward); }, kSlideRows},         // PushDown
    {21, CallingShape::Snapshot, [](Call c) { return push(c, kRows, kBackward); }, kSlideRows},        // PushUp
    {22, CallingShape::Snapshot, [](Call c) { return push(c, kColumns, kForward); }, kSlideColumns},      // PushRight
    {23, CallingShape::Snapshot, [](Call c) { return push(c, kColumns, kBackward); }, kSlideColumns},     // PushLeft
    {24, CallingShape::Stack, [](Call c) { return stack(c, kRows, kForward); }, kStackModel<true>}, // StackDown
    {25, CallingShape::Stack, [](Call c) { return stack(c, kRows, kBackward); }, kStackModel<true>}, // StackUp
    {26, CallingShape::Stack, [](Call c) { return stack(c, kColumns, kForward); }, kStackModel<false>}, // StackRight
    {27, CallingShape::Stack, [](Call c) { return stack(c, kColumns, kBackward); }, kStackModel<false>}, // StackLeft
};

} // namespace

std::span<const RegisteredEffect> SlideFamily() { return kSlides; }

} // namespace effects
