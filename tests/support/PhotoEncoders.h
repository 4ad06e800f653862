// Reference photos for the tests, written by the image libraries' own encoders: JPEG (any
// colour space, progressive, with an EXIF orientation), PNG (8 or 16 bits, grey, palette,
// alpha, interlaced) and WebP (lossy, lossless, alpha, animated).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};
using PixelFn = std::function<Rgba(int x, int y)>;
using Bytes = std::vector<std::uint8_t>;

enum class JpegColor { Rgb, Grey, Cmyk };
struct JpegOptions {
    int quality = 95;
    JpegColor color = JpegColor::Rgb;
    bool progressive = false;
    int orientation = 0; // 1..8 writes an EXIF block with that tag; 0 none
};
Bytes EncodeJpeg(int width, int height, const PixelFn& pixel, const JpegOptions& options = {});

enum class PngKind { Rgb, Rgba, Grey, GreyAlpha, Palette };
struct PngOptions {
    PngKind kind = PngKind::Rgb;
    int bitDepth = 8; // 8 or 16 (8 for a palette)
    bool interlaced = false;
};
Bytes EncodePng(int width, int height, const PixelFn& pixel, const PngOptions& options = {});

struct WebpOptions {
    bool lossless = true;
    bool alpha = false;
};
Bytes EncodeWebp(int width, int height, const PixelFn& pixel, const WebpOptions& options = {});
// An animation whose frames are the given pixel functions, 100 ms each.
Bytes EncodeWebpAnimation(int width, int height, const std::vector<PixelFn>& frames);

// The EXIF payload of an APP1 segment ("Exif\0\0" + TIFF) holding one orientation tag.
Bytes ExifBlock(int orientation, bool bigEndian);

} // namespace testsupport
