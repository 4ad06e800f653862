#include "tests/support/PhotoEncoders.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <png.h>
#include <stdexcept>
#include <webp/encode.h>
#include <webp/mux.h>

namespace testsupport {

namespace {

void put16(Bytes& b, unsigned v, bool big)
{
    if (big) {
        b.push_back(std::uint8_t(v >> 8));
        b.push_back(std::uint8_t(v));
    } else {
        b.push_back(std::uint8_t(v));
        b.push_back(std::uint8_t(v >> 8));
    }
}
void put32(Bytes& b, unsigned v, bool big)
{
    put16(b, big ? v >> 16 : v & 0xFFFF, big);
    put16(b, big ? v & 0xFFFF : v >> 16, big);
}

Bytes rgbaRows(int width, int height, const PixelFn& pixel)
{
    Bytes rows;
    rows.reserve(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba p = pixel(x, y);
            rows.insert(rows.end(), {p.r, p.g, p.b, p.a});
        }
    return rows;
}

} // namespace

Bytes ExifBlock(int orientation, bool bigEndian)
{
    Bytes b = {'E', 'x', 'i', 'f', 0, 0};
    b.push_back(bigEndian ? 'M' : 'I');
    b.push_back(bigEndian ? 'M' : 'I');
    put16(b, 42, bigEndian);
    put32(b, 8, bigEndian);  // first directory right behind the header
    put16(b, 2, bigEndian);  // two entries: a resolution unit, then the orientation
    put16(b, 0x0128, bigEndian);
    put16(b, 3, bigEndian);
    put32(b, 1, bigEndian);
    put16(b, 2, bigEndian);
    put16(b, 0, bigEndian);
    put16(b, 0x0112, bigEndian);
    put16(b, 3, bigEndian);
    put32(b, 1, bigEndian);
    put16(b, unsigned(orientation), bigEndian);
    put16(b, 0, bigEndian);
    put32(b, 0, bigEndian); // no next directory
    return b;
}

Bytes EncodeJpeg(int width, int height, const PixelFn& pixel, const JpegOptions& options)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    const int components = options.color == JpegColor::Grey ? 1 : options.color == JpegColor::Cmyk ? 4 : 3;
    cinfo.input_components = components;
    cinfo.in_color_space = options.color == JpegColor::Grey ? JCS_GRAYSCALE : options.color == JpegColor::Cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    if (options.progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    if (options.orientation) {
        const Bytes exif = ExifBlock(options.orientation, options.orientation % 2 == 0);
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif.data(), unsigned(exif.size()));
    }
    Bytes row(std::size_t(width) * std::size_t(components));
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < width; ++x) {
            const Rgba p = pixel(x, y);
            std::uint8_t* at = row.data() + std::size_t(x) * std::size_t(components);
            if (components == 1) {
                at[0] = p.r;
            } else if (components == 3) {
                at[0] = p.r;
                at[1] = p.g;
                at[2] = p.b;
            } else {
                // Inks stored inverted, as the Adobe marker the library writes announces:
                // full red is cyan 0, magenta and yellow 255, black 0.
                const std::uint8_t k = std::max({p.r, p.g, p.b});
                auto ink = [&](std::uint8_t v) { return k ? std::uint8_t(255 - (255 * (k - v) + k / 2) / k) : std::uint8_t(255); };
                at[0] = ink(p.r);
                at[1] = ink(p.g);
                at[2] = ink(p.b);
                at[3] = k;
            }
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes bytes(out, out + outSize);
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return bytes;
}

Bytes EncodePng(int width, int height, const PixelFn& pixel, const PngOptions& options)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Bytes bytes;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png encoder failed");
    }
    png_set_write_fn(png, &bytes, [](png_structp p, png_bytep data, png_size_t n) {
        auto* out = static_cast<Bytes*>(png_get_io_ptr(p));
        out->insert(out->end(), data, data + n);
    }, nullptr);
    int type = PNG_COLOR_TYPE_RGB, channels = 3;
    switch (options.kind) {
    case PngKind::Rgb: break;
    case PngKind::Rgba: type = PNG_COLOR_TYPE_RGB_ALPHA; channels = 4; break;
    case PngKind::Grey: type = PNG_COLOR_TYPE_GRAY; channels = 1; break;
    case PngKind::GreyAlpha: type = PNG_COLOR_TYPE_GRAY_ALPHA; channels = 2; break;
    case PngKind::Palette: type = PNG_COLOR_TYPE_PALETTE; channels = 1; break;
    }
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), options.bitDepth, type,
        options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A palette picture: one entry per distinct colour, in the order they are met.
    std::vector<png_color> palette;
    std::vector<std::uint8_t> indexes;
    if (options.kind == PngKind::Palette) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Rgba p = pixel(x, y);
                std::size_t i = 0;
                while (i < palette.size() && !(palette[i].red == p.r && palette[i].green == p.g && palette[i].blue == p.b))
                    ++i;
                if (i == palette.size())
                    palette.push_back(png_color{p.r, p.g, p.b});
                indexes.push_back(std::uint8_t(i));
            }
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    }
    png_write_info(png, info);
    if (options.bitDepth == 16)
        png_set_swap(png); // rows below are little-endian
    const int sampleBytes = options.bitDepth / 8;
    std::vector<Bytes> rows(std::size_t(height), Bytes(std::size_t(width) * std::size_t(channels * sampleBytes)));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba p = pixel(x, y);
            std::uint8_t samples[4] = {p.r, p.g, p.b, p.a};
            if (options.kind == PngKind::Grey || options.kind == PngKind::GreyAlpha) {
                samples[1] = p.a;
            } else if (options.kind == PngKind::Palette) {
                samples[0] = indexes[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            }
            std::uint8_t* at = rows[std::size_t(y)].data() + std::size_t(x) * std::size_t(channels * sampleBytes);
            for (int c = 0; c < channels; ++c) {
                // 16 bits: the 8-bit value in both bytes plus a low bit pattern the reader must drop.
                if (sampleBytes == 2) {
                    at[2 * c] = std::uint8_t(samples[c] ^ 0x55);
                    at[2 * c + 1] = samples[c];
                } else {
                    at[c] = samples[c];
                }
            }
        }
    std::vector<png_bytep> pointers;
    for (Bytes& r : rows)
        pointers.push_back(r.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

Bytes EncodeWebp(int width, int height, const PixelFn& pixel, const WebpOptions& options)
{
    const Bytes rgba = rgbaRows(width, height, pixel);
    std::uint8_t* out = nullptr;
    std::size_t size = 0;
    if (options.alpha)
        size = options.lossless ? WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &out)
                                : WebPEncodeRGBA(rgba.data(), width, height, width * 4, 95, &out);
    else {
        Bytes rgb;
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
        size = options.lossless ? WebPEncodeLosslessRGB(rgb.data(), width, height, width * 3, &out)
                                : WebPEncodeRGB(rgb.data(), width, height, width * 3, 95, &out);
    }
    if (!size)
        throw std::runtime_error("webp encoder failed");
    Bytes bytes(out, out + size);
    WebPFree(out);
    return bytes;
}

Bytes EncodeWebpAnimation(int width, int height, const std::vector<PixelFn>& frames)
{
    WebPAnimEncoderOptions options;
    WebPAnimEncoderOptionsInit(&options);
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(width, height, &options);
    WebPConfig config;
    WebPConfigInit(&config);
    config.lossless = 1;
    int timestamp = 0;
    for (const PixelFn& frame : frames) {
        const Bytes rgba = rgbaRows(width, height, frame);
        WebPPicture picture;
        WebPPictureInit(&picture);
        picture.use_argb = 1;
        picture.width = width;
        picture.height = height;
        WebPPictureImportRGBA(&picture, rgba.data(), width * 4);
        WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
        WebPPictureFree(&picture);
        timestamp += 100;
    }
    WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
    WebPData data;
    WebPDataInit(&data);
    WebPAnimEncoderAssemble(encoder, &data);
    Bytes bytes(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    WebPAnimEncoderDelete(encoder);
    return bytes;
}

} // namespace testsupport
