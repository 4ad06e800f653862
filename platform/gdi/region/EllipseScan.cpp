// Ellipses and round rectangles. Work is done per row in doubled coordinates relative to the
// box's centre, where pixel centres are whole numbers: in a box w wide, pixel i of a row has
// its centre at X = 2i + 1 − w, and row j at Y = 2j + 1 − h. The centre lies in the inscribed
// ellipse when X²/w² + Y²/h² <= 1, that is X²·h² <= w²·(h² − Y²). Every row depends on |Y|
// only and takes the pixels with |X| up to a bound, which makes the symmetry exact.
#include "platform/gdi/region/ScanConvert.h"

#include "platform/gdi/region/CoordinateLimit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace plt::gdi {

namespace {

using i64 = std::int64_t;
// Both sides of the row test reach 2^112 for boxes of 2^28 pixels.
__extension__ typedef unsigned __int128 u128;

// The largest X of row j in a w × h ellipse (w, h >= 1) whose pixel centre lies in the
// ellipse; X ≡ w − 1 (mod 2) as pixel centres are. −1 when the row holds no pixel (only
// possible for even w, whose centre-most pixels sit at X = ±1).
i64 ellipseRowExtent(i64 w, i64 h, i64 j)
{
    const i64 y = 2 * j + 1 - h;
    const u128 rhs = u128(w * w) * u128(h * h - y * y);
    const u128 hh = u128(h * h);
    auto inside = [&](i64 x) { return u128(x * x) * hh <= rhs; };

    // A floating-point estimate, then exact steps; X = 0 is always inside and X = w never.
    i64 x = static_cast<i64>(static_cast<long double>(w) * std::sqrt(static_cast<long double>(h * h - y * y))
        / static_cast<long double>(h));
    x = std::clamp<i64>(x, 0, w - 1);
    while (x > 0 && !inside(x))
        --x;
    while (inside(x + 1))
        ++x;
    if ((x - (w - 1)) % 2 != 0)
        --x;
    return x;
}

// The pixels of row j of the ellipse of a box w wide at `left` are [left + inset, left + w − inset).
i64 ellipseRowInset(i64 w, i64 h, i64 j)
{
    const i64 x = ellipseRowExtent(w, h, j);
    const i64 width = x < 0 ? 0 : x + 1;
    return (w - width) / 2;
}

// Sends rows [top, bottom) ∩ clip holding the one span [left, right) ∩ clip.
void sendBand(i64 top, i64 bottom, i64 left, i64 right, const Rect& clip, SpanSink& sink)
{
    top = std::max<i64>(top, clip.top);
    bottom = std::min<i64>(bottom, clip.bottom);
    left = std::max<i64>(left, clip.left);
    right = std::min<i64>(right, clip.right);
    if (top >= bottom || left >= right)
        return;
    const XSpan span{static_cast<int>(left), static_cast<int>(right)};
    sink.band(static_cast<int>(top), static_cast<int>(bottom), {&span, 1});
}

} // namespace

void scanEllipse(const Rect& boxIn, const Rect& clipIn, SpanSink& sink) noexcept
{
    const Rect box = normalizedRect(boxIn);
    const Rect clip = clipIn.intersect(kRasterWindow);
    if (box.empty() || clip.empty())
        return;
    const i64 w = box.width();
    const i64 h = box.height();
    const int first = std::max(box.top, clip.top);
    const int last = std::min(box.bottom, clip.bottom);
    for (int y = first; y < last; ++y) {
        const i64 inset = ellipseRowInset(w, h, y - box.top);
        sendBand(y, i64(y) + 1, box.left + inset, box.right - inset, clip, sink);
    }
}

// The top and bottom cornerHeight / 2 rows take the insets of the corner ellipse's rows; the
// rows between are whole. The left half of the corner ellipse's row j lies over the same pixel
// centres as the round rectangle's top-left corner, so the inset is the same; the other three
// corners follow by symmetry.
void scanRoundRect(const Rect& boxIn, int cornerWidth, int cornerHeight, const Rect& clipIn, SpanSink& sink) noexcept
{
    const Rect box = normalizedRect(boxIn);
    const Rect clip = clipIn.intersect(kRasterWindow);
    if (box.empty() || clip.empty())
        return;
    const i64 w = box.width();
    const i64 h = box.height();
    const i64 cw = std::min<i64>(std::abs(i64(cornerWidth)), w);
    const i64 ch = std::min<i64>(std::abs(i64(cornerHeight)), h);
    const i64 cornerRows = cw >= 2 ? ch / 2 : 0;

    const i64 firstTop = std::max<i64>(box.top, clip.top);
    const i64 lastTop = std::min<i64>(box.top + cornerRows, clip.bottom);
    for (i64 y = firstTop; y < lastTop; ++y) {
        const i64 inset = ellipseRowInset(cw, ch, y - box.top);
        sendBand(y, y + 1, box.left + inset, box.right - inset, clip, sink);
    }
    sendBand(box.top + cornerRows, box.bottom - cornerRows, box.left, box.right, clip, sink);
    const i64 firstBottom = std::max<i64>(box.bottom - cornerRows, clip.top);
    const i64 lastBottom = std::min<i64>(box.bottom, clip.bottom);
    for (i64 y = firstBottom; y < lastBottom; ++y) {
        const i64 inset = ellipseRowInset(cw, ch, ch - (box.bottom - y));
        sendBand(y, y + 1, box.left + inset, box.right - inset, clip, sink);
    }
}

} // namespace plt::gdi
