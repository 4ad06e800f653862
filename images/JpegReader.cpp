#include "images/JpegReader.h"

#include "images/AreaResampler.h"
#include "images/ExifOrientation.h"
#include "images/LoadError.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <optional>
#include <vector>

namespace images {

namespace {

struct JpegErrors {
    jpeg_error_mgr base{};
    std::jmp_buf jump{};
};

[[noreturn]] void leaveDecoder(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}

void stayQuiet(j_common_ptr) {}

// Everything with a destructor lives here, outside the function that calls setjmp, so the
// decoder's error exit skips no destructor.
struct JpegJob {
    explicit JpegJob(PhotoTarget& t) : target(t) {}
    PhotoTarget& target;
    jpeg_decompress_struct cinfo{};
    JpegErrors errors;
    bool headerRead = false;
    std::vector<std::uint8_t> row;
    std::vector<std::uint8_t> stored; // the scaled picture before its orientation, when turned
    std::optional<AreaResampler> resampler;
};

int OrientationOf(const jpeg_decompress_struct& cinfo)
{
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1)
            if (const int o = ExifOrientation(m->data, m->data_length); o != 1)
                return o;
    return 1;
}

// CMYK to blue, green, red in place (the row holds 4 bytes a pixel, 3 are written). Files
// with an Adobe marker store the inks inverted, as nearly all CMYK JPEGs do.
void CmykToBgr(std::uint8_t* row, unsigned width, bool inverted)
{
    for (unsigned x = 0; x < width; ++x) {
        const std::uint8_t* p = row + 4 * x;
        unsigned c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        std::uint8_t* out = row + 3 * x;
        const std::uint8_t r = std::uint8_t((c * k + 127) / 255), g = std::uint8_t((m * k + 127) / 255),
                           b = std::uint8_t((y * k + 127) / 255);
        out[0] = b;
        out[1] = g;
        out[2] = r;
    }
}

// The decoding proper; only plain locals, since an error jumps back to its start.
int Decode(JpegJob& job)
{
    jpeg_decompress_struct& cinfo = job.cinfo;
    if (setjmp(job.errors.jump))
        return job.headerRead ? IMGERR_READERROR : IMGERR_BADBITMAP;
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    job.headerRead = true;

    const int orientation = OrientationOf(cinfo);
    const bool swap = SwapsSides(orientation);
    const int width = int(cinfo.image_width), height = int(cinfo.image_height);
    if (const int error = job.target.begin(swap ? height : width, swap ? width : height))
        return error;
    const PixelView& shown = job.target.picture();
    const int storedWidth = swap ? shown.height : shown.width;
    const int storedHeight = swap ? shown.width : shown.height;

    cinfo.scale_num = 1;
    cinfo.scale_denom = unsigned(JpegScaleFor(width, height, storedWidth, storedHeight));
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);

    PixelView into = shown;
    if (orientation != 1) {
        job.stored.resize(std::size_t(storedWidth) * std::size_t(storedHeight) * 3);
        into = PixelView{job.stored.data(), storedWidth, storedHeight, std::ptrdiff_t(storedWidth) * 3};
    }
    job.resampler.emplace(int(cinfo.output_width), int(cinfo.output_height), into.width, into.height, into.top, into.stride);
    job.row.resize(std::size_t(cinfo.output_width) * std::size_t(cinfo.output_components));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rowPointer = job.row.data();
        if (jpeg_read_scanlines(&cinfo, &rowPointer, 1) != 1)
            return IMGERR_READERROR;
        if (cmyk)
            CmykToBgr(job.row.data(), cinfo.output_width, cinfo.saw_Adobe_marker);
        job.resampler->pushRow(job.row.data());
    }
    if (orientation != 1)
        OrientPixels(job.stored.data(), storedWidth, storedHeight, storedWidth * 3, orientation, shown.top, shown.stride);
    return 0;
}

} // namespace

int JpegScaleFor(int width, int height, int cx, int cy)
{
    for (int denom = 8; denom > 1; denom /= 2)
        if ((width + denom - 1) / denom >= cx && (height + denom - 1) / denom >= cy)
            return denom;
    return 1;
}

int ReadJpeg(const char* path, PhotoTarget& target)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return IMGERR_NOTFOUND;
    JpegJob job(target);
    job.cinfo.err = jpeg_std_error(&job.errors.base);
    job.errors.base.error_exit = leaveDecoder;
    job.errors.base.output_message = stayQuiet;
    jpeg_create_decompress(&job.cinfo);
    jpeg_stdio_src(&job.cinfo, file);
    const int result = Decode(job);
    jpeg_destroy_decompress(&job.cinfo);
    std::fclose(file);
    return result;
}

} // namespace images
