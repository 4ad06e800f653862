/*
 * Carries out an unscaled raster operation on a destination DC, one clip rectangle at a time, with
 * an optional source DC. The rectangle is first cut to the source, then the work takes one of two
 * paths. A plain copy moves pixel values directly; any other operation prepares the brush pattern,
 * the source conversion and the row operation once, then runs them row by row. Both paths go
 * bottom up when a surface is copied downwards onto itself.
 */
#include "platform/gdi/blit/Blit.h"

#include "platform/gdi/GdiState.h"
#include "platform/gdi/blit/BrushPattern.h"
#include "platform/gdi/blit/NarrowCopies.h"
#include "platform/gdi/blit/RowOp.h"
#include "platform/gdi/blit/ShortRow.h"
#include "platform/gdi/blit/Scratch.h"
#include "platform/gdi/blit/SourceConversion.h"

#include <cstring>

namespace plt::gdi {

namespace {

// Copies rows in place; the order keeps an overlapping copy within one surface correct.
void copyRows(Surface& dst, const Rect& r, const Surface& src, int sx, int sy)
{
    const int bpp = bytesPerPixel(dst.format());
    const std::size_t bytes = std::size_t(r.width()) * std::size_t(bpp);
    const bool sameSurface = &dst == &src;
    const bool upwards = sameSurface && sy < r.top;
    // Rows of one surface overlap only when source and destination rows are the same rows.
    const bool shortRows = bytes <= 32 && !(sameSurface && sy == r.top);
    for (int i = 0; i < r.height(); ++i) {
        int row = upwards ? r.height() - 1 - i : i;
        std::uint8_t* d = dst.row(r.top + row) + std::size_t(r.left) * std::size_t(bpp);
        const std::uint8_t* s = src.row(sy + row) + std::size_t(sx) * std::size_t(bpp);
        if (shortRows)
            copyShortRow(d, s, bytes);
        else
            std::memmove(d, s, bytes);
    }
}

} // namespace

bool isPlainCopy(const DeviceContext& dst, const DeviceContext& src, std::uint8_t rop)
{
    return rop == 0xCC && src.format() == dst.format() && dst.state().bkMode != 3;
}

bool bitBltDevice(const GdiState& gdi, DeviceContext& dst, const Rect& rect, const DeviceContext* src,
    int xs, int ys, std::uint8_t rop)
{
    const bool usesSource = ropUsesSource(rop);
    const bool usesPattern = ropUsesPattern(rop);
    if (usesSource && !src)
        return false;

    Surface& target = dst.target();
    const Surface* source = usesSource ? &src->target() : nullptr;
    const int dxs = xs - rect.left; // source point = destination point + (dxs, dys)
    const int dys = ys - rect.top;
    Rect bounded = rect;
    // The source's bounds are moved into destination coordinates, so that no row reads outside
    // them. With a source 10 wide, xs 4 and rect.left 20, dxs is -16 and the bounds span 16 to 26:
    // columns from 26 on are dropped.
    if (usesSource)
        bounded = bounded.intersect(source->bounds().offset(-dxs, -dys));

    // A copy between surfaces of one format prepares nothing: it is most blits, and the
    // pixel fade makes two million of them a pixel each, where preparing would cost more
    // than copying.
    if (usesSource && isPlainCopy(dst, *src, rop)) {
        for (const Rect& clip : dst.clipRects()) {
            const Rect r = bounded.intersect(clip);
            if (!r.empty()) {
                target.drawn(r);
                if (!keepNarrowCopy(target, r, *source, r.left + dxs, r.top + dys))
                    copyRows(target, r, *source, r.left + dxs, r.top + dys);
            }
        }
        return true;
    }

    BrushPattern pattern;
    // A handle that finds no brush ends here too and counts as success, even for an operation that
    // also reads the source.
    if (usesPattern && !pattern.prepare(gdi, dst))
        return true; // the null brush draws nothing

    SourceConversion conversion;
    if (usesSource)
        conversion.prepare(gdi, dst, *src);
    RowOp op;
    op.prepare(gdi, dst, rop);

    const bool sameSurface = source == &target;
    const int bpp = op.bytesPerPixel();

    for (const Rect& clip : dst.clipRects()) {
        const Rect r = bounded.intersect(clip);
        if (r.empty())
            continue;
        target.drawn(r);
        const std::size_t rowBytes = std::size_t(r.width()) * std::size_t(bpp);
        std::uint8_t* srcRow = nullptr;
        // The row operation may write the very row it reads, so a source on the target's own
        // surface is copied aside first. A conversion needs the same buffer for its output.
        if (usesSource && (conversion.needed() || sameSurface)) {
            srcRow = scratch(ScratchSlot::Source, rowBytes);
            if (!srcRow)
                return false;
        }
        PatternBand band;
        if (usesPattern && !band.prepare(pattern, r.left, r.top, r.width(), r.height()))
            return false;
        const bool upwards = sameSurface && r.top + dys < r.top;
        for (int i = 0; i < r.height(); ++i) {
            const int y = upwards ? r.bottom - 1 - i : r.top + i;
            const std::uint8_t* s = nullptr;
            if (usesSource) {
                // The source steps by its own pixel size, which can differ from bpp, the size used
                // for the target and the buffer.
                const std::uint8_t* in = source->row(y + dys)
                    + std::size_t(r.left + dxs) * std::size_t(bytesPerPixel(source->format()));
                if (conversion.needed())
                    conversion.convert(in, srcRow, r.width());
                else if (sameSurface)
                    std::memcpy(srcRow, in, rowBytes);
                s = srcRow ? srcRow : in;
            }
            op.apply(target.row(y) + std::size_t(r.left) * std::size_t(bpp), s, usesPattern ? band.row(y) : nullptr, r.width());
        }
    }
    return true;
}

} // namespace plt::gdi
