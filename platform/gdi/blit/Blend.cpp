#include "platform/gdi/blit/Blend.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/blit/Scratch.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace plt::gdi {

namespace {

// Red and blue weighted in one word (each product below 2^16, so neither reaches the other),
// green in another; then each channel divided on its own.
inline std::uint32_t blendPixel(std::uint32_t a, std::uint32_t b, BlendWeights w)
{
    const std::uint32_t rb = (a & 0x00FF00FFu) * w.from + (b & 0x00FF00FFu) * w.to;
    const std::uint32_t g = ((a >> 8) & 0xFFu) * w.from + ((b >> 8) & 0xFFu) * w.to;
    return (w.divide(rb >> 16) << 16) | (w.divide(g) << 8) | w.divide(rb & 0xFFFFu);
}

#if defined(__x86_64__) || defined(__i386__)
// Sixteen weighted sums divided by n (BlendWeights::divide).
__attribute__((target("avx2"))) inline __m256i divideAvx2(__m256i x, __m256i magic, __m128i shift)
{
    const __m256i hi = _mm256_mulhi_epu16(x, magic);
    return _mm256_srl_epi16(_mm256_add_epi16(_mm256_srli_epi16(_mm256_sub_epi16(x, hi), 1), hi), shift);
}

// Eight pixels a round, their 32 bytes as sixteen-bit lanes (each weighted sum below 2^16),
// packed back in the order the widening took them apart. Returns how many pixels it blended
// (a multiple of 8).
__attribute__((target("avx2"))) int blendRowAvx2(
    std::uint32_t* out, const std::uint32_t* from, const std::uint32_t* to, int n, BlendWeights w)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i wFrom = _mm256_set1_epi16(std::int16_t(w.from));
    const __m256i wTo = _mm256_set1_epi16(std::int16_t(w.to));
    const __m256i magic = _mm256_set1_epi16(std::int16_t(w.magic));
    const __m128i shift = _mm_cvtsi32_si128(w.shift);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
        const __m256i low = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), wFrom),
            _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), wTo));
        const __m256i high = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), wFrom),
            _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), wTo));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
            _mm256_packus_epi16(divideAvx2(low, magic, shift), divideAvx2(high, magic, shift)));
    }
    return i;
}
#endif

// A source that lies on the target's own surface elsewhere than the target rectangle would
// be read after the blend has written over it: its rectangle is copied aside first.
struct SourceRows {
    const std::uint8_t* first = nullptr; // the rectangle's top-left pixel
    std::size_t stride = 0;
};

bool sourceRows(const Surface& target, const Rect& bounded, const Surface& source, int dx, int dy, ScratchSlot slot,
    SourceRows& rows)
{
    const std::size_t rowBytes = std::size_t(bounded.width()) * 4;
    const std::uint8_t* at = source.row(bounded.top + dy) + std::size_t(bounded.left + dx) * 4;
    if (&source != &target || (dx == 0 && dy == 0)) {
        rows = {at, source.stride()};
        return true;
    }
    std::uint8_t* copy = scratch(slot, rowBytes * std::size_t(bounded.height()));
    if (!copy)
        return false;
    for (int y = 0; y < bounded.height(); ++y)
        std::memcpy(copy + std::size_t(y) * rowBytes, source.row(bounded.top + dy + y) + std::size_t(bounded.left + dx) * 4,
            rowBytes);
    rows = {copy, rowBytes};
    return true;
}

} // namespace

void blendRow(std::uint32_t* out, const std::uint32_t* from, const std::uint32_t* to, int n, BlendWeights w)
{
    if (w.steps() == 1) {
        std::memmove(out, w.to ? to : from, std::size_t(n) * 4);
        return;
    }
    int i = 0;
#if defined(__x86_64__) || defined(__i386__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide)
        i = blendRowAvx2(out, from, to, n, w);
#endif
    for (; i < n; ++i)
        out[i] = blendPixel(from[i], to[i], w);
}

bool blendDevice(DeviceContext& dst, const Rect& rect, const DeviceContext& from, int xFrom, int yFrom,
    const DeviceContext& to, int xTo, int yTo, BlendWeights w)
{
    if (dst.format() != PixelFormat::Rgb32 || from.format() != PixelFormat::Rgb32 || to.format() != PixelFormat::Rgb32)
        return false;
    Surface& target = dst.target();
    // Source point = target point + (dx, dy) for each source.
    const int dxFrom = xFrom - rect.left, dyFrom = yFrom - rect.top;
    const int dxTo = xTo - rect.left, dyTo = yTo - rect.top;
    const Rect bounded = rect.intersect(target.bounds())
                             .intersect(from.target().bounds().offset(-dxFrom, -dyFrom))
                             .intersect(to.target().bounds().offset(-dxTo, -dyTo));
    if (bounded.empty())
        return true;
    SourceRows a, b;
    if (!sourceRows(target, bounded, from.target(), dxFrom, dyFrom, ScratchSlot::Source, a)
        || !sourceRows(target, bounded, to.target(), dxTo, dyTo, ScratchSlot::Saved, b))
        return false;
    for (const Rect& clip : dst.clipRects()) {
        const Rect r = bounded.intersect(clip);
        if (r.empty())
            continue;
        target.drawn(r);
        const std::size_t column = std::size_t(r.left - bounded.left) * 4;
        for (int y = r.top; y < r.bottom; ++y) {
            const std::size_t row = std::size_t(y - bounded.top);
            blendRow(reinterpret_cast<std::uint32_t*>(target.row(y) + std::size_t(r.left) * 4),
                reinterpret_cast<const std::uint32_t*>(a.first + row * a.stride + column),
                reinterpret_cast<const std::uint32_t*>(b.first + row * b.stride + column), r.width(), w);
        }
    }
    return true;
}

} // namespace plt::gdi
