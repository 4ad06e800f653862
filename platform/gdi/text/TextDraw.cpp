#include "platform/gdi/text/TextDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace plt::gdi::text {

namespace {

constexpr unsigned kAlignRight = 2;
constexpr unsigned kAlignCenter = 6;
constexpr unsigned kAlignBottom = 8;
constexpr unsigned kAlignBaseline = 24;

// Device coordinates beyond this lie far outside any surface; boxes are held inside it so
// that no conversion to int overflows.
constexpr double kFar = double(1 << 30);

int clampToInt(double v) { return int(std::clamp(v, -kFar, kFar)); }

// The baseline frame on the device: (u, v) -> origin + u * (c, -s) + v * (s, c).
struct Frame {
    double ox = 0;
    double oy = 0;
    double c = 1;
    double s = 0;

    double x(double u, double v) const { return ox + u * c + v * s; }
    double y(double u, double v) const { return oy - u * s + v * c; }
};

// The target with its clip: every write goes through forEachRect's pieces.
class Canvas {
public:
    Canvas(Surface& surface, std::span<const Rect> clipRects) : surface_(surface), clipRects_(clipRects) {}

    // Calls f(piece) for each clip rectangle cut to `limit` and `box`.
    template <class F>
    void forEachRect(const Rect& limit, const Rect& box, F&& f) const
    {
        const Rect wanted = limit.intersect(box).intersect(surface_.bounds());
        if (wanted.empty())
            return;
        for (const Rect& clip : clipRects_) {
            const Rect piece = clip.intersect(wanted);
            if (!piece.empty())
                f(piece);
        }
    }

    void fillSpan(int y, int x0, int x1, std::uint32_t pixel)
    {
        surface_.drawn(Rect{x0, y, x1, y + 1});
        std::uint8_t* row = surface_.row(y);
        if (bytesPerPixel(surface_.format()) == 1) {
            std::memset(row + x0, int(pixel), std::size_t(x1 - x0));
        } else {
            auto* p = reinterpret_cast<std::uint32_t*>(row) + x0;
            std::fill(p, p + (x1 - x0), pixel);
        }
    }

    void putPixel(int x, int y, std::uint32_t pixel)
    {
        surface_.drawn(Rect{x, y, x + 1, y + 1});
        std::uint8_t* row = surface_.row(y);
        if (bytesPerPixel(surface_.format()) == 1)
            row[x] = std::uint8_t(pixel);
        else
            reinterpret_cast<std::uint32_t*>(row)[x] = pixel;
    }

private:
    Surface& surface_;
    std::span<const Rect> clipRects_;
};

void fillRect(Canvas& canvas, const Rect& limit, const Rect& rect, std::uint32_t pixel)
{
    canvas.forEachRect(limit, rect, [&](const Rect& piece) {
        for (int y = piece.top; y < piece.bottom; ++y)
            canvas.fillSpan(y, piece.left, piece.right, pixel);
    });
}

// Fills the pixels whose centres lie inside the frame's box u0..u1 x v0..v1: a rectangle
// when the frame is not turned, else a parallelogram scanned row by row.
void fillBox(Canvas& canvas, const Rect& limit, const Frame& f, double u0, double u1, double v0, double v1,
    std::uint32_t pixel)
{
    if (u0 > u1)
        std::swap(u0, u1);
    if (u0 == u1 || v0 >= v1)
        return;
    const double xs[4] = {f.x(u0, v0), f.x(u1, v0), f.x(u1, v1), f.x(u0, v1)};
    const double ys[4] = {f.y(u0, v0), f.y(u1, v0), f.y(u1, v1), f.y(u0, v1)};
    const auto [xMin, xMax] = std::minmax_element(std::begin(xs), std::end(xs));
    const auto [yMin, yMax] = std::minmax_element(std::begin(ys), std::end(ys));
    const Rect box{clampToInt(std::floor(*xMin)), clampToInt(std::floor(*yMin)), clampToInt(std::ceil(*xMax)) + 1,
        clampToInt(std::ceil(*yMax)) + 1};
    canvas.forEachRect(limit, box, [&](const Rect& piece) {
        for (int y = piece.top; y < piece.bottom; ++y) {
            const double yc = y + 0.5;
            double left = std::numeric_limits<double>::infinity();
            double right = -left;
            for (int i = 0; i < 4; ++i) {
                const int j = (i + 1) % 4;
                // Half-open in y, so that a row on a shared corner is counted once.
                if ((ys[i] <= yc && yc < ys[j]) || (ys[j] <= yc && yc < ys[i])) {
                    const double x = xs[i] + (yc - ys[i]) * (xs[j] - xs[i]) / (ys[j] - ys[i]);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
            if (!(left < right))
                continue;
            const int x0 = std::max(piece.left, clampToInt(std::ceil(left - 0.5)));
            const int x1 = std::min(piece.right, clampToInt(std::ceil(right - 0.5)));
            if (x0 < x1)
                canvas.fillSpan(y, x0, x1, pixel);
        }
    });
}

void drawGlyph(Canvas& canvas, const Rect& limit, const GlyphBitmap& bitmap, int originX, int originY,
    std::uint32_t pixel)
{
    if (bitmap.empty())
        return;
    const int left = originX + bitmap.left;
    const int top = originY - bitmap.top;
    const Rect box{left, top, left + bitmap.width, top + bitmap.rows};
    canvas.forEachRect(limit, box, [&](const Rect& piece) {
        for (int y = piece.top; y < piece.bottom; ++y) {
            const int by = y - top;
            for (int x = piece.left; x < piece.right; ++x)
                if (bitmap.bit(x - left, by))
                    canvas.putPixel(x, y, pixel);
        }
    });
}

} // namespace

POINT drawText(Surface& target, std::span<const Rect> clipRects, RealizedFont& font,
    std::span<const std::uint8_t> chars, std::span<const int> origins, const TextPlacement& placement)
{
    Canvas canvas(target, clipRects);
    const Rect bounds = target.bounds();
    const FontMetrics& m = font.metrics();
    if (placement.opaqueRect)
        fillRect(canvas, bounds, *placement.opaqueRect, placement.backgroundPixel);

    const int width = origins.empty() ? 0 : origins.back();
    double start = 0; // where the text begins along the baseline, from the reference point
    double end = width;
    if ((placement.align & kAlignCenter) == kAlignCenter) {
        start = -(width / 2);
        end = 0;
    } else if (placement.align & kAlignRight) {
        start = -width;
        end = -width;
    }
    int baseline = m.ascent; // the baseline below the reference point
    if ((placement.align & kAlignBaseline) == kAlignBaseline)
        baseline = 0;
    else if (placement.align & kAlignBottom)
        baseline = -m.descent;

    const Frame frame{double(placement.reference.x), double(placement.reference.y), font.cosine(), font.sine()};
    const Rect limit = placement.clipRect ? placement.clipRect->intersect(bounds) : bounds;

    if (placement.opaqueBackground)
        fillBox(canvas, limit, frame, start, start + width, baseline - m.ascent, baseline + m.descent,
            placement.backgroundPixel);

    for (std::size_t i = 0; i < chars.size(); ++i) {
        const RealizedFont::Glyph& g = font.glyph(chars[i]);
        const double u = start + origins[i];
        const int x = clampToInt(std::floor(frame.x(u, baseline) + 0.5));
        const int y = clampToInt(std::floor(frame.y(u, baseline) + 0.5));
        drawGlyph(canvas, limit, g.bitmap, x, y, placement.textPixel);
    }

    if (m.underline)
        fillBox(canvas, limit, frame, start, start + width, baseline + m.underlineTop,
            baseline + m.underlineTop + m.underlineThickness, placement.textPixel);
    if (m.strikeOut)
        fillBox(canvas, limit, frame, start, start + width, baseline + m.strikeoutTop,
            baseline + m.strikeoutTop + m.strikeoutThickness, placement.textPixel);

    return {clampToInt(std::floor(frame.x(end, 0) + 0.5)), clampToInt(std::floor(frame.y(end, 0) + 0.5))};
}

} // namespace plt::gdi::text
