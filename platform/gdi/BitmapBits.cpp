#include "platform/gdi/BitmapBits.h"

#include <algorithm>
#include <cstring>

namespace plt::gdi {

std::size_t packedRowBytes(const Surface& s)
{
    return ((std::size_t(s.width()) * std::size_t(bitsPerPixel(s.format())) + 15) / 16) * 2;
}

std::size_t readPackedBits(const Surface& s, std::uint8_t* out, std::size_t bytes)
{
    const std::size_t rowBytes = packedRowBytes(s);
    std::size_t done = 0;
    for (int y = 0; y < s.height() && done < bytes; ++y) {
        const std::size_t n = std::min(rowBytes, bytes - done);
        std::uint8_t* o = out + done;
        const std::uint8_t* r = s.row(y);
        switch (s.format()) {
        case PixelFormat::Mono1:
            std::memset(o, 0, n);
            for (int x = 0; x < s.width() && std::size_t(x / 8) < n; ++x)
                if (r[x])
                    o[x / 8] |= std::uint8_t(0x80 >> (x & 7));
            break;
        case PixelFormat::Index8:
        case PixelFormat::Rgb32:
            // Rows of these formats are stored as packed; only the padding differs.
            std::memset(o, 0, n);
            std::memcpy(o, r, std::min(n, std::size_t(s.width()) * std::size_t(bytesPerPixel(s.format()))));
            break;
        }
        done += n;
    }
    return done;
}

std::size_t writePackedBits(Surface& s, const std::uint8_t* in, std::size_t bytes)
{
    const std::size_t rowBytes = packedRowBytes(s);
    std::size_t done = 0;
    for (int y = 0; y < s.height() && done < bytes; ++y) {
        const std::size_t n = std::min(rowBytes, bytes - done);
        const std::uint8_t* i = in + done;
        switch (s.format()) {
        case PixelFormat::Mono1:
            for (int x = 0; x < s.width() && std::size_t(x / 8) < n; ++x)
                s.setPixel(x, y, (i[x / 8] >> (7 - (x & 7))) & 1);
            break;
        case PixelFormat::Index8:
            std::memcpy(s.row(y), i, std::min(n, std::size_t(s.width())));
            break;
        case PixelFormat::Rgb32:
            for (int x = 0; x < s.width() && std::size_t(x) * 4 + 4 <= n; ++x) {
                std::uint32_t v;
                std::memcpy(&v, i + std::size_t(x) * 4, 4);
                s.setPixel(x, y, v); // setPixel clears the unused top byte
            }
            break;
        }
        done += n;
    }
    return done;
}

} // namespace plt::gdi
