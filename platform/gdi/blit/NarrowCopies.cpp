#include "platform/gdi/blit/NarrowCopies.h"

#include "platform/gdi/Surface.h"
#include "platform/gdi/blit/ShortRow.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace plt::gdi {

namespace {

constexpr int kWidestBytes = 32; // a narrow band: up to eight 32-bit pixels (a short row)
constexpr int kShortest = 16;    // rows; a short band costs little on its own
constexpr std::size_t kMostKept = 4096;

// A kept copy: where it goes in a row and where it comes from, in bytes.
struct Kept {
    std::uint32_t to;
    std::uint32_t from;
    std::uint32_t bytes;
};

// The copies of one batch share their rows: rows [top, bottom) of the destination from rows
// [top + dy, bottom + dy) of the source, so a row's copies are done through one pair of row
// pointers.
struct Batch {
    Surface* dst = nullptr;
    const Surface* src = nullptr;
    int top = 0;
    int bottom = 0;
    int dy = 0;
    std::vector<Kept> copies;
};

thread_local Batch batch;

} // namespace

void doNarrowCopies()
{
    Batch& b = batch;
    if (!b.dst)
        return;
    // Unmarked first: the rows below are read without coming back here.
    Surface& dst = *b.dst;
    const Surface& src = *b.src;
    dst.leaveNarrowBatch();
    src.leaveNarrowBatch();
    b.dst = nullptr;
    b.src = nullptr;
    for (int y = b.top; y < b.bottom; ++y) {
        std::uint8_t* to = dst.row(y);
        const std::uint8_t* from = src.row(y + b.dy);
        for (const Kept& k : b.copies) {
            if (k.bytes == 4) { // one pixel: the blinds' column, the commonest
                std::uint32_t v;
                std::memcpy(&v, from + k.from, 4);
                std::memcpy(to + k.to, &v, 4);
            } else {
                copyShortRow(to + k.to, from + k.from, k.bytes);
            }
        }
    }
    b.copies.clear();
}

bool keepNarrowCopy(Surface& dst, const Rect& r, const Surface& src, int sx, int sy)
{
    const int bpp = bytesPerPixel(dst.format());
    const int bytes = r.width() * bpp;
    if (&dst == &src || bytes > kWidestBytes || r.height() < kShortest)
        return false;
    Batch& b = batch;
    const int dy = sy - r.top;
    if (b.dst && (b.dst != &dst || b.src != &src || b.top != r.top || b.bottom != r.bottom || b.dy != dy
            || b.copies.size() == kMostKept))
        doNarrowCopies();
    if (!b.dst) {
        if (b.copies.capacity() < kMostKept)
            b.copies.reserve(kMostKept);
        b.dst = &dst;
        b.src = &src;
        b.top = r.top;
        b.bottom = r.bottom;
        b.dy = dy;
        dst.enterNarrowBatch();
        src.enterNarrowBatch();
    }
    b.copies.push_back({std::uint32_t(r.left * bpp), std::uint32_t(sx * bpp), std::uint32_t(bytes)});
    return true;
}

} // namespace plt::gdi
