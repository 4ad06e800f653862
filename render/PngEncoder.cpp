#include "render/PngEncoder.h"

#include <libdeflate.h>

#include <cstdio>
#include <memory>
#include <new>

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#endif

namespace render {

namespace {

constexpr int kCompressionLevel = 1;
constexpr std::uint8_t kFilterUp = 2;
// An IDAT chunk's length is a 31-bit number; a stream longer than this goes into several.
constexpr std::size_t kMaxChunk = std::size_t(1) << 30;

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    const std::uint8_t bytes[4] = {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
    out.insert(out.end(), bytes, bytes + 4);
}

// Length, type, data and the CRC of type and data.
void putChunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data)
{
    putU32(out, std::uint32_t(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putU32(out, libdeflate_crc32(0, out.data() + typeAt, out.size() - typeAt));
}

#if defined(__x86_64__) || defined(__i386__)
// Sixteen pixels a round: the differences are taken on whole pixels, a byte shuffle turns
// each four pixels' blue, green, red into twelve bytes of red, green, blue, and the four
// groups are packed into three stores. `above` is null for the first row. Returns how many
// pixels it filtered (a multiple of 16).
__attribute__((target("ssse3"))) int filterUpSsse3(
    const std::uint8_t* p, const std::uint8_t* above, std::uint8_t* out, int width)
{
    const __m128i toRgb = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    const auto load = [](const std::uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    const auto store = [](std::uint8_t* at, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v); };
    int x = 0;
    for (; x + 16 <= width; x += 16, p += 64, out += 48) {
        __m128i rgb[4];
        for (int k = 0; k < 4; ++k) {
            __m128i here = load(p + 16 * k);
            if (above)
                here = _mm_sub_epi8(here, load(above + 16 * k));
            rgb[k] = _mm_shuffle_epi8(here, toRgb); // bytes 0-11; 12-15 are zero
        }
        if (above)
            above += 64;
        store(out, _mm_or_si128(rgb[0], _mm_slli_si128(rgb[1], 12)));
        store(out + 16, _mm_or_si128(_mm_srli_si128(rgb[1], 4), _mm_slli_si128(rgb[2], 8)));
        store(out + 32, _mm_or_si128(_mm_srli_si128(rgb[2], 8), _mm_slli_si128(rgb[3], 4)));
    }
    return x;
}
#endif

// Row y as the filter byte and the differences of its red, green and blue bytes from those
// of the row above (row 0 has none above: its bytes as they are).
void filterRow(const FrameImage& image, int y, std::uint8_t* out)
{
    *out++ = kFilterUp;
    const std::uint8_t* p = image.row(y);
    const std::uint8_t* above = y > 0 ? image.row(y - 1) : nullptr;
    int x = 0;
#if defined(__x86_64__) || defined(__i386__)
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    if (shuffles) {
        x = filterUpSsse3(p, above, out, image.width);
        p += std::size_t(x) * 4;
        out += std::size_t(x) * 3;
        if (above)
            above += std::size_t(x) * 4;
    }
#endif
    if (!above) {
        for (; x < image.width; ++x, p += 4, out += 3) {
            out[0] = p[2];
            out[1] = p[1];
            out[2] = p[0];
        }
        return;
    }
    for (; x < image.width; ++x, p += 4, above += 4, out += 3) {
        out[0] = std::uint8_t(p[2] - above[2]);
        out[1] = std::uint8_t(p[1] - above[1]);
        out[2] = std::uint8_t(p[0] - above[0]);
    }
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

PngEncoder::~PngEncoder()
{
    if (compressor_)
        libdeflate_free_compressor(compressor_);
}

bool PngEncoder::encode(const FrameImage& image)
{
    if (!compressor_)
        compressor_ = libdeflate_alloc_compressor(kCompressionLevel);
    if (!compressor_)
        return false;
    const std::size_t rowBytes = std::size_t(image.width) * 3 + 1;
    try {
        rows_.resize(rowBytes * std::size_t(image.height));
        for (int y = 0; y < image.height; ++y)
            filterRow(image, y, rows_.data() + rowBytes * std::size_t(y));
        compressed_.resize(libdeflate_zlib_compress_bound(compressor_, rows_.size()));
        const std::size_t packed =
            libdeflate_zlib_compress(compressor_, rows_.data(), rows_.size(), compressed_.data(), compressed_.size());
        if (packed == 0)
            return false;

        file_.clear();
        file_.reserve(packed + 128);
        static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        file_.insert(file_.end(), kSignature, kSignature + 8);
        std::vector<std::uint8_t> header;
        header.reserve(13);
        putU32(header, std::uint32_t(image.width));
        putU32(header, std::uint32_t(image.height));
        // 8 bits a sample, RGB, deflate, adaptive filtering, no interlacing.
        header.insert(header.end(), {8, 2, 0, 0, 0});
        putChunk(file_, "IHDR", header);
        for (std::size_t at = 0; at < packed; at += kMaxChunk)
            putChunk(file_, "IDAT", std::span<const std::uint8_t>(compressed_).subspan(at, std::min(kMaxChunk, packed - at)));
        putChunk(file_, "IEND", {});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool PngEncoder::writeFile(const FrameImage& image, const std::filesystem::path& path)
{
    if (!encode(image))
        return false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return false;
    const bool written = std::fwrite(file_.data(), 1, file_.size(), file.get()) == file_.size();
    return std::fclose(file.release()) == 0 && written;
}

} // namespace render
