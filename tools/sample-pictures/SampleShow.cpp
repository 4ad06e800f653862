#include "tools/sample-pictures/SampleShow.h"

#include "platform/kernel/AtomicFile.h"
#include "platform/kernel/Kernel.h"
#include "tools/sample-pictures/DibFileWriter.h"
#include "tools/sample-pictures/SampleMetafiles.h"
#include "tools/sample-pictures/ShowProfile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace samples {

namespace {

constexpr DibFormat kTrueColor{24};
constexpr DibFormat kOwnPalette{8};

constexpr std::array<SamplePicture, 12> kPictures{{
    // The slides.
    {"TITLE.BMP", 640, 480, kTrueColor, PaintTitleCard},
    {"SUNSET.BMP", 800, 600, kTrueColor, PaintSunset},
    {"WINDOW.BMP", 640, 480, kTrueColor, PaintArchedWindow},
    {"LAGOON.BMP", 640, 480, kOwnPalette, PaintLagoon},
    {"HILLS.BMP", 512, 384, {8, BI_RLE8}, PaintHills},
    {"MOSAIC.BMP", 320, 240, {4}, PaintMosaic},
    {"ORBITS.BMP", 720, 540, {32, BI_RGB, true}, PaintOrbits},
    {"LIGHTHSE.BMP", 400, 300, {1}, PaintLighthouse},
    // The intro's pictures.
    {"PELTR.DIB", 640, 480, kOwnPalette, PaintSplash},
    {"PELTRL.DIB", 390, 206, kOwnPalette, PaintLogoSheet},
    {"PELTRL3.DIB", 640, 480, kOwnPalette, PaintBannerSheet},
    {"PELTRL2.DIB", 640, 480, kOwnPalette, PaintWelcome},
}};

struct SampleMetafile {
    const char* name;
    std::vector<std::uint8_t> (*make)();
};

constexpr std::array<SampleMetafile, 3> kMetafiles{{
    {"CHART.WMF", ChartMetafile},
    {"EMBLEM.WMF", EmblemMetafile},
    {"SHAPES.CLP", ShapesClipboard},
}};

// The slide list, in showing order. The program's window shows about 630 x 460 pixels: the
// pictures shown at their own size are placed in its middle, and the sunset, stretched the
// same way as the window after it, shows through the window's opening.
std::vector<SlideSettings> sampleSlides()
{
    using enum SlideFile;
    using enum SlidePalette;
    using enum SlideSize;
    return {
        {.name = "TITLE.BMP", .effect = 6, .grain = 8, .delay = 10, .size = OwnCut, .file = BitmapInMemory},
        {.name = "SUNSET.BMP", .effect = 1, .grain = 6, .delay = 8, .size = Stretched, .file = BitmapFromFile},
        {.name = "WINDOW.BMP", .effect = 8, .grain = 8, .delay = 12, .transparent = true,
            .transparentColor = kWindowOpening, .size = Stretched, .file = BitmapFromFile, .timeInterval = 2500},
        {.name = "LAGOON.BMP", .effect = 61, .grain = 12, .delay = 6, .palette = FilesOwn, .size = OwnCut,
            .file = BitmapInMemory},
        {.name = "HILLS.BMP", .effect = 3, .grain = 8, .delay = 10, .palette = FilesOwn, .x = 59, .y = 38,
            .file = BitmapFromFile},
        // A metafile slide gives what its picture leaves unpainted the colour TCOLOR.
        {.name = "EMBLEM.WMF", .effect = 64, .grain = 12, .delay = 8, .transparentColor = RGB(12, 16, 40),
            .size = Stretched, .file = Metafile},
        // The mosaic swings round the middle of the window and grows as it comes back.
        {.name = "MOSAIC.BMP", .effect = 11, .grain = 8, .delay = 20, .x = 155, .y = 110, .file = BitmapInMemory,
            .timeInterval = 2500,
            .path = MotionPath{{315, 230}, {470, 130}, {160, 330}, {315, 230}, {320, 240}, {480, 360}}},
        {.name = "ORBITS.BMP", .effect = 63, .grain = 16, .delay = 5, .palette = Universal, .size = Stretched,
            .file = BitmapFromFile},
        {.name = "LIGHTHSE.BMP", .effect = 7, .grain = 6, .delay = 15, .x = 115, .y = 80, .file = BitmapInMemory},
        {.name = "CHART.WMF", .effect = 59, .grain = 10, .delay = 8, .transparentColor = kChartPaper,
            .size = Stretched, .file = Metafile},
        {.name = "SHAPES.CLP", .effect = 4, .grain = 8, .delay = 10, .size = Stretched, .file = Metafile,
            .timeInterval = 2500},
    };
}

std::string pathIn(const std::string& directory, std::string_view name)
{
    return (std::filesystem::path(directory) / name).string();
}

bool writePicture(const std::string& path, const SamplePicture& picture)
{
    Canvas canvas(picture.width, picture.height);
    if (!canvas.valid())
        return false;
    ColorSet colors;
    picture.paint(canvas, colors);

    // An 8-bit picture's table is its own colours; other depths have fixed tables or none.
    HPALETTE palette = 0;
    if (picture.format.bitCount == 8) {
        palette = colors.createPalette();
        if (!palette)
            return false;
    }
    const HGLOBAL dib = canvas.pack(picture.format.bitCount, picture.format.compression, palette);
    if (palette)
        DeleteObject(palette);
    if (!dib)
        return false;
    const bool written = (!picture.format.topDown || MakeTopDown(dib)) && WriteDibFile(path, dib);
    GlobalFree(dib);
    return written;
}

// The settings file is made under another name and renamed when complete, so an old one is
// replaced whole (no sections of a longer old list survive) or not at all.
bool writeProfile(const std::string& directory)
{
    const std::string path = pathIn(directory, kShowProfileName);
    const std::string draft = path + ".new";
    std::error_code error;
    std::filesystem::remove(draft, error);
    const std::vector<SlideSettings> slides = sampleSlides();
    if (!WriteShowProfile(draft, slides)) {
        std::filesystem::remove(draft, error);
        return false;
    }
    std::filesystem::rename(draft, path, error);
    return !error;
}

} // namespace

std::span<const SamplePicture> SamplePictures()
{
    return kPictures;
}

std::vector<std::string> WriteSampleShow(const std::string& directory)
{
    std::vector<std::string> failed;
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    const bool trueColor = screen && GetDeviceCaps(screen, BITSPIXEL) == 32;
    if (screen)
        DeleteDC(screen);

    for (const SamplePicture& picture : kPictures)
        if (!trueColor || !writePicture(pathIn(directory, picture.name), picture))
            failed.emplace_back(picture.name);
    for (const SampleMetafile& metafile : kMetafiles) {
        const std::vector<std::uint8_t> bytes = trueColor ? metafile.make() : std::vector<std::uint8_t>{};
        const std::string_view contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (bytes.empty() || !plt::kernel::writeFileAtomically(pathIn(directory, metafile.name), contents))
            failed.emplace_back(metafile.name);
    }
    if (!failed.empty() || !writeProfile(directory))
        failed.emplace_back(kShowProfileName);
    return failed;
}

} // namespace samples
