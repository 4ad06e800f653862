/*
 * Wraps a pixman region32 as a value type with an error flag and one canonical form. Set
 * operations check their operands, let a pixman call write region_ and pass its success flag to
 * finish(), which turns failure into the error state, normalizes an empty result and returns the
 * complexity. While error_ is set region_ is empty, so the queries see no pixels. region_ stays
 * initialized between calls: outside the destructor, a fini is followed by an init or by a struct
 * copy.
 */
#include "platform/gdi/region/Region.h"

#include <algorithm>
#include <cassert>
#include <new>
#include <vector>

namespace plt::gdi {

namespace {

// pixman takes a rectangle as corner and unsigned extent; `r` is normalized and non-empty.
unsigned widthOf(const Rect& r) { return static_cast<unsigned>(r.right - r.left); }
unsigned heightOf(const Rect& r) { return static_cast<unsigned>(r.bottom - r.top); }

// The upper bounds may equal kCoordLimit because x2 and y2 are exclusive: the last pixel is then
// at kCoordLimit - 1.
bool withinLimit(const pixman_box32_t& b)
{
    return b.x1 >= -kCoordLimit && b.y1 >= -kCoordLimit && b.x2 <= kCoordLimit && b.y2 <= kCoordLimit;
}

// Whether the bands starting at rects[a] and rects[b] have the same x-spans.
bool sameSpans(std::span<const Region::Box> rects, std::size_t a, std::size_t b)
{
    const int ya = rects[a].y1;
    const int yb = rects[b].y1;
    // Walks both bands in step; a band ends at a different y1 or at the end of the list. Spans
    // 0-5, 6-9 against 0-5 alone agree once, then only the second band has ended, so the result is
    // false.
    for (;; ++a, ++b) {
        const bool endA = a == rects.size() || rects[a].y1 != ya;
        const bool endB = b == rects.size() || rects[b].y1 != yb;
        if (endA || endB)
            return endA && endB;
        if (rects[a].x1 != rects[b].x1 || rects[a].x2 != rects[b].x2)
            return false;
    }
}

} // namespace

Region::Region() noexcept { pixman_region32_init(&region_); }

Region::Region(const Rect& rect) noexcept : Region() { setRect(rect); }

Region::~Region() { pixman_region32_fini(&region_); }

// pixman copies into an initialized region, so the default constructor must run before the
// assignment.
Region::Region(const Region& other) noexcept : Region() { *this = other; }

Region& Region::operator=(const Region& other) noexcept
{
    if (this == &other)
        return *this;
    other.validate();
    // Set before finish(), which raises the flag if the copy fails; in the other order that
    // failure would be overwritten.
    error_ = other.error_;
    finish(pixman_region32_copy(&region_, &other.region_));
    return *this;
}

// pixman_region32_t holds no pointer into itself, so moving it is copying the struct and
// leaving the source empty.
Region::Region(Region&& other) noexcept : region_(other.region_), error_(other.error_)
{
    // Both structs now point to the same rectangle storage. Re-initializing the source without a
    // fini leaves a single owner, so the storage is freed once.
    pixman_region32_init(&other.region_);
    other.error_ = false;
}

Region& Region::operator=(Region&& other) noexcept
{
    if (this == &other)
        return *this;
    // Releases the old rectangles, which the struct copy would otherwise leak. The self-assignment
    // test must come first, or this would free the data about to be taken over.
    pixman_region32_fini(&region_);
    region_ = other.region_;
    error_ = other.error_;
    pixman_region32_init(&other.region_);
    other.error_ = false;
    return *this;
}

Region Region::fromRects(std::span<const Rect> rects) noexcept
{
    Region result;
    try {
        std::vector<pixman_box32_t> boxes;
        boxes.reserve(rects.size());
        for (const Rect& r : rects) {
            Rect n = normalizedRect(r);
            if (!n.empty())
                boxes.push_back({n.left, n.top, n.right, n.bottom});
        }
        if (boxes.empty())
            return result;
        // init_rects overwrites the struct without releasing it, so the empty region is ended
        // first. It sorts and merges the boxes: (0, 0, 4, 2) and (2, 0, 6, 2) become (0, 0, 6, 2).
        // The vector has finished allocating by now, so the handler below finds an initialized
        // region.
        pixman_region32_fini(&result.region_);
        result.finish(pixman_region32_init_rects(&result.region_, boxes.data(), static_cast<int>(boxes.size())));
    } catch (const std::bad_alloc&) {
        result.setError();
    }
    return result;
}

Region Region::error() noexcept
{
    Region r;
    r.setError();
    return r;
}

// Replaces whatever the region held, the error state included. A rectangle without area gives an
// empty region, not an error.
void Region::setRect(const Rect& rect) noexcept
{
    validate();
    error_ = false;
    Rect n = normalizedRect(rect);
    pixman_region32_fini(&region_);
    if (n.empty())
        pixman_region32_init(&region_);
    else
        pixman_region32_init_rect(&region_, n.left, n.top, widthOf(n), heightOf(n));
    validate();
}

void Region::setEmpty() noexcept
{
    error_ = false;
    pixman_region32_clear(&region_);
    validate();
}

void Region::setError() noexcept
{
    // Clearing also brings a region that pixman marked as broken back to a usable empty one.
    pixman_region32_clear(&region_);
    error_ = true;
}

// Ends every operation: a failed pixman call leaves its region in pixman's "broken" state,
// which becomes our error state; an empty result gets the canonical empty extents.
Complexity Region::finish(bool ok) noexcept
{
    if (!ok)
        setError();
    else if (!pixman_region32_not_empty(&region_))
        pixman_region32_clear(&region_);
    validate();
    return complexity();
}

Complexity Region::combine(const Region& a, const Region& b, CombineMode mode) noexcept
{
    validate();
    a.validate();
    b.validate();
    // Handled before the error test below, because an error in the ignored b must not reach the
    // result. An error in a is copied along with its flag.
    if (mode == CombineMode::Copy) {
        *this = a;
        return complexity();
    }
    if (a.error_ || b.error_) {
        setError();
        return Complexity::Error;
    }
    // Cleared only after both operand flags were read, since a or b may be this region.
    error_ = false;
    switch (mode) {
    case CombineMode::And:
        return finish(pixman_region32_intersect(&region_, &a.region_, &b.region_));
    case CombineMode::Or:
        return finish(pixman_region32_union(&region_, &a.region_, &b.region_));
    case CombineMode::Diff:
        return finish(pixman_region32_subtract(&region_, &a.region_, &b.region_));
    case CombineMode::Xor: {
        // pixman has no symmetric difference: (a − b) ∪ (b − a). Both halves are made before
        // this region is written, since a or b may be this region.
        Region aOnly;
        Region bOnly;
        // The chain stops at the first failure, and finish() then drops any partial result. In one
        // row, a = [0, 6) and b = [4, 9) give the halves [0, 4) and [6, 9), whose union is the
        // answer.
        bool ok = pixman_region32_subtract(&aOnly.region_, &a.region_, &b.region_)
            && pixman_region32_subtract(&bOnly.region_, &b.region_, &a.region_)
            && pixman_region32_union(&region_, &aOnly.region_, &bOnly.region_);
        return finish(ok);
    }
    case CombineMode::Copy:
        break;
    }
    // Reached for a mode value outside the enumerators.
    setError();
    return Complexity::Error;
}

Complexity Region::intersect(const Rect& rect) noexcept
{
    validate();
    if (error_)
        return Complexity::Error;
    Rect n = normalizedRect(rect);
    if (n.empty()) {
        pixman_region32_clear(&region_);
        return finish(true);
    }
    return finish(pixman_region32_intersect_rect(&region_, &region_, n.left, n.top, widthOf(n), heightOf(n)));
}

Complexity Region::offset(int dx, int dy) noexcept
{
    validate();
    if (error_ || isEmpty())
        return complexity();
    // With coordinates and offsets both bounded, every moved coordinate fits in 32 bits.
    constexpr int kMaxOffset = 2 * kCoordLimit;
    // The clamp does not change the result: a shift of 2 * kCoordLimit already takes a pixel at
    // -kCoordLimit to kCoordLimit, just outside the range, so any larger shift also moves
    // everything out.
    pixman_region32_translate(&region_, std::clamp(dx, -kMaxOffset, kMaxOffset),
        std::clamp(dy, -kMaxOffset, kMaxOffset));
    if (withinLimit(*pixman_region32_extents(&region_)))
        return finish(true);
    // The window starts at -kCoordLimit and ends just before kCoordLimit. A region moved out
    // completely becomes empty here, and finish() resets its extents.
    constexpr unsigned kSpan = 2u * kCoordLimit;
    return finish(pixman_region32_intersect_rect(&region_, &region_, -kCoordLimit, -kCoordLimit, kSpan, kSpan));
}

Complexity Region::complexity() const noexcept
{
    // Tested first because an error region has no rectangles and would otherwise report Null.
    if (error_)
        return Complexity::Error;
    switch (pixman_region32_n_rects(&region_)) {
    case 0:
        return Complexity::Null;
    case 1:
        return Complexity::Simple;
    default:
        return Complexity::Complex;
    }
}

// Also true in the error state; complexity() tells the two apart.
bool Region::isEmpty() const noexcept { return !pixman_region32_not_empty(&region_); }

Rect Region::bounds() const noexcept
{
    if (isEmpty())
        return {};
    const pixman_box32_t* e = pixman_region32_extents(&region_);
    return {e->x1, e->y1, e->x2, e->y2};
}

bool Region::contains(int x, int y) const noexcept
{
    return pixman_region32_contains_point(&region_, x, y, nullptr);
}

bool Region::intersects(const Rect& rect) const noexcept
{
    Rect n = normalizedRect(rect);
    if (n.empty())
        return false;
    pixman_box32_t box{n.left, n.top, n.right, n.bottom};
    // A partial overlap is enough, so both the IN and the PART answers count.
    return pixman_region32_contains_rectangle(&region_, &box) != PIXMAN_REGION_OUT;
}

std::span<const Region::Box> Region::rects() const noexcept
{
    int n = 0;
    // For a single rectangle pixman returns the address of the extents inside region_, so the span
    // must not outlive this object or a move from it.
    const pixman_box32_t* boxes = pixman_region32_rectangles(&region_, &n);
    return {boxes, static_cast<std::size_t>(n)};
}

bool Region::operator==(const Region& other) const noexcept
{
    // Comparing the rectangle lists is enough because the form is canonical. The flags are
    // compared too, since an error region and an empty one have equal lists.
    return error_ == other.error_ && pixman_region32_equal(&region_, &other.region_);
}

bool Region::wellFormed() const noexcept
{
    const std::span<const Box> boxes = rects();
    const pixman_box32_t& e = *pixman_region32_extents(&region_);
    if (boxes.empty())
        return e.x1 == 0 && e.y1 == 0 && e.x2 == 0 && e.y2 == 0;

    pixman_box32_t bound = boxes[0];
    std::size_t bandStart = 0;
    std::size_t previousBandStart = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        if (b.x1 >= b.x2 || b.y1 >= b.y2 || !withinLimit(b))
            return false;
        if (i > 0) {
            const Box& p = boxes[i - 1];
            if (b.y1 == p.y1) {
                // Equality is rejected as well: [0, 5) and [5, 9) touch and must be stored as [0,
                // 9).
                if (b.y2 != p.y2 || b.x1 <= p.x2)
                    return false;
            } else {
                // Comparing with the last rectangle of the band above is enough, as its members
                // were checked to share y2.
                if (b.y1 < p.y2)
                    return false;
                previousBandStart = bandStart;
                bandStart = i;
                // Bands with a gap between them may repeat their spans. With (0, 0, 5, 2) followed
                // by (0, 2, 5, 4) there is no gap, so the list should have been (0, 0, 5, 4) and
                // the check fails.
                if (b.y1 == p.y2 && sameSpans(boxes, previousBandStart, bandStart))
                    return false;
            }
        }
        bound.x1 = std::min(bound.x1, b.x1);
        bound.y1 = std::min(bound.y1, b.y1);
        bound.x2 = std::max(bound.x2, b.x2);
        bound.y2 = std::max(bound.y2, b.y2);
    }
    // The extents must be tight, not merely large enough, because bounds() returns them and
    // offset() decides by them whether to cut.
    return bound.x1 == e.x1 && bound.y1 == e.y1 && bound.x2 == e.x2 && bound.y2 == e.y2;
}

void Region::validate() const noexcept
{
#ifndef NDEBUG
    assert(wellFormed());
#endif
}

// The left operand is taken by value and changed in place. If copying it failed, it arrives in the
// error state and combine() passes that on.
Region operator|(Region a, const Region& b) noexcept
{
    a.unite(b);
    return a;
}

Region operator&(Region a, const Region& b) noexcept
{
    a.intersect(b);
    return a;
}

Region operator-(Region a, const Region& b) noexcept
{
    a.subtract(b);
    return a;
}

Region operator^(Region a, const Region& b) noexcept
{
    a.exclusiveOr(b);
    return a;
}

} // namespace plt::gdi
