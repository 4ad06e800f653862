// The mosaics: pictures shown as coarse blocks of one colour each.
//
// Mosaic (50, 51) tiles the whole target with square blocks that shrink frame by frame,
// after, with the canvas, blocks of the old screen that grow; MosaicImplode (52, 53) uses
// blocks that grow from the edges toward the centre and lets the sharp picture close in from
// the edges; the four directional mosaics (54 to 57) move a band of growing and shrinking
// blocks across the target, the new picture behind it and the old screen ahead of it.
//
// A block takes the colour of its top-left visible pixel, in the new picture (hdcSrc) or in
// the old screen (hdcSnapshot, whose (0, 0) is the target's corner). It is painted in one of
// two ways chosen once per call (BlockPainter): a StretchBlt of that one pixel with dwRop, or,
// on a planar display or a target that is partly covered, a fill with one pattern brush whose
// every bit takes the target's background colour, set to the sampled colour before each block.
// The brush way reads the colours of the sources once per call, in one GetDIBits each. Mosaic's
// frames of equal blocks stretch all their samples at once (SampleGrid), with the same pixels.
//
// Every block is cut to the target before it is painted. Without a snapshot of the old screen
// (the driver could not make one) the blocks of the old screen are left out: the target still
// shows the old screen itself there, and the transition runs on. A routine returns the result
// of its last stretch or copy, 1 when it made none; brush fills do not count.
#include "effects/EffectKit.h"
#include "effects/Families.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace effects {

namespace {

// The colours of a target-sized rectangle of a source, for the brush way: (0, 0) is the
// rectangle's corner.
class SourceColours {
public:
    // Reads the w x h rectangle at (xs, ys) of source; false when a work object cannot be had.
    bool read(HDC source, int xs, int ys, int w, int h)
    {
        const scoped::MemoryDC dc(source);
        const scoped::Object bitmap(dc ? CreateCompatibleBitmap(source, w, h) : 0);
        if (!bitmap)
            return false;
        {
            const scoped::Selection selection(dc.get(), bitmap.get());
            if (!selection)
                return false;
            BitBlt(dc.get(), 0, 0, w, h, source, xs, ys, SRCCOPY);
        }
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h; // top-down: row y of the rectangle is row y of the buffer
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        colours_.resize(std::size_t(w) * std::size_t(h));
        if (GetDIBits(dc.get(), bitmap.get(), 0, UINT(h), colours_.data(), &info, DIB_RGB_COLORS) != h)
            return false;
        // A 32-bit DIB pixel is 0x00RRGGBB; a COLORREF is 0x00BBGGRR.
        for (std::uint32_t& c : colours_)
            c = RGB(BYTE(c >> 16), BYTE(c >> 8), BYTE(c));
        width_ = w;
        return true;
    }

    COLORREF at(int x, int y) const { return colours_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]; }

private:
    std::vector<std::uint32_t> colours_;
    int width_ = 0;
};

// Which picture a block takes its colour from.
enum class Source { Picture, OldScreen };

// Paints the blocks of one call. Blocks are cut to the target; the sample point is the
// top-left pixel of the part that is left.
class BlockPainter {
public:
    // The brush way when the target has more than one colour plane or is partly covered.
    explicit BlockPainter(const EffectCall& c)
        : c_(c), draw_(c, Drawing::Copy), brushWay_(!engine::IsSinglePlane(c.hdcDest) || c.bClipped)
    {
    }

    // Makes what the way needs; `sources` are the pictures the routine will sample (the old
    // screen only when it has a snapshot). False when an object or the colours of a source
    // cannot be had.
    bool prepare(std::initializer_list<Source> sources)
    {
        if (!brushWay_)
            return true;
        // 8 x 8, one bit per pixel, rows of two bytes: FF sets all eight pixels, 00 pads the
        // row to a word.
        static constexpr std::array<BYTE, 16> kAllSet{0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0};
        pattern_.reset(CreateBitmap(8, 8, 1, 1, kAllSet.data()));
        brush_.reset(pattern_ ? CreatePatternBrush(pattern_.get()) : 0);
        if (!brush_)
            return false;
        const Rect& t = draw_.target();
        for (Source s : sources) {
            if (s == Source::OldScreen && !c_.hdcSnapshot)
                continue;
            const bool ok = s == Source::Picture ? picture_.read(c_.hdcSrc, c_.xSrc, c_.ySrc, t.cx, t.cy)
                                                 : oldScreen_.read(c_.hdcSnapshot, 0, 0, t.cx, t.cy);
            if (!ok)
                return false;
        }
        savedBk_.emplace(c_.hdcDest, GetBkColor(c_.hdcDest));
        return true;
    }

    const Rect& target() const { return draw_.target(); }
    bool brushWay() const { return brushWay_; }

    // The block b in the colour of its top-left visible pixel in `from`; nothing for a block of
    // the old screen without its snapshot.
    void paint(Rect b, Source from)
    {
        b = b.intersect(draw_.target());
        if (b.empty() || (from == Source::OldScreen && !c_.hdcSnapshot))
            return;
        const int dx = b.x - draw_.target().x;
        const int dy = b.y - draw_.target().y;
        if (brushWay_) {
            const COLORREF colour = from == Source::Picture ? picture_.at(dx, dy) : oldScreen_.at(dx, dy);
            // Palette-relative: the nearest colour of the target's palette.
            SetBkColor(c_.hdcDest, colour | 0x02000000u);
            const RECT r{b.x, b.y, b.right(), b.bottom()};
            FillRect(c_.hdcDest, &r, HBRUSH(brush_.get()));
        } else if (from == Source::Picture) {
            draw_.record(StretchBlt(c_.hdcDest, b.x, b.y, b.cx, b.cy, c_.hdcSrc, c_.xSrc + dx, c_.ySrc + dy, 1, 1, c_.dwRop));
        } else {
            draw_.record(StretchBlt(c_.hdcDest, b.x, b.y, b.cx, b.cy, c_.hdcSnapshot, dx, dy, 1, 1, c_.dwRop));
        }
    }

    // The part f of the target 1:1 from the picture with dwRop.
    void copy(const Rect& f) { draw_.copy(f); }
    // Keeps the result of a stretch made elsewhere.
    void record(BOOL result) { draw_.record(result); }

    WORD result() const { return draw_.result(); }

private:
    const EffectCall& c_;
    FrameDrawer draw_;
    bool brushWay_;
    scoped::Object pattern_;
    scoped::Object brush_;
    SourceColours picture_;
    SourceColours oldScreen_;
    // The target's background colour, put back at the end: the fills change it per block.
    std::optional<scoped::BkColor> savedBk_;
};

// Tiles the target with b x b blocks from its top-left corner, the last row and column cut,
// block by block.
void tile(BlockPainter& paint, int b, Source from)
{
    const Rect& t = paint.target();
    for (int y = t.y; y < t.bottom(); y += b)
        for (int x = t.x; x < t.right(); x += b)
            paint.paint(Rect{x, y, b, b}, from);
}

// The same tiling in the stretch way, in at most eight blits whatever the block size. The
// top-left pixels of the blocks are gathered into a work bitmap, one pixel per block, by
// shrinking the source; that bitmap is stretched back over the target with dwRop, each pixel
// into its block. A stretch takes for pixel k of a destination extent `to` the pixel
// k x from / to of the source extent `from` (COLORONCOLOR keeps that one pixel), so the
// gather (from n x b to n) takes pixel i x b and the spread (from n to n x b) gives pixel
// k / b: the frame is, pixel for pixel, one StretchBlt of the sample point per block. The
// blocks cut at the right and bottom edges take blits of their own. Colour bitmaps share
// the display's format, so the samples keep their pixel values on the way.
class SampleGrid {
public:
    // Room for blocks of 4 and more.
    SampleGrid(const EffectCall& c, const Rect& target)
        : c_(c), target_(target), samples_(c.hdcSrc, (target.cx + 3) / 4, (target.cy + 3) / 4)
    {
        if (samples_)
            SetStretchBltMode(samples_.dc(), COLORONCOLOR);
    }
    explicit operator bool() const { return bool(samples_); }

    void tile(BlockPainter& paint, int b, Source from)
    {
        if (from == Source::OldScreen && !c_.hdcSnapshot)
            return;
        const HDC source = from == Source::Picture ? c_.hdcSrc : c_.hdcSnapshot;
        const int xs = from == Source::Picture ? c_.xSrc : 0;
        const int ys = from == Source::Picture ? c_.ySrc : 0;
        for (const Part& py : parts(target_.cy, b))
            for (const Part& px : parts(target_.cx, b)) {
                if (px.count == 0 || py.count == 0)
                    continue;
                StretchBlt(samples_.dc(), px.first, py.first, px.count, py.count, source, xs + px.offset,
                    ys + py.offset, px.span, py.span, SRCCOPY);
                paint.record(StretchBlt(c_.hdcDest, target_.x + px.offset, target_.y + py.offset, px.extent,
                    py.extent, samples_.dc(), px.first, py.first, px.count, py.count, c_.dwRop));
            }
    }

private:
    // Along one axis: `count` samples from `first` on in the work bitmap, taken from the
    // source span [offset, offset + span) and spread over the target extent from offset.
    struct Part {
        int first;
        int count;
        int offset;
        int span;
        int extent;
    };
    // The whole blocks of an extent n, and the cut one (count 0 when there is none).
    static std::array<Part, 2> parts(int n, int b)
    {
        const int whole = n / b;
        const int cut = n - whole * b;
        return {{{0, whole, 0, whole * b, whole * b}, {whole, cut > 0 ? 1 : 0, whole * b, 1, cut}}};
    }

    const EffectCall& c_;
    Rect target_;
    WorkBitmap samples_;
};

// The picture's colours, and the old screen's too when the canvas phase comes first; false
// when they cannot be had.
bool prepareSources(BlockPainter& paint, bool useCanvas)
{
    return paint.prepare(useCanvas ? std::initializer_list<Source>{Source::Picture, Source::OldScreen}
                                   : std::initializer_list<Source>{Source::Picture});
}

// Mosaic: with the canvas, the old screen in blocks growing from 4 by d up to the largest
// block M; then the picture in blocks shrinking from M by d while above 4; then the picture
// itself. M is the grain, at most the width, at least 4.
WORD mosaic(const EffectCall& c, bool useCanvas)
{
    BlockPainter paint(c);
    const Rect& t = paint.target();
    if (t.empty())
        return paint.result();
    if (!prepareSources(paint, useCanvas))
        return OutOfMemory();
    std::optional<SampleGrid> grid;
    if (!paint.brushWay() && !grid.emplace(c, t))
        return OutOfMemory();
    auto frame = [&](int b, Source from) {
        if (grid)
            grid->tile(paint, b, from);
        else
            tile(paint, b, from);
    };
    const int largest = std::max(t.cx < c.nGrain ? t.cx : int(c.nGrain), 4);
    const int d = atLeastOne(c.nSubGrain);
    const scoped::StretchMode mode(c.hdcDest, COLORONCOLOR);
    if (useCanvas)
        for (int b = 4; b <= largest; b += d) {
            frame(b, Source::OldScreen);
            if (engine::FrameStep())
                return paint.result();
        }
    for (int b = largest; b > 4; b -= d) {
        frame(b, Source::Picture);
        if (engine::FrameStep())
            return paint.result();
    }
    paint.copy(t);
    return paint.result();
}

// The region an implode frame draws, as edges: columns [left, right), rows [top, bottom).
struct Region {
    int left;
    int top;
    int right;
    int bottom;
};

// Draws a region of MosaicImplode in blocks whose sizes start at (bw, bh) at the region's
// left and top, grow by d per block toward the centre (cx, cy) and shrink by d beyond it;
// a block is never larger than g, never beyond the region, and at least 1 pixel. Blocks only
// 1 pixel wide or high are left out when `skipThin`.
void implodeRegion(BlockPainter& paint, const Region& r, int bw, int bh, int g, int d, int cx, int cy, Source from,
    bool skipThin)
{
    int rowSize = bh;
    for (int top = r.top; top < r.bottom;) {
        const int height = std::max(std::min({rowSize, g, r.bottom - top}), 1);
        int columnSize = bw;
        for (int left = r.left; left < r.right;) {
            const int width = std::max(std::min({columnSize, g, r.right - left}), 1);
            if (!skipThin || (width > 1 && height > 1))
                paint.paint(Rect{left, top, width, height}, from);
            columnSize += left < cx - width / 2 ? d : -d;
            left += width;
        }
        rowSize += top < cy - height / 2 ? d : -d;
        top += height;
    }
}

// MosaicImplode: with the canvas, the old screen in a strip through the centre that grows to
// the edges in blocks of d, whose sizes then grow by d to the largest block G; then the
// picture in blocks whose sizes at the edges shrink by d per frame, and, once they are down
// to d, sharp strips of d copied at the edges of the region and the region moving inward, until
// it is empty: the copies have then covered the target. G is the grain, at most the width,
// at least 3.
WORD mosaicImplode(const EffectCall& c, bool useCanvas)
{
    BlockPainter paint(c);
    const Rect& t = paint.target();
    if (t.empty())
        return paint.result();
    if (!prepareSources(paint, useCanvas))
        return OutOfMemory();
    const int g = std::max(t.cx < c.nGrain ? t.cx : int(c.nGrain), 3);
    const int d = atLeastOne(c.nSubGrain);
    const int cx = t.x + t.cx / 2;
    const int cy = t.y + t.cy / 2;

    if (useCanvas && g > d) {
        // The strip lies q in from the nearer edges, q a multiple of d, so that growing by d
        // on both sides it reaches those edges exactly.
        const bool wide = t.cy < t.cx;
        const int q = d * ((wide ? t.cy / 2 : t.cx / 2) / d);
        Region r = wide ? Region{t.x + q, t.y + q, t.right() - q, t.y + q + d}
                        : Region{t.x + q, t.y + q, t.x + q + d, t.bottom() - q};
        int bw = d;
        int bh = d;
        while (bw < g && bh < g) {
            implodeRegion(paint, r, bw, bh, g, d, cx, cy, Source::OldScreen, !paint.brushWay());
            if (engine::FrameStep())
                return paint.result();
            if (r.left > t.x) {
                r.left -= d;
                r.right = std::min(r.right + d, t.right());
            } else {
                bw += d;
            }
            if (r.top > t.y) {
                r.top -= d;
                r.bottom = std::min(r.bottom + d, t.bottom());
            } else {
                bh += d;
            }
        }
    }

    Region r{t.x, t.y, t.right(), t.bottom()};
    int bw = g;
    int bh = g;
    // Everything outside the region has been copied: once it is empty the target is done.
    while (r.right > r.left && r.bottom > r.top) {
        implodeRegion(paint, r, bw, bh, g, d, cx, cy, Source::Picture, false);
        if (engine::FrameStep())
            return paint.result();
        if (bw > d) {
            bw -= d;
        } else {
            paint.copy(Rect{r.left, r.top, d, r.bottom - r.top});
            paint.copy(Rect{r.right - d, r.top, d, r.bottom - r.top});
            r.left += d;
            r.right -= d;
        }
        if (bh > d) {
            bh -= d;
        } else {
            paint.copy(Rect{r.left, r.top, r.right - r.left, d});
            paint.copy(Rect{r.left, r.bottom - d, r.right - r.left, d});
            r.top += d;
            r.bottom -= d;
        }
    }
    return paint.result();
}

// The band of a directional mosaic, from the sharp band toward the front: block rows of these
// many units e, the first three from the picture behind the band, the last three from the one
// ahead of it, the two middle rows mixed at random.
enum class RowKind { Behind, Ahead, MixedOddAhead, MixedOddBehind };
struct BandRow {
    int units;
    RowKind kind;
};
constexpr std::array<BandRow, 8> kBandRows{{{1, RowKind::Behind}, {2, RowKind::Behind}, {3, RowKind::Behind},
    {4, RowKind::MixedOddAhead}, {4, RowKind::MixedOddBehind}, {3, RowKind::Ahead}, {2, RowKind::Ahead},
    {1, RowKind::Ahead}}};
constexpr int kBandUnits = 20; // the units of the eight rows

// The directional mosaics along an Axis: forwards (down, right) the front starts 20e before
// the origin and moves on by e while it lies before the far edge; the sharp band [f, f + e)
// comes first and the eight rows follow beyond it. Backwards (up, left) the front starts e
// before the far edge and moves back by e while it lies at or beyond 21e before the origin;
// the eight rows lie in [f, f + 20e) in reverse order and the sharp band after them. The sharp
// band passes every line of the target, so no final copy is needed. e is the grain, at most a
// quarter of the extent, at least 3.
WORD mosaicLine(const EffectCall& c, bool rows, bool forwards)
{
    BlockPainter paint(c);
    const Rect& t = paint.target();
    if (t.empty())
        return paint.result();
    if (!paint.prepare({Source::Picture, Source::OldScreen}))
        return OutOfMemory();
    const Axis ax(rows, c);
    const int e = std::max(ax.n() / 4 < c.nGrain ? ax.n() / 4 : int(c.nGrain), 3);
    const int crossOrigin = rows ? t.x : t.y;
    const int crossEnd = rows ? t.right() : t.bottom();
    const int randomBound = crossEnd;

    // One row of blocks as wide as the row is high, from the cross origin.
    auto blockRow = [&](int pos, int size, RowKind kind) {
        const Rect visible = ax.band(pos, size).intersect(t);
        if (visible.empty())
            return;
        for (int a = crossOrigin; a < crossEnd; a += size) {
            Source from = kind == RowKind::Behind ? Source::Picture : Source::OldScreen;
            if (kind == RowKind::MixedOddAhead || kind == RowKind::MixedOddBehind) {
                const bool odd = engine::RandomBelow(randomBound) % 2 != 0;
                from = odd == (kind == RowKind::MixedOddAhead) ? Source::OldScreen : Source::Picture;
            }
            paint.paint(rows ? Rect{a, pos, size, size} : Rect{pos, a, size, size}, from);
        }
    };

    if (forwards) {
        for (int f = ax.o() - kBandUnits * e; f < ax.end(); f += e) {
            paint.copy(ax.band(f, e));
            int pos = f + e;
            for (const BandRow& row : kBandRows) {
                blockRow(pos, row.units * e, row.kind);
                pos += row.units * e;
            }
            if (engine::FrameStep())
                break;
        }
    } else {
        for (int f = ax.end() - e; f >= ax.o() - (kBandUnits + 1) * e; f -= e) {
            int pos = f;
            for (auto row = kBandRows.rbegin(); row != kBandRows.rend(); ++row) {
                blockRow(pos, row->units * e, row->kind);
                pos += row->units * e;
            }
            paint.copy(ax.band(pos, e));
            if (engine::FrameStep())
                break;
        }
    }
    return paint.result();
}

constexpr bool kRows = true;
constexpr bool kColumns = false;
constexpr bool kForwards = true;
constexpr bool kBackwards = false;

// ---- step models: a frame per block size, per ring of the implosion, per band step -------

std::int64_t mosaicSteps(int grain, int subGrain, int cx, int cy, bool useCanvas)
{
    if (cx < 1 || cy < 1)
        return 0;
    const int largest = std::max(cx < grain ? cx : grain, 4);
    const int d = atLeastOne(subGrain);
    const std::int64_t shrinking = (largest - 4 + d - 1) / d;
    return shrinking + (useCanvas ? (largest - 4) / d + 1 : 0);
}

std::int64_t implodeSteps(int grain, int subGrain, int cx, int cy, bool useCanvas)
{
    if (cx < 1 || cy < 1)
        return 0;
    const int g = std::max(cx < grain ? cx : grain, 3);
    const int d = atLeastOne(subGrain);
    std::int64_t steps = 0;
    if (useCanvas && g > d) {
        const bool wide = cy < cx;
        const int q = d * ((wide ? cy / 2 : cx / 2) / d);
        Region r = wide ? Region{q, q, cx - q, q + d} : Region{q, q, q + d, cy - q};
        for (int bw = d, bh = d; bw < g && bh < g; ++steps) {
            if (r.left > 0) {
                r.left -= d;
                r.right = std::min(r.right + d, cx);
            } else {
                bw += d;
            }
            if (r.top > 0) {
                r.top -= d;
                r.bottom = std::min(r.bottom + d, cy);
            } else {
                bh += d;
            }
        }
    }
    Region r{0, 0, cx, cy};
    for (int bw = g, bh = g; r.right > r.left && r.bottom > r.top; ++steps) {
        if (bw > d) {
            bw -= d;
        } else {
            r.left += d;
            r.right -= d;
        }
        if (bh > d) {
            bh -= d;
        } else {
            r.top += d;
            r.bottom -= d;
        }
    }
    return steps;
}

// The band of twenty block units and a leading line of e moves by e a frame across the
// target, from twenty units before it (forwards) or from one line inside it.
std::int64_t lineSteps(int grain, int extent, bool forwards)
{
    const int e = std::max(extent / 4 < grain ? extent / 4 : grain, 3);
    const std::int64_t travel = std::int64_t(extent) + kBandUnits * e;
    return forwards ? (travel + e - 1) / e : travel / e + 1;
}

template <bool UseCanvas>
constexpr engine::StepModel kMosaicModel{[](int g, int s, int cx, int cy) {
    return mosaicSteps(g, s, cx, cy, UseCanvas);
}, engine::StepKnobs::GrainAndSubGrain};

template <bool UseCanvas>
constexpr engine::StepModel kImplodeModel{[](int g, int s, int cx, int cy) {
    return implodeSteps(g, s, cx, cy, UseCanvas);
}, engine::StepKnobs::GrainAndSubGrain};

template <bool Rows, bool Forwards>
constexpr engine::StepModel kLineModel{[](int g, int, int cx, int cy) -> std::int64_t {
    return cx < 1 || cy < 1 ? 0 : lineSteps(g, Rows ? cy : cx, Forwards);
}, engine::StepKnobs::Grain};

using Call = const EffectCall&;
constexpr RegisteredEffect kMosaics[] = {
    {50, CallingShape::MosaicCanvas, [](Call c) { return mosaic(c, false); }, kMosaicModel<false>},
    {51, CallingShape::MosaicCanvas, [](Call c) { return mosaic(c, true); }, kMosaicModel<true>},
    {52, CallingShape::MosaicCanvas, [](Call c) { return mosaicImplode(c, false); }, kImplodeModel<false>},
    {53, CallingShape::MosaicCanvas, [](Call c) { return mosaicImplode(c, true); }, kImplodeModel<true>},
    // top to bottom
    {54, CallingShape::MosaicLine, [](Call c) { return mosaicLine(c, kRows, kForwards); },
        kLineModel<kRows, kForwards>, true},
    // bottom to top
    {55, CallingShape::MosaicLine, [](Call c) { return mosaicLine(c, kRows, kBackwards); },
        kLineModel<kRows, kBackwards>, true},
    // left to right
    {56, CallingShape::MosaicLine, [](Call c) { return mosaicLine(c, kColumns, kForwards); },
        kLineModel<kColumns, kForwards>, true},
    // right to left
    {57, CallingShape::MosaicLine, [](Call c) { return mosaicLine(c, kColumns, kBackwards); },
        kLineModel<kColumns, kBackwards>, true},
};

} // namespace

std::span<const RegisteredEffect> MosaicFamily() { return kMosaics; }

} // namespace effects
