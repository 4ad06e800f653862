#include "images/PngReader.h"

#include "images/LoadError.h"

#include <csetjmp>
#include <cstdio>
#include <png.h>
#include <vector>

namespace images {

namespace {

// Everything with a destructor lives here, outside the function that calls setjmp, so the
// library's error exit skips no destructor.
struct PngJob {
    explicit PngJob(PhotoTarget& t) : target(t) {}
    PhotoTarget& target;
    png_structp png = nullptr;
    png_infop info = nullptr;
    bool headerRead = false;
    std::vector<std::uint8_t> pixels; // 4 bytes a pixel: blue, green, red, alpha
    std::vector<png_bytep> rows;
    std::vector<std::uint8_t> opaque; // the pixels over the background
};

void stayQuiet(png_structp, png_const_charp) {}

// The decoding proper; only plain locals, since an error jumps back to its start.
int Decode(PngJob& job)
{
    png_structp png = job.png;
    png_infop info = job.info;
    if (setjmp(png_jmpbuf(png)))
        return job.headerRead ? IMGERR_READERROR : IMGERR_BADBITMAP;
    png_read_info(png, info);
    job.headerRead = true;
    const int width = int(png_get_image_width(png, info));
    const int height = int(png_get_image_height(png, info));
    if (width <= 0 || height <= 0)
        return IMGERR_BADBITMAP;
    if (const int error = job.target.begin(width, height))
        return error;

    // Every kind of PNG becomes 8-bit blue, green, red, alpha; the samples are taken as they
    // are stored (16-bit ones by their high byte), with no gamma conversion.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const std::size_t stride = std::size_t(width) * 4;
    job.pixels.resize(stride * std::size_t(height));
    job.rows.resize(std::size_t(height));
    for (int y = 0; y < height; ++y)
        job.rows[std::size_t(y)] = job.pixels.data() + stride * std::size_t(y);
    png_read_image(png, job.rows.data());

    const std::size_t opaqueStride = std::size_t(width) * 3;
    job.opaque.resize(opaqueStride * std::size_t(height));
    for (int y = 0; y < height; ++y)
        ComposeOver(job.rows[std::size_t(y)], width, job.target.background(), job.opaque.data() + opaqueStride * std::size_t(y));
    ResizeInto(PixelView{job.opaque.data(), width, height, std::ptrdiff_t(opaqueStride)}, job.target.picture());
    return 0;
}

} // namespace

int ReadPng(const char* path, PhotoTarget& target)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return IMGERR_NOTFOUND;
    PngJob job(target);
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, stayQuiet);
    job.info = job.png ? png_create_info_struct(job.png) : nullptr;
    int result = IMGERR_NOMEMORY;
    if (job.info) {
        // The header's own sanity limit is far above ours; the target refuses big pictures.
        png_set_user_limits(job.png, 0x7FFFFFFF, 0x7FFFFFFF);
        png_init_io(job.png, file);
        result = Decode(job);
    }
    png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, nullptr);
    std::fclose(file);
    return result;
}

} // namespace images
