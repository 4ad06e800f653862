#include "tools/help-writer/GifWriter.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <system_error>

namespace help_writer {
namespace {

// The quantizer looks at this many frames, spread over the animation, first and last included.
constexpr std::size_t kPaletteSampleFrames = 24;

using Palette = std::array<GifColorType, 256>;

// Median cut over the sampled frames stacked into one tall picture.
int makePalette(int width, int height, std::span<const AnimationFrame> frames, Palette& palette)
{
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    const std::size_t samples = std::min(frames.size(), kPaletteSampleFrames);
    std::vector<GifByteType> red(pixels * samples);
    std::vector<GifByteType> green(red.size());
    std::vector<GifByteType> blue(red.size());
    for (std::size_t s = 0; s < samples; ++s) {
        const std::size_t f = samples == 1 ? 0 : s * (frames.size() - 1) / (samples - 1);
        const std::uint8_t* rgb = frames[f].rgb.data();
        for (std::size_t i = 0; i < pixels; ++i) {
            red[s * pixels + i] = rgb[3 * i];
            green[s * pixels + i] = rgb[3 * i + 1];
            blue[s * pixels + i] = rgb[3 * i + 2];
        }
    }
    std::vector<GifByteType> indexes(red.size());
    int size = 256;
    if (GifQuantizeBuffer(unsigned(width), unsigned(height * int(samples)), &size, red.data(), green.data(), blue.data(),
            indexes.data(), palette.data())
        != GIF_OK)
        return 0;
    return size;
}

// Nearest palette entry of each colour, looked up on 5 bits a channel and filled as colours
// are met; 0xFFFF marks an entry not yet computed.
class ColorMapper {
public:
    ColorMapper(const Palette& palette, int size) : palette_(palette), size_(size) { table_.fill(0xFFFF); }

    GifByteType index(const std::uint8_t* rgb)
    {
        const int key = (rgb[0] >> 3) << 10 | (rgb[1] >> 3) << 5 | (rgb[2] >> 3);
        std::uint16_t& entry = table_[std::size_t(key)];
        if (entry == 0xFFFF)
            entry = nearest(rgb);
        return GifByteType(entry);
    }

private:
    std::uint16_t nearest(const std::uint8_t* rgb) const
    {
        int best = 0;
        long bestDistance = -1;
        for (int i = 0; i < size_; ++i) {
            const long dr = long(rgb[0]) - palette_[std::size_t(i)].Red;
            const long dg = long(rgb[1]) - palette_[std::size_t(i)].Green;
            const long db = long(rgb[2]) - palette_[std::size_t(i)].Blue;
            const long distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (bestDistance < 0 || distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        return std::uint16_t(best);
    }

    const Palette& palette_;
    int size_;
    std::array<std::uint16_t, 32768> table_;
};

struct Box {
    int left;
    int top;
    int right; // exclusive
    int bottom;
};

// Where `now` differs from `before` (indexes); one pixel when nothing does, since a GIF frame
// cannot be empty.
Box changedBox(const std::vector<GifByteType>& before, const std::vector<GifByteType>& now, int width, int height)
{
    Box box{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            if (before[i] != now[i]) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    return box.right == 0 ? Box{0, 0, 1, 1} : box;
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

std::string gifError(int code)
{
    const char* text = GifErrorString(code);
    return text ? text : "GIF error " + std::to_string(code);
}

bool writeFrames(GifFileType* gif, int width, int height, std::span<const AnimationFrame> frames, const Palette& palette,
    int paletteSize)
{
    ColorMapper mapper(palette, paletteSize);
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    std::vector<GifByteType> previous(pixels);
    std::vector<GifByteType> current(pixels);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        for (std::size_t i = 0; i < pixels; ++i)
            current[i] = mapper.index(&frames[f].rgb[3 * i]);
        const Box box = f == 0 ? Box{0, 0, width, height} : changedBox(previous, current, width, height);

        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.DelayTime = std::max(1, frames[f].centiseconds);
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_OK
            || EGifPutImageDesc(gif, box.left, box.top, box.right - box.left, box.bottom - box.top, false, nullptr)
                != GIF_OK)
            return false;
        for (int y = box.top; y < box.bottom; ++y)
            if (EGifPutLine(gif, &current[std::size_t(y) * std::size_t(width) + std::size_t(box.left)], box.right - box.left)
                != GIF_OK)
                return false;
        previous.swap(current);
    }
    return true;
}

} // namespace

bool WriteGif(const std::filesystem::path& file, int width, int height, std::span<const AnimationFrame> frames,
    std::string& error)
{
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 3;
    if (frames.empty() || width < 1 || height < 1) {
        error = "an animation needs frames";
        return false;
    }
    for (const AnimationFrame& frame : frames)
        if (frame.rgb.size() != bytes) {
            error = "a frame is not " + std::to_string(width) + "x" + std::to_string(height);
            return false;
        }
    Palette palette{};
    const int paletteSize = makePalette(width, height, frames, palette);
    if (paletteSize < 1) {
        error = "cannot make a palette";
        return false;
    }
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(GifMakeMapObject(256, palette.data()),
        GifFreeMapObject);

    const std::filesystem::path temporary = file.string() + ".part";
    int code = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpenFileName(temporary.c_str(), false, &code));
    bool written = gif && map;
    if (written) {
        EGifSetGifVersion(gif.get(), true);
        static const GifByteType kLoopApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        static const GifByteType kLoopForever[] = {1, 0, 0};
        written = EGifPutScreenDesc(gif.get(), width, height, 8, 0, map.get()) == GIF_OK
            && EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE) == GIF_OK
            && EGifPutExtensionBlock(gif.get(), sizeof kLoopApplication, kLoopApplication) == GIF_OK
            && EGifPutExtensionBlock(gif.get(), sizeof kLoopForever, kLoopForever) == GIF_OK
            && EGifPutExtensionTrailer(gif.get()) == GIF_OK
            && writeFrames(gif.get(), width, height, frames, palette, paletteSize);
        code = gif->Error;
        int closeError = 0;
        if (EGifCloseFile(gif.release(), &closeError) != GIF_OK && written) {
            written = false;
            code = closeError;
        }
    }
    std::error_code ec;
    if (written)
        std::filesystem::rename(temporary, file, ec);
    if (!written || ec) {
        std::filesystem::remove(temporary, ec);
        error = "cannot write " + file.string() + ": " + (written ? ec.message() : gifError(code));
        return false;
    }
    return true;
}

} // namespace help_writer
