// Photo files (JPEG, PNG, WebP) read into DIB blocks: each format against reference pictures
// made by the libraries' own encoders, EXIF orientations, decoding at a smaller scale, fitting
// into a box, transparency, and bad files.
#include "ImagesTestSupport.h"

#include "images/AreaResampler.h"
#include "images/DibFile.h"
#include "images/DibShow.h"
#include "images/ExifOrientation.h"
#include "images/JpegReader.h"
#include "images/LoadError.h"
#include "images/PhotoFile.h"
#include "images/PngReader.h"
#include "images/WebpReader.h"
#include "tests/support/PhotoEncoders.h"

#include <cmath>
#include <cstring>

namespace imagestest {
namespace {

using testsupport::EncodeJpeg;
using testsupport::EncodePng;
using testsupport::EncodeWebp;
using testsupport::JpegColor;
using testsupport::PixelFn;
using testsupport::PngKind;
using testsupport::Rgba;

// A block's header and its pixels, read back (bottom-up, 24 bits).
struct Dib {
    BITMAPINFOHEADER header{};
    Bytes bits;
    Rgba at(int x, int y) const
    {
        const std::size_t stride = (std::size_t(header.biWidth) * 3 + 3) & ~std::size_t(3);
        const std::uint8_t* p = bits.data() + stride * std::size_t(header.biHeight - 1 - y) + 3 * std::size_t(x);
        return Rgba{p[2], p[1], p[0], 255};
    }
};

Dib readBlock(HGLOBAL block)
{
    Dib dib;
    EXPECT_NE(block, 0);
    if (!block)
        return dib;
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(block));
    std::memcpy(&dib.header, bytes, sizeof dib.header);
    dib.bits.assign(bytes + sizeof dib.header, bytes + sizeof dib.header + dib.header.biSizeImage);
    GlobalUnlock(block);
    GlobalFree(block);
    return dib;
}

int distance(Rgba a, Rgba b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Soft colour ramps: what lossy encoders keep nearly exactly.
Rgba ramp(int x, int y) { return Rgba{std::uint8_t(x * 4), std::uint8_t(y * 4), std::uint8_t(128 + (x - y)), 255}; }

// The largest difference between the block and `expected` over the whole picture.
int worstDifference(const Dib& dib, const PixelFn& expected)
{
    int worst = 0;
    for (int y = 0; y < dib.header.biHeight; ++y)
        for (int x = 0; x < dib.header.biWidth; ++x)
            worst = std::max(worst, distance(dib.at(x, y), expected(x, y)));
    return worst;
}

class PhotoReaderTest : public ImagesTest {
protected:
    void SetUp() override
    {
        ImagesTest::SetUp();
        start(plt::gdi::DisplayKind::TrueColor);
    }

    HGLOBAL read(const Bytes& file, const char* name, images::PhotoRequest request, int& error)
    {
        const std::string path = dir.write(name, file);
        const HFILE f = _lopen(path.c_str(), READ);
        const images::PhotoFormat format = images::SniffPhotoFile(f);
        _lclose(f);
        return images::LoadPhotoDib(path.c_str(), format, request, error);
    }
    Dib readOk(const Bytes& file, const char* name, images::PhotoRequest request = {})
    {
        int error = -1;
        const HGLOBAL block = read(file, name, request, error);
        EXPECT_EQ(error, 0);
        return readBlock(block);
    }
};

TEST_F(PhotoReaderTest, EachFormatGivesTheReferencePicture)
{
    const int w = 40, h = 30;
    const PixelFn ramps = [](int x, int y) { return ramp(x, y); };
    const PixelFn few = [](int x, int y) { return ramp(x / 4 * 4, y / 4 * 4); }; // 80 colours
    struct Case {
        const char* name;
        Bytes file;
        int tolerance;
        PixelFn picture;
    };
    const std::vector<Case> cases = {
        {"jpeg", EncodeJpeg(w, h, ramps), 6, ramps},
        {"jpeg progressive", EncodeJpeg(w, h, ramps, {.progressive = true}), 6, ramps},
        {"png", EncodePng(w, h, ramps), 0, ramps},
        {"png interlaced", EncodePng(w, h, ramps, {.interlaced = true}), 0, ramps},
        {"png 16-bit", EncodePng(w, h, ramps, {.bitDepth = 16}), 0, ramps},
        {"png palette", EncodePng(w, h, few, {.kind = PngKind::Palette}), 0, few},
        {"webp lossless", EncodeWebp(w, h, ramps), 0, ramps},
        {"webp lossy", EncodeWebp(w, h, ramps, {.lossless = false}), 12, ramps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Dib dib = readOk(c.file, "photo");
        EXPECT_EQ(dib.header.biWidth, w);
        EXPECT_EQ(dib.header.biHeight, h);
        EXPECT_EQ(dib.header.biBitCount, 24);
        EXPECT_EQ(dib.header.biClrUsed, 0u);
        EXPECT_LE(worstDifference(dib, c.picture), c.tolerance);
    }
}

TEST_F(PhotoReaderTest, GreyAndCmykBecomeTheirColours)
{
    const PixelFn greys = [](int x, int y) { std::uint8_t v = std::uint8_t(x * 6 + y); return Rgba{v, v, v, 255}; };
    const PixelFn blocks = [](int x, int) { return x < 16 ? Rgba{255, 0, 0, 255} : Rgba{40, 200, 120, 255}; };
    struct Case {
        const char* name;
        Bytes file;
        PixelFn expected;
        int tolerance;
    };
    const std::vector<Case> cases = {
        {"grey jpeg", EncodeJpeg(32, 16, greys, {.color = JpegColor::Grey}), greys, 4},
        {"cmyk jpeg", EncodeJpeg(32, 16, blocks, {.color = JpegColor::Cmyk}), blocks, 8},
        {"grey png", EncodePng(32, 16, greys, {.kind = PngKind::Grey}), greys, 0},
        {"grey 16-bit png", EncodePng(32, 16, greys, {.kind = PngKind::Grey, .bitDepth = 16}), greys, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Dib dib = readOk(c.file, "photo");
        ASSERT_EQ(dib.header.biWidth, 32);
        // JPEG blocks blur the edge between two colours; compare away from it.
        for (int y = 0; y < 16; ++y)
            for (int x : {0, 5, 10, 21, 26, 31})
                EXPECT_LE(distance(dib.at(x, y), c.expected(x, y)), c.tolerance) << x << "," << y;
    }
}

// A stored picture of six 16-pixel blocks, ABC over DEF, shown by each orientation.
TEST_F(PhotoReaderTest, ExifOrientationsTurnThePicture)
{
    const Rgba colours[6] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    const PixelFn stored = [&](int x, int y) { return colours[(y / 16) * 3 + x / 16]; };
    struct Case {
        int orientation;
        const char* rows; // the blocks as shown, rows separated by '/'
    };
    const Case cases[] = {{1, "ABC/DEF"}, {2, "CBA/FED"}, {3, "FED/CBA"}, {4, "DEF/ABC"},
        {5, "AD/BE/CF"}, {6, "DA/EB/FC"}, {7, "FC/EB/DA"}, {8, "CF/BE/AD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        const Dib dib = readOk(EncodeJpeg(48, 32, stored, {.quality = 100, .orientation = c.orientation}), "turned.jpg");
        const std::string rows = c.rows;
        const int shownColumns = int(rows.find('/'));
        const int shownRows = int(std::count(rows.begin(), rows.end(), '/')) + 1;
        ASSERT_EQ(dib.header.biWidth, shownColumns * 16);
        ASSERT_EQ(dib.header.biHeight, shownRows * 16);
        for (int r = 0; r < shownRows; ++r)
            for (int col = 0; col < shownColumns; ++col) {
                const char block = rows[std::size_t(r * (shownColumns + 1) + col)];
                EXPECT_LE(distance(dib.at(col * 16 + 8, r * 16 + 8), colours[block - 'A']), 4) << "block " << block;
            }
    }
}

TEST(ExifOrientation, BrokenBlocksReadAsUpright)
{
    const Bytes good = testsupport::ExifBlock(6, true);
    EXPECT_EQ(images::ExifOrientation(good.data(), good.size()), 6);
    const Bytes little = testsupport::ExifBlock(8, false);
    EXPECT_EQ(images::ExifOrientation(little.data(), little.size()), 8);
    // Cut anywhere before the value ends, a wrong prefix, a value out of range.
    for (std::size_t cut = 0; cut < good.size() - 6; ++cut)
        EXPECT_EQ(images::ExifOrientation(good.data(), cut), 1) << cut;
    Bytes renamed = good;
    renamed[0] = 'X';
    EXPECT_EQ(images::ExifOrientation(renamed.data(), renamed.size()), 1);
    Bytes nine = testsupport::ExifBlock(9, true);
    EXPECT_EQ(images::ExifOrientation(nine.data(), nine.size()), 1);
    Bytes farDirectory = good;
    farDirectory[10] = 0x7F; // the directory offset points far past the end
    EXPECT_EQ(images::ExifOrientation(farDirectory.data(), farDirectory.size()), 1);
}

// Texture that a scaled decoder must average, not pick from.
Rgba photoLike(int x, int y)
{
    const double v = 128 + 60 * std::sin(x * 0.05) * std::cos(y * 0.07) + ((x / 3 + y / 3) % 2 ? 25 : -25);
    const std::uint8_t g = std::uint8_t(std::clamp(v, 0.0, 255.0));
    return Rgba{g, std::uint8_t(255 - g), std::uint8_t((x + y) / 8), 255};
}

// Fitted to its own size, a photo's rows go through unchanged: the same bits as read whole.
TEST_F(PhotoReaderTest, APhotoFittedToItsOwnSizeIsItsDecodeUnchanged)
{
    const int w = 320, h = 200;
    const Bytes file = EncodeJpeg(w, h, photoLike, {.quality = 90});
    const Dib full = readOk(file, "own.jpg");
    const Dib fitted = readOk(file, "own.jpg", {.cxFit = w, .cyFit = h});
    ASSERT_EQ(fitted.header.biWidth, w);
    ASSERT_EQ(fitted.header.biHeight, h);
    EXPECT_EQ(fitted.bits, full.bits);
}

TEST_F(PhotoReaderTest, ScaledDecodingMatchesAFullDecodeScaledDown)
{
    const int w = 1024, h = 768, cx = 200, cy = 150;
    EXPECT_EQ(images::JpegScaleFor(w, h, cx, cy), 4);
    EXPECT_EQ(images::JpegScaleFor(w, h, 128, 96), 8);
    EXPECT_EQ(images::JpegScaleFor(w, h, 513, 10), 1);
    const Bytes file = EncodeJpeg(w, h, photoLike, {.quality = 90});

    const Dib full = readOk(file, "big.jpg");
    ASSERT_EQ(full.header.biWidth, w);
    // The full decode, shrunk by the same area averaging.
    const std::size_t fullStride = (std::size_t(w) * 3 + 3) & ~std::size_t(3);
    Bytes expected(std::size_t(cx) * cy * 3);
    images::AreaResampler shrink(w, h, cx, cy, expected.data(), cx * 3);
    for (int y = 0; y < h; ++y)
        shrink.pushRow(full.bits.data() + fullStride * std::size_t(h - 1 - y));

    const Dib scaled = readOk(file, "big.jpg", {.cxFit = cx, .cyFit = cy});
    ASSERT_EQ(scaled.header.biWidth, cx);
    ASSERT_EQ(scaled.header.biHeight, cy);
    long total = 0;
    int worst = 0;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            const std::uint8_t* e = expected.data() + (std::size_t(y) * cx + std::size_t(x)) * 3;
            const int d = distance(scaled.at(x, y), Rgba{e[2], e[1], e[0], 255});
            total += d;
            worst = std::max(worst, d);
        }
    EXPECT_LT(double(total) / (cx * cy), 2.0);
    EXPECT_LE(worst, 16);
}

TEST_F(PhotoReaderTest, AFittedPhotoKeepsItsShapeCentredOnTheBackground)
{
    const COLORREF navy = RGB(0, 0, 128);
    const PixelFn orange = [](int, int) { return Rgba{255, 128, 0, 255}; };
    struct Case {
        const char* name;
        int width, height, cxFit, cyFit;
        RECT picture; // where the photo lands in the box
    };
    const Case cases[] = {
        {"wide in a square: bands above and below", 200, 100, 100, 100, {0, 25, 100, 75}},
        {"tall in a wide box: bands left and right", 50, 100, 300, 200, {100, 0, 200, 200}},
        {"small photo enlarged", 10, 10, 60, 40, {10, 0, 50, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Dib dib = readOk(EncodePng(c.width, c.height, orange), "fit.png", {c.cxFit, c.cyFit, navy});
        ASSERT_EQ(dib.header.biWidth, c.cxFit);
        ASSERT_EQ(dib.header.biHeight, c.cyFit);
        for (int y = 0; y < c.cyFit; ++y)
            for (int x = 0; x < c.cxFit; ++x) {
                const bool inside = x >= c.picture.left && x < c.picture.right && y >= c.picture.top && y < c.picture.bottom;
                ASSERT_EQ(dib.at(x, y), (inside ? orange(x, y) : Rgba{0, 0, 128, 255})) << x << "," << y;
            }
    }
}

// Covering: the photo fills the box, its overhang cut off equally on both sides; through
// every reader, and after a JPEG's orientation.
TEST_F(PhotoReaderTest, ACoveringPhotoFillsTheBoxCutInTheMiddle)
{
    // A red middle between green ends of a quarter each (along the long side when shown).
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255};
    const PixelFn across = [&](int x, int) { return x < 100 || x >= 300 ? green : red; };
    const PixelFn down = [&](int, int y) { return y < 100 || y >= 300 ? green : red; };
    struct Case {
        const char* name;
        Bytes file;
        int cxFit, cyFit;
        int tolerance;
    };
    const Case cases[] = {
        {"wide png in a square", EncodePng(400, 100, across), 50, 50, 0},
        {"tall png in a square", EncodePng(100, 400, down), 60, 60, 0},
        {"wide webp in a tall box", EncodeWebp(400, 100, across, {.lossless = true}), 40, 80, 0},
        // Stored tall, turned a quarter: shown wide.
        {"turned jpeg", EncodeJpeg(100, 400, down, {.quality = 100, .orientation = 6}), 100, 100, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        images::PhotoRequest request{c.cxFit, c.cyFit, RGB(0, 0, 128)};
        request.fit = images::PictureFit::Cover;
        const Dib dib = readOk(c.file, "cover", request);
        ASSERT_EQ(dib.header.biWidth, c.cxFit);
        ASSERT_EQ(dib.header.biHeight, c.cyFit);
        for (int y = 0; y < c.cyFit; ++y)
            for (int x = 0; x < c.cxFit; ++x) {
                const Rgba got = dib.at(x, y);
                ASSERT_NEAR(got.r, 255, c.tolerance) << x << "," << y;
                ASSERT_NEAR(got.g, 0, c.tolerance) << x << "," << y;
                ASSERT_NEAR(got.b, 0, c.tolerance) << x << "," << y << ": nothing of the background shows";
            }
    }
    // A box the photo's shape fills whole is the same either way.
    images::PhotoRequest exact{80, 20, RGB(0, 0, 128)};
    exact.fit = images::PictureFit::Cover;
    const Dib whole = readOk(EncodePng(400, 100, across), "whole", exact);
    EXPECT_EQ(whole.at(2, 10), green);
    EXPECT_EQ(whole.at(40, 10), red);
    EXPECT_EQ(whole.at(77, 10), green);
}

TEST_F(PhotoReaderTest, TransparencyLiesOverTheBackground)
{
    // Left column clear, middle half covered, right opaque.
    const PixelFn glass = [](int x, int) { return Rgba{200, 0, 0, std::uint8_t(x == 0 ? 0 : x == 1 ? 128 : 255)}; };
    const COLORREF green = RGB(0, 200, 0);
    const Rgba half{100, 100, 0, 255};
    for (const auto& [name, file] : std::vector<std::pair<const char*, Bytes>>{
             {"png", EncodePng(3, 2, glass, {.kind = PngKind::Rgba})},
             {"png 16-bit", EncodePng(3, 2, glass, {.kind = PngKind::Rgba, .bitDepth = 16})},
             {"webp", EncodeWebp(3, 2, glass, {.alpha = true})}}) {
        SCOPED_TRACE(name);
        const Dib dib = readOk(file, "glass", {0, 0, green});
        EXPECT_EQ(dib.at(0, 0), (Rgba{0, 200, 0, 255}));
        EXPECT_LE(distance(dib.at(1, 1), half), 2);
        EXPECT_EQ(dib.at(2, 0), (Rgba{200, 0, 0, 255}));
    }
}

TEST_F(PhotoReaderTest, AnAnimatedWebpShowsItsFirstFrame)
{
    const Bytes file = testsupport::EncodeWebpAnimation(8, 8, {[](int, int) { return Rgba{255, 0, 0, 255}; },
                                                              [](int, int) { return Rgba{0, 0, 255, 255}; }});
    const Dib dib = readOk(file, "moving.webp");
    ASSERT_EQ(dib.header.biWidth, 8);
    EXPECT_EQ(dib.at(4, 4), (Rgba{255, 0, 0, 255}));
}

// The PNG with its header's width and height replaced (and its checksum made right again).
Bytes withPngSize(Bytes png, std::uint32_t width, std::uint32_t height)
{
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            png[at + std::size_t(i)] = std::uint8_t(v >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    std::uint32_t crc = 0xFFFFFFFF; // over the chunk type and data: bytes 12..28
    for (std::size_t i = 12; i < 29; ++i) {
        crc ^= png[i];
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    put(29, ~crc);
    return png;
}

// A JPEG whose frame header says width x height (the data stays that of the small picture).
Bytes withJpegSize(Bytes jpeg, std::uint16_t width, std::uint16_t height)
{
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = std::uint8_t(height >> 8);
            jpeg[i + 6] = std::uint8_t(height);
            jpeg[i + 7] = std::uint8_t(width >> 8);
            jpeg[i + 8] = std::uint8_t(width);
            break;
        }
    return jpeg;
}

TEST_F(PhotoReaderTest, BadFilesGiveAResultCodeNeverACrash)
{
    const PixelFn ramps = [](int x, int y) { return ramp(x, y); };
    const Bytes jpeg = EncodeJpeg(64, 64, ramps);
    const Bytes png = EncodePng(64, 64, ramps);
    const Bytes webp = EncodeWebp(64, 64, ramps);
    Bytes corruptJpeg = jpeg;
    for (std::size_t i = 20; i < 200 && i < corruptJpeg.size(); ++i)
        corruptJpeg[i] = 0xFF; // tables and frame header overwritten
    struct Case {
        const char* name;
        Bytes file;
        int code;
    };
    const std::vector<Case> cases = {
        {"jpeg signature only", Bytes{0xFF, 0xD8, 0xFF}, images::IMGERR_BADBITMAP},
        {"corrupt jpeg", corruptJpeg, images::IMGERR_BADBITMAP},
        {"jpeg claiming 65000 x 65000", withJpegSize(jpeg, 65000, 65000), images::IMGERR_NOMEMORY},
        {"png cut in its data", Bytes(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2)), images::IMGERR_READERROR},
        {"png claiming 100000 x 100000", withPngSize(png, 100000, 100000), images::IMGERR_NOMEMORY},
        {"png header only", Bytes(png.begin(), png.begin() + 20), images::IMGERR_BADBITMAP},
        {"webp cut in its data", Bytes(webp.begin(), webp.begin() + std::ptrdiff_t(webp.size() / 2)), images::IMGERR_READERROR},
        {"webp signature only", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'}, images::IMGERR_BADBITMAP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int error = 0;
        EXPECT_EQ(read(c.file, "bad", {}, error), 0);
        EXPECT_EQ(error, c.code);
    }
}

TEST_F(PhotoReaderTest, AJpegThatEndsEarlyShowsWhatItHas)
{
    const PixelFn ramps = [](int x, int y) { return ramp(x, y); };
    const Bytes jpeg = EncodeJpeg(64, 64, ramps);
    const Dib dib = readOk(Bytes(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(jpeg.size() * 2 / 3)), "cut.jpg");
    ASSERT_EQ(dib.header.biWidth, 64);
    EXPECT_LE(distance(dib.at(10, 2), ramp(10, 2)), 6); // the top was decoded
}

// The readers behind the bitmap loaders: a photo loads wherever a bitmap file does.
TEST_F(PhotoReaderTest, BitmapLoadersReadPhotosByTheirContent)
{
    const PixelFn ramps = [](int x, int y) { return ramp(x, y); };
    const std::string path = dir.write("HOLIDAY.BMP", EncodeJpeg(48, 36, ramps));
    const Dib loaded = readBlock(images::LoadDibFile(path.c_str(), TRUE));
    EXPECT_EQ(loaded.header.biWidth, 48);
    EXPECT_LE(worstDifference(loaded, ramps), 6);
    EXPECT_EQ(images::DibFileBlockBytes(path.c_str()), 40u + loaded.header.biSizeImage) << "the size, known before decoding";

    // The header alone (as the options dialog asks for it), turned by the EXIF tag.
    BITMAPINFOHEADER header{};
    images::GetDibFileHeader(dir.write("turned.jpg", EncodeJpeg(48, 36, ramps, {.orientation = 6})).c_str(), &header);
    EXPECT_EQ(header.biWidth, 36);
    EXPECT_EQ(header.biHeight, 48);
    EXPECT_EQ(header.biBitCount, 24);

    images::DIBSHOWINFO& show = images::dibShowInfo();
    show.szFile = dir.write("beach.png", EncodePng(300, 100, ramps));
    show.cxFit = 150;
    show.cyFit = 150;
    ASSERT_EQ(images::LoadDibForShow(), 0);
    EXPECT_EQ(show.cx, 150);
    EXPECT_EQ(show.cy, 150);
    EXPECT_NE(show.hPal, 0); // the 24-bit colour cube, as for any 24-bit bitmap
    images::FreeDibForShow();
    EXPECT_EQ(show.cxFit, 0) << "the box is asked for each showing";

    show.szFile = dir.write("broken.webp", Bytes{'R', 'I', 'F', 'F', 9, 0, 0, 0, 'W', 'E', 'B', 'P', 1});
    EXPECT_EQ(images::LoadDibForShow(), images::IMGERR_BADBITMAP);
    images::FreeDibForShow();
    EXPECT_EQ(images::LoadDibFile(show.szFile.c_str(), TRUE), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"Not a bitmap file: '" + show.szFile + "'"});
}

} // namespace
} // namespace imagestest
