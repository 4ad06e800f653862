#include "platform/gdi/blit/Blit.h"

#include "platform/gdi/GdiState.h"
#include "platform/gdi/blit/BrushPattern.h"
#include "platform/gdi/blit/RowOp.h"
#include "platform/gdi/blit/Scratch.h"
#include "platform/gdi/blit/SourceConversion.h"

#include <cstring>

namespace plt::gdi {

namespace {

// Destination pixel k of a span of `to` pixels reads source pixels [first, first + count)
// of a span of `from` pixels (counted along the spans' directions): one pixel when
// stretching or when deleting scans, all the pixels that shrink into it otherwise.
struct Sampling {
    int first;
    int count;
};

Sampling sample(long long k, long long from, long long to, bool combine)
{
    long long first = k * from / to;
    long long next = (k + 1) * from / to;
    int count = (combine && next > first) ? int(next - first) : 1;
    return {int(first), count};
}

// The lowest device coordinate covered by pixels [first, first + count) of a span.
int spanLow(Span s, Sampling m) { return s.extent > 0 ? s.origin + m.first : s.origin - (m.first + m.count - 1); }

Rect spanRect(Span x, Span y)
{
    int left = x.extent > 0 ? x.origin : x.origin + x.extent + 1;
    int top = y.extent > 0 ? y.origin : y.origin + y.extent + 1;
    return {left, top, left + (x.extent > 0 ? x.extent : -x.extent), top + (y.extent > 0 ? y.extent : -y.extent)};
}

struct Column {
    int low;   // lowest source column read
    int count; // columns combined (1 unless shrinking with AND or OR)
};

template <class P>
void gatherRow(P* out, const Surface& src, int rowLow, int rowCount, const Column* cols, int n, int mode)
{
    const P* row = reinterpret_cast<const P*>(src.row(rowLow));
    for (int i = 0; i < n; ++i)
        out[i] = row[cols[i].low];
    if (mode == 3)
        return;
    for (int r = 0; r < rowCount; ++r) {
        row = reinterpret_cast<const P*>(src.row(rowLow + r));
        for (int i = 0; i < n; ++i) {
            P v = out[i];
            for (int c = 0; c < cols[i].count; ++c)
                v = mode == 1 ? P(v & row[cols[i].low + c]) : P(v | row[cols[i].low + c]);
            out[i] = v;
        }
    }
}

// Destination pixels [at, at + length) of a row read source columns low, low + step, ...:
// near 1:1 a row is a few dozen such runs, each one memcpy (or a reversed copy for a mirror),
// instead of a lookup per pixel.
struct ColumnRun {
    int at;
    int low;
    int length;
    int step; // +1 or -1
};

// The runs of a column map whose pixels each read one column; 0 when the runs would be short
// (an enlargement of 2 or more repeats every column), where the per-pixel lookup is faster.
int makeRuns(ColumnRun* runs, const Column* cols, int n)
{
    constexpr int kShortestMean = 8;
    const int most = n / kShortestMean;
    int count = 0;
    for (int i = 0; i < n;) {
        int step = i + 1 < n ? cols[i + 1].low - cols[i].low : 1;
        if (step != 1 && step != -1)
            step = 1;
        int length = 1;
        while (i + length < n && cols[i + length].low == cols[i].low + step * length)
            ++length;
        if (count == most)
            return 0;
        runs[count++] = {i, cols[i].low, length, step};
        i += length;
    }
    return count;
}

// to[k] = from[n - 1 - k]: a mirrored run.
template <class P>
void reverseCopy(P* to, const P* from, int n)
{
    int k = 0;
    if constexpr (sizeof(P) == 4) {
        // Four pixels a move, reversed in the register.
        using Quad = std::uint32_t __attribute__((vector_size(16)));
        for (; k + 4 <= n; k += 4) {
            Quad v;
            std::memcpy(&v, from + (n - 4 - k), sizeof v);
            v = __builtin_shuffle(v, Quad{3, 2, 1, 0});
            std::memcpy(to + k, &v, sizeof v);
        }
    }
    for (; k < n; ++k)
        to[k] = from[n - 1 - k];
}

template <class P>
void gatherRuns(P* out, const Surface& src, int rowLow, const ColumnRun* runs, int count)
{
    const P* row = reinterpret_cast<const P*>(src.row(rowLow));
    for (int i = 0; i < count; ++i) {
        const ColumnRun& r = runs[i];
        if (r.step > 0) {
            std::memcpy(out + r.at, row + r.low, std::size_t(r.length) * sizeof(P));
        } else {
            reverseCopy(out + r.at, row + r.low - (r.length - 1), r.length);
        }
    }
}

} // namespace

bool stretchBltDevice(const GdiState& gdi, DeviceContext& dst, Span dx, Span dy, const DeviceContext& src,
    Span sx, Span sy, std::uint8_t rop, int stretchMode)
{
    if (dx.extent == 0 || dy.extent == 0 || sx.extent == 0 || sy.extent == 0)
        return true;
    const bool usesPattern = ropUsesPattern(rop);
    BrushPattern pattern;
    if (usesPattern && !pattern.prepare(gdi, dst))
        return true;

    const long long wd = dx.extent > 0 ? dx.extent : -(long long)dx.extent;
    const long long hd = dy.extent > 0 ? dy.extent : -(long long)dy.extent;
    const long long ws = sx.extent > 0 ? sx.extent : -(long long)sx.extent;
    const long long hs = sy.extent > 0 ? sy.extent : -(long long)sy.extent;
    const int mode = (stretchMode == 1 || stretchMode == 2) ? stretchMode : 3;
    const bool combineX = mode != 3 && ws > wd;
    const bool combineY = mode != 3 && hs > hd;

    Surface& target = dst.target();
    const Surface& source = src.target();
    const Rect srcBounds = source.bounds();
    SourceConversion conversion;
    conversion.prepare(gdi, dst, src);
    RowOp op;
    op.prepare(gdi, dst, rop);
    const int dbpp = op.bytesPerPixel();
    const int sbpp = bytesPerPixel(source.format());
    const Rect whole = spanRect(dx, dy);
    // A copy between distinct surfaces of one format gathers straight into the destination.
    const bool plainCopy = rop == 0xCC && !conversion.needed() && !op.transparent() && &source != &target;

    for (const Rect& clip : dst.clipRects()) {
        Rect r = whole.intersect(clip);
        if (r.empty())
            continue;
        auto* cols = reinterpret_cast<Column*>(scratch(ScratchSlot::ColumnMap, std::size_t(r.width()) * sizeof(Column)));
        std::uint8_t* sampled = scratch(ScratchSlot::Sample, std::size_t(r.width()) * std::size_t(sbpp));
        std::uint8_t* converted = conversion.needed() ? scratch(ScratchSlot::Source, std::size_t(r.width()) * std::size_t(dbpp)) : sampled;
        if (!cols || !sampled || !converted)
            return false;

        // Columns whose source pixels lie outside the source surface are not drawn; the
        // mapping is monotonic, so the drawable columns are one run.
        int first = -1;
        int n = 0;
        for (int x = r.left; x < r.right; ++x) {
            int k = dx.extent > 0 ? x - dx.origin : dx.origin - x;
            Sampling m = sample(k, ws, wd, combineX);
            int low = spanLow(sx, m);
            if (low < srcBounds.left || low + m.count > srcBounds.right)
                continue;
            if (first < 0)
                first = x;
            cols[n++] = {low, m.count};
        }
        if (n == 0)
            continue;
        target.drawn(Rect{first, r.top, first + n, r.bottom});
        PatternBand band;
        if (usesPattern && !band.prepare(pattern, first, r.top, n, r.height()))
            return false;
        int runCount = 0;
        ColumnRun* runs = nullptr;
        if (!combineX) {
            runs = reinterpret_cast<ColumnRun*>(scratch(ScratchSlot::ColumnRuns, std::size_t(n / 8 + 1) * sizeof(ColumnRun)));
            if (!runs)
                return false;
            runCount = makeRuns(runs, cols, n);
        }
        auto gather = [&](std::uint8_t* out, int low, int count) {
            if (runCount > 0 && count == 1) {
                if (sbpp == 4)
                    gatherRuns(reinterpret_cast<std::uint32_t*>(out), source, low, runs, runCount);
                else
                    gatherRuns(out, source, low, runs, runCount);
            } else if (sbpp == 4) {
                gatherRow(reinterpret_cast<std::uint32_t*>(out), source, low, count, cols, n, mode);
            } else {
                gatherRow(out, source, low, count, cols, n, mode);
            }
        };

        const std::size_t rowBytes = std::size_t(n) * std::size_t(dbpp);
        const std::size_t at = std::size_t(first) * std::size_t(dbpp);
        int lastLow = -1;
        int lastCount = 0;
        std::uint8_t* lastRow = nullptr; // plain copies: the destination row drawn last
        for (int y = r.top; y < r.bottom; ++y) {
            int k = dy.extent > 0 ? y - dy.origin : dy.origin - y;
            Sampling m = sample(k, hs, hd, combineY);
            int low = spanLow(sy, m);
            if (low < srcBounds.top || low + m.count > srcBounds.bottom)
                continue;
            const bool sameSource = low == lastLow && m.count == lastCount;
            if (plainCopy) {
                // Straight into the destination; a row that repeats a source row copies the
                // destination row already made from it.
                std::uint8_t* out = target.row(y) + at;
                if (sameSource && lastRow)
                    std::memcpy(out, lastRow, rowBytes);
                else
                    gather(out, low, m.count);
                lastRow = out;
            } else {
                if (!sameSource) {
                    gather(sampled, low, m.count);
                    if (conversion.needed())
                        conversion.convert(sampled, converted, n);
                }
                op.apply(target.row(y) + at, converted, usesPattern ? band.row(y) : nullptr, n);
            }
            lastLow = low;
            lastCount = m.count;
        }
    }
    return true;
}

} // namespace plt::gdi
