#include "render/PngEncoder.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace render {

namespace {

struct Output {
    std::vector<std::uint8_t>* buffer;
    bool outOfMemory = false;
};

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Output*>(png_get_io_ptr(png));
    try {
        out->buffer->insert(out->buffer->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        out->outOfMemory = true;
    }
    // png_error does not return: it jumps back to encodeInto's setjmp, outside this handler.
    if (out->outOfMemory)
        png_error(png, "out of memory");
}

void noFlush(png_structp) {}

// The libpng part, free of C++ objects with destructors, since libpng reports errors by
// longjmp.
bool encodeInto(const FrameImage& image, Output& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGB,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Frames come by the hundred: fast compression matters more than the last few bytes.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    // The rows are blue, green, red, 0: libpng swaps to RGB and drops the fourth byte.
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.row(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

bool PngEncoder::encode(const FrameImage& image)
{
    buffer_.clear();
    Output out{&buffer_};
    return encodeInto(image, out);
}

bool PngEncoder::writeFile(const FrameImage& image, const std::filesystem::path& path)
{
    if (!encode(image))
        return false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return false;
    const bool written = std::fwrite(buffer_.data(), 1, buffer_.size(), file.get()) == buffer_.size();
    return std::fclose(file.release()) == 0 && written;
}

} // namespace render
