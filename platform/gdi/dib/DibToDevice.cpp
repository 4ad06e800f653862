#include "platform/gdi/dib/DibToDevice.h"

#include "platform/gdi/dib/RleCodec.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#endif

namespace plt::gdi {

namespace {

struct Put8 {
    std::uint8_t* out;
    void operator()(int i, std::uint32_t v) const { out[i] = std::uint8_t(v); }
};
struct Put32 {
    std::uint8_t* out;
    void operator()(int i, std::uint32_t v) const { std::memcpy(out + std::size_t(i) * 4, &v, 4); }
};

#if defined(__x86_64__) || defined(__i386__)
// Sixteen pixels a round: each 16-byte load takes four of them and one byte shuffle spreads
// their 12 bytes over 16, with zeros for the fourth bytes. Reads exactly the 48 bytes of the
// round. Returns how many pixels it converted (a multiple of 16).
__attribute__((target("ssse3"))) int bgr24ToRgb32Ssse3(const std::uint8_t* in, std::uint8_t* out, int n)
{
    const __m128i first = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i last = _mm_setr_epi8(4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1);
    int i = 0;
    for (; i + 16 <= n; i += 16, in += 48, out += 64) {
        const auto load = [&](int at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at)); };
        const auto store = [&](int at, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), v); };
        store(0, _mm_shuffle_epi8(load(0), first));
        store(16, _mm_shuffle_epi8(load(12), first));
        store(32, _mm_shuffle_epi8(load(24), first));
        store(48, _mm_shuffle_epi8(load(32), last)); // bytes 36-47 sit at 4-15 of this load
    }
    return i;
}
#endif

// n 24-bit BGR pixels to 0x00RRGGBB: the loop of a picture's load, kept free of per-pixel
// calls and byte loads so that it runs near memory speed. Where the processor has byte
// shuffles they take sixteen pixels a round; otherwise four pixels are three words:
// B0 G0 R0 B1 | G1 R1 B2 G2 | R2 B3 G3 R3.
void bgr24ToRgb32(const std::uint8_t* in, std::uint8_t* out, int n)
{
    int i = 0;
#if defined(__x86_64__) || defined(__i386__)
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    if (shuffles) {
        i = bgr24ToRgb32Ssse3(in, out, n);
        in += std::size_t(i) * 3;
        out += std::size_t(i) * 4;
    }
#endif
    for (; i + 4 <= n; i += 4, in += 12, out += 16) {
        std::uint32_t w[3];
        std::memcpy(w, in, 12);
        const std::uint32_t p[4] = {w[0] & 0xFFFFFFu, (w[0] >> 24) | ((w[1] & 0xFFFFu) << 8),
            (w[1] >> 16) | ((w[2] & 0xFFu) << 16), w[2] >> 8};
        std::memcpy(out, p, 16);
    }
    for (; i < n; ++i, in += 3, out += 4) {
        const std::uint32_t v = std::uint32_t(in[0]) | (std::uint32_t(in[1]) << 8) | (std::uint32_t(in[2]) << 16);
        std::memcpy(out, &v, 4);
    }
}

// Pixels [x0, x0 + n) of one uncompressed scan; the scan holds at least x0 + n pixels.
template <class Put>
void convertScan(const DibLayout& d, DibColorMap& colors, const std::uint8_t* scan, int x0, int n, Put put)
{
    switch (d.bitCount) {
    case 1:
        for (int i = 0; i < n; ++i) {
            const int x = x0 + i;
            put(i, colors.ofIndex(std::uint8_t((scan[x >> 3] >> (7 - (x & 7))) & 1)));
        }
        break;
    case 4:
        for (int i = 0; i < n; ++i) {
            const int x = x0 + i;
            put(i, colors.ofIndex(std::uint8_t((x & 1) ? scan[x >> 1] & 0x0F : scan[x >> 1] >> 4)));
        }
        break;
    case 8:
        for (int i = 0; i < n; ++i)
            put(i, colors.ofIndex(scan[x0 + i]));
        break;
    case 16:
        for (int i = 0; i < n; ++i) {
            const std::uint8_t* p = scan + std::size_t(x0 + i) * 2;
            put(i, colors.ofRgb(colors.rgbOfRaw(std::uint32_t(p[0] | (p[1] << 8)))));
        }
        break;
    case 24:
        for (int i = 0; i < n; ++i) {
            const std::uint8_t* p = scan + std::size_t(x0 + i) * 3;
            put(i, colors.ofRgb((std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0]));
        }
        break;
    case 32:
        for (int i = 0; i < n; ++i) {
            const std::uint8_t* p = scan + std::size_t(x0 + i) * 4;
            const std::uint32_t raw = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
                | (std::uint32_t(p[3]) << 24);
            put(i, colors.ofRgb(colors.rgbOfRaw(raw)));
        }
        break;
    default: break;
    }
}

template <class Put>
void mapIndexes(DibColorMap& colors, const std::uint8_t* indexes, int n, Put put)
{
    for (int i = 0; i < n; ++i)
        put(i, colors.ofIndex(indexes[i]));
}

bool inBand(const DibBits& dib, int scan) { return scan >= dib.firstScan && scan - dib.firstScan < dib.scanCount; }

} // namespace

DibStatus dibToSurface(const DibBits& dib, DibColorMap& colors, const Rect& area, Surface& out, int ox, int oy)
{
    const DibLayout& d = dib.layout;
    if (area.empty())
        return dibOk();
    if (area.left < 0 || area.top < 0 || area.right > d.width || area.bottom > d.height)
        return refuse("DIB area outside the image");
    if (ox < 0 || oy < 0 || ox > out.width() - area.width() || oy > out.height() - area.height())
        return refuse("DIB area outside the target surface");
    if (dib.firstScan < 0 || dib.scanCount < 0 || dib.firstScan > d.height || dib.scanCount > d.height - dib.firstScan)
        return refuse("DIB scan band outside the image");
    const bool wide = bytesPerPixel(out.format()) == 4;
    const int n = area.width();
    out.drawn(Rect{ox, oy, ox + n, oy + area.height()});
    const std::size_t outOffset = std::size_t(ox) * std::size_t(bytesPerPixel(out.format()));

    if (!d.isRle()) {
        if (dib.bits.size() / d.stride < std::size_t(dib.scanCount))
            return refuse("DIB bits shorter than their scans");
        for (int row = area.top; row < area.bottom; ++row) {
            const int scan = d.scanOfRow(row);
            if (!inBand(dib, scan))
                continue;
            const std::uint8_t* in = dib.bits.data() + std::size_t(scan - dib.firstScan) * d.stride;
            std::uint8_t* o = out.row(oy + row - area.top) + outOffset;
            if (d.bitCount == 24 && out.format() == PixelFormat::Rgb32)
                bgr24ToRgb32(in + std::size_t(area.left) * 3, o, n);
            else if (wide)
                convertScan(d, colors, in, area.left, n, Put32{o});
            else
                convertScan(d, colors, in, area.left, n, Put8{o});
        }
        return dibOk();
    }

    std::vector<std::uint8_t> indexes(std::size_t(d.width));
    {
        RleDecoder check(dib.bits, d.bitCount, d.width, d.height);
        for (int scan = 0; scan < d.height; ++scan)
            DIB_TRY(check.decodeScan(indexes.data()));
    }
    RleDecoder decoder(dib.bits, d.bitCount, d.width, d.height);
    const int lastScan = std::max(d.scanOfRow(area.top), d.scanOfRow(area.bottom - 1));
    for (int scan = 0; scan <= lastScan; ++scan) {
        std::fill(indexes.begin(), indexes.end(), std::uint8_t(0));
        DIB_TRY(decoder.decodeScan(indexes.data()));
        const int row = d.rowOfScan(scan);
        if (row < area.top || row >= area.bottom || !inBand(dib, scan))
            continue;
        std::uint8_t* o = out.row(oy + row - area.top) + outOffset;
        if (wide)
            mapIndexes(colors, indexes.data() + area.left, n, Put32{o});
        else
            mapIndexes(colors, indexes.data() + area.left, n, Put8{o});
    }
    return dibOk();
}

} // namespace plt::gdi
