#include "images/WebpReader.h"

#include "images/LoadError.h"

#include <fstream>
#include <iterator>
#include <vector>
#include <webp/decode.h>
#include <webp/demux.h>

namespace images {

namespace {

constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t(1) << 28;

bool ReadWhole(const char* path, std::vector<std::uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    if (size < 0 || std::uintmax_t(size) > kMaxFileBytes)
        return false;
    bytes.resize(std::size_t(size));
    in.seekg(0);
    return bool(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

// Rows of 4-byte pixels put over the background into the target.
void PutComposed(const std::uint8_t* bgra, int width, int height, int stride, PhotoTarget& target)
{
    std::vector<std::uint8_t> opaque(std::size_t(width) * std::size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        ComposeOver(bgra + std::ptrdiff_t(y) * stride, width, target.background(), opaque.data() + std::size_t(y) * std::size_t(width) * 3);
    ResizeInto(PixelView{opaque.data(), width, height, std::ptrdiff_t(width) * 3}, target.picture());
}

// The first frame of an animation, composed on its canvas by the demuxer.
int ReadFirstFrame(const std::vector<std::uint8_t>& bytes, PhotoTarget& target)
{
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        return IMGERR_READERROR;
    options.color_mode = MODE_BGRA;
    options.use_threads = 0;
    const WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder)
        return IMGERR_READERROR;
    WebPAnimInfo info;
    int result = IMGERR_READERROR;
    std::uint8_t* frame = nullptr;
    int timestamp = 0;
    if (WebPAnimDecoderGetInfo(decoder, &info)) {
        result = target.begin(int(info.canvas_width), int(info.canvas_height));
        if (result == 0 && WebPAnimDecoderGetNext(decoder, &frame, &timestamp))
            PutComposed(frame, int(info.canvas_width), int(info.canvas_height), int(info.canvas_width) * 4, target);
        else if (result == 0)
            result = IMGERR_READERROR;
    }
    WebPAnimDecoderDelete(decoder);
    return result;
}

} // namespace

int ReadWebp(const char* path, PhotoTarget& target)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadWhole(path, bytes))
        return IMGERR_READERROR;
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config) || WebPGetFeatures(bytes.data(), bytes.size(), &config.input) != VP8_STATUS_OK)
        return IMGERR_BADBITMAP;
    if (config.input.has_animation)
        return ReadFirstFrame(bytes, target);
    if (const int error = target.begin(config.input.width, config.input.height))
        return error;
    const PixelView& shown = target.picture();
    if (shown.width < config.input.width) {
        config.options.use_scaling = 1;
        config.options.scaled_width = shown.width;
        config.options.scaled_height = shown.height;
    }
    const bool alpha = config.input.has_alpha != 0;
    config.output.colorspace = alpha ? MODE_BGRA : MODE_BGR;
    if (WebPDecode(bytes.data(), bytes.size(), &config) != VP8_STATUS_OK) {
        WebPFreeDecBuffer(&config.output);
        return IMGERR_READERROR;
    }
    const WebPRGBABuffer& rgba = config.output.u.RGBA;
    if (alpha)
        PutComposed(rgba.rgba, config.output.width, config.output.height, rgba.stride, target);
    else
        ResizeInto(PixelView{rgba.rgba, config.output.width, config.output.height, rgba.stride}, shown);
    WebPFreeDecBuffer(&config.output);
    return 0;
}

} // namespace images
