// The built-in show, written into a fresh directory: every file is one the programs' own
// readers accept, each picture shows exactly what was painted, the intro's pieces sit where
// the intro cuts them, and the settings file lists only what is there.
#include "tools/sample-pictures/SampleShow.h"

#include "images/DibFile.h"
#include "images/DibHeader.h"
#include "images/Metafile.h"
#include "platform/kernel/FileIo.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/kernel/Kernel.h"
#include "tests/gdi/GdiTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using gditest::DisplayKind;
using gditest::MemoryDc;

constexpr std::uint32_t kIntroTransparentPixel = 0x3CA0C4; // RGB(60, 160, 196) as 0x00RRGGBB

// A picture as 0x00RRGGBB pixels, rows from the top.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;

    std::uint32_t at(int x, int y) const { return rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    bool operator==(const Pixels&) const = default;
};

Pixels pixelsOf(MemoryDc& dc, int width, int height)
{
    Pixels p{width, height, {}};
    p.rgb.reserve(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.rgb.push_back(dc.surface().pixel(x, y) & 0xFFFFFF);
    return p;
}

// The file as the loader reads it and the drawing calls decode it; no pixels when either
// refuses it.
Pixels decode(const std::string& path)
{
    const HGLOBAL dib = images::LoadDibFile(path.c_str(), FALSE);
    if (!dib)
        return {};
    BITMAPINFOHEADER header;
    images::GetDibHeader(dib, &header);
    const int width = header.biWidth;
    const int height = std::abs(header.biHeight);
    MemoryDc target(width, height, false);
    const auto* info = static_cast<const BITMAPINFO*>(GlobalLock(dib));
    const auto* bits = reinterpret_cast<const BYTE*>(info) + header.biSize + images::ColorTableSize(&header);
    const int lines = SetDIBits(target.dc, target.bitmap, 0, UINT(height), bits, info, DIB_RGB_COLORS);
    GlobalUnlock(dib);
    GlobalFree(dib);
    return lines == height ? pixelsOf(target, width, height) : Pixels{};
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SampleShow : public ::testing::Test {
protected:
    void SetUp() override { plt::gdi::resetGdi(gditest::displayOf(DisplayKind::TrueColor)); }
    void TearDown() override
    {
        gditest::expectNoLiveObjects();
        EXPECT_EQ(plt::kernel::liveGlobalBlocks(), 0u);
        EXPECT_EQ(plt::kernel::openFileCount(), 0u);
    }

    void writeShow()
    {
        const std::vector<std::string> failed = samples::WriteSampleShow(dir_.path().string());
        ASSERT_TRUE(failed.empty()) << "first failure: " << failed.front();
    }
    std::string path(const std::string& name) const { return dir_ / name; }
    std::string ini() const { return path(samples::kShowProfileName); }

    testsupport::TempDir dir_;
};

TEST_F(SampleShow, PicturesHaveTheirIntendedSizesAndStorage)
{
    writeShow();
    struct Expected {
        const char* name;
        int width;
        int height; // negative: stored top-down
        int bitCount;
        DWORD compression;
    };
    const Expected pictures[] = {
        {"TITLE.BMP", 640, 480, 24, BI_RGB},
        {"SUNSET.BMP", 800, 600, 24, BI_RGB},
        {"WINDOW.BMP", 640, 480, 24, BI_RGB},
        {"LAGOON.BMP", 640, 480, 8, BI_RGB},
        {"HILLS.BMP", 512, 384, 8, BI_RLE8},
        {"MOSAIC.BMP", 320, 240, 4, BI_RGB},
        {"ORBITS.BMP", 720, -540, 32, BI_RGB},
        {"LIGHTHSE.BMP", 400, 300, 1, BI_RGB},
        {"PELTR.DIB", 640, 480, 8, BI_RGB},
        {"PELTRL.DIB", 390, 206, 8, BI_RGB},
        {"PELTRL3.DIB", 640, 480, 8, BI_RGB},
        {"PELTRL2.DIB", 640, 480, 8, BI_RGB},
    };
    for (const Expected& e : pictures) {
        SCOPED_TRACE(e.name);
        const HGLOBAL dib = images::LoadDibFile(path(e.name).c_str(), FALSE);
        ASSERT_NE(dib, 0);
        BITMAPINFOHEADER header{};
        EXPECT_TRUE(images::GetDibHeader(dib, &header));
        GlobalFree(dib);
        EXPECT_EQ(header.biWidth, e.width);
        EXPECT_EQ(header.biHeight, e.height);
        EXPECT_EQ(header.biBitCount, e.bitCount);
        EXPECT_EQ(header.biCompression, e.compression);
        if (e.compression == BI_RLE8) {
            EXPECT_LT(header.biSizeImage, images::DibImageBytes(header) / 4) << "flat colours should compress well";
        }

        // The file header agrees with the file: its size and where the bits start.
        const std::string bytes = readFile(path(e.name));
        BITMAPFILEHEADER file{};
        ASSERT_GE(bytes.size(), sizeof file);
        std::memcpy(&file, bytes.data(), sizeof file);
        // Copies: the packed record's fields may not be bound to references.
        const DWORD fileSize = file.bfSize;
        const DWORD bitsAt = file.bfOffBits;
        EXPECT_EQ(fileSize, bytes.size());
        EXPECT_EQ(bitsAt, sizeof file + header.biSize + images::ColorTableSize(&header));
    }
}

// Every depth and storage the writer has (8-bit tables of the picture's own colours, the
// fixed 4- and 1-bit tables, run-length coding, top-down rows) must give back the painting
// pixel for pixel: a painter that uses a colour outside its set, or a writer that loses
// rows or entries, shows up here.
TEST_F(SampleShow, EveryPictureShowsExactlyWhatWasPainted)
{
    writeShow();
    for (const samples::SamplePicture& picture : samples::SamplePictures()) {
        SCOPED_TRACE(picture.name);
        Pixels painted;
        {
            samples::Canvas canvas(picture.width, picture.height);
            samples::ColorSet colors;
            picture.paint(canvas, colors);
            MemoryDc copy(picture.width, picture.height, false);
            BitBlt(copy.dc, 0, 0, picture.width, picture.height, canvas.dc(), 0, 0, SRCCOPY);
            painted = pixelsOf(copy, picture.width, picture.height);
            if (picture.format.bitCount == 8) {
                EXPECT_LE(colors.colors().size(), 256u);
            }
        }
        const Pixels shown = decode(path(picture.name));
        ASSERT_EQ(shown.width, picture.width);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < painted.rgb.size(); ++i)
            differing += painted.rgb[i] != shown.rgb[i];
        EXPECT_EQ(differing, 0u);
    }
}

TEST_F(SampleShow, IntroPiecesAreTransparentExactlyWhereTheIntroNeedsIt)
{
    writeShow();
    struct Piece {
        const char* file;
        RECT rect;
        bool transparent;
    };
    const Piece pieces[] = {
        {"PELTRL.DIB", {0, 65, 390, 150}, false},
        {"PELTRL.DIB", {0, 0, 270, 52}, false},
        {"PELTRL.DIB", {270, 0, 390, 52}, true},
        {"PELTRL.DIB", {0, 150, 388, 206}, true},
        {"PELTRL3.DIB", {15, 100, 617, 175}, false},
        {"PELTRL3.DIB", {375, 197, 457, 230}, true},
    };
    std::map<std::string, Pixels> sheets;
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(std::string(piece.file) + " at " + std::to_string(piece.rect.left) + ","
            + std::to_string(piece.rect.top));
        auto [it, added] = sheets.try_emplace(piece.file);
        if (added)
            it->second = decode(path(piece.file));
        const Pixels& sheet = it->second;
        const RECT& r = piece.rect;
        ASSERT_LE(r.right, sheet.width);
        ASSERT_LE(r.bottom, sheet.height);

        std::size_t transparentInside = 0;
        std::size_t transparentEdge = 0;
        std::size_t edge = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                const bool clear = sheet.at(x, y) == kIntroTransparentPixel;
                if (x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1) {
                    ++edge;
                    transparentEdge += clear;
                } else {
                    transparentInside += clear;
                }
            }
        }
        const std::size_t inside = std::size_t(r.right - r.left - 2) * std::size_t(r.bottom - r.top - 2);
        if (piece.transparent) {
            EXPECT_EQ(transparentEdge, edge) << "the screen must show through all around the piece";
            EXPECT_GT(transparentInside, 0u);
            EXPECT_LT(transparentInside, inside) << "a transparent piece must still show something";
        } else {
            EXPECT_EQ(transparentEdge + transparentInside, 0u) << "an opaque piece must not let the screen through";
        }
    }
}

TEST_F(SampleShow, MetafilesLoadAsTheirKindAndFillTheWindow)
{
    writeShow();
    const std::pair<const char*, int> metafiles[] = {
        {"CHART.WMF", images::WMF_STANDARD},
        {"EMBLEM.WMF", images::WMF_PLACEABLE},
        {"SHAPES.CLP", images::WMF_CLIPBOARD},
    };
    constexpr std::uint32_t kUnpainted = 0xFF00FF;
    for (const auto& [name, kind] : metafiles) {
        SCOPED_TRACE(name);
        ASSERT_EQ(images::LoadMetafile(path(name).c_str()), kind);
        // Half the program's window: every picture reaches past it or is scaled to it.
        MemoryDc window(315, 230, false);
        for (int y = 0; y < 230; ++y)
            for (int x = 0; x < 315; ++x)
                window.surface().setPixel(x, y, kUnpainted);
        images::hMetaPalette = 0;
        EXPECT_TRUE(images::PlayMetafile(window.dc, 0, 0, 314, 229));
        images::ReleaseMetafile(window.dc);
        EXPECT_EQ(images::hMetaPalette, 0) << "the pictures select no palette";

        const Pixels shown = pixelsOf(window, 315, 230);
        const auto unpainted = std::count(shown.rgb.begin(), shown.rgb.end(), kUnpainted);
        // A round emblem leaves its four corners to the background: under a third.
        EXPECT_LT(unpainted, std::ptrdiff_t(shown.rgb.size() / 3));
        EXPECT_GT(std::set<std::uint32_t>(shown.rgb.begin(), shown.rgb.end()).size(), 8u) << "shapes of many colours";
    }
}

// The values of a private profile list (NUL-separated, ended by a second NUL).
std::vector<std::string> listOf(const char* section, const std::string& ini)
{
    std::vector<char> buffer(16384);
    GetPrivateProfileString(section, nullptr, "", buffer.data(), int(buffer.size()), ini.c_str());
    std::vector<std::string> names;
    for (const char* p = buffer.data(); *p; p += std::strlen(p) + 1)
        names.emplace_back(p);
    return names;
}

TEST_F(SampleShow, SettingsFileListsOnlyFilesThatExist)
{
    writeShow();
    const std::vector<std::string> sections = listOf(nullptr, ini());
    ASSERT_GE(sections.size(), 2u);
    EXPECT_EQ(sections.front(), "Last Information");
    const int slides = int(sections.size()) - 1;
    EXPECT_EQ(GetPrivateProfileInt("Last Information", "NUMFILES", -1, ini().c_str()), UINT(slides - 1));

    const std::vector<std::string> keyOrder = {"NAME", "EFFECT", "GRAIN", "SUBGRAIN", "DELAY", "TRANSPARENT", "TCOLOR",
        "PALETTEOPTION", "X", "Y", "SIZEOPTION", "FILETYPE", "TIMEINTERVAL", "USEPATH", "BEZ0X", "BEZ0Y", "BEZ1X",
        "BEZ1Y", "BEZ2X", "BEZ2Y", "BEZ3X", "BEZ3Y", "STARTWIDTH", "STARTHEIGHT", "ENDWIDTH", "ENDHEIGHT"};
    const std::set<int> existingEffects = {1, 2, 3, 4, 5, 6, 7, 8, 11, 58, 59, 60, 61, 62, 63, 64, 65, 66};
    int paths = 0;
    int transparent = 0;
    std::set<int> fileTypes;
    for (int i = 0; i < slides; ++i) {
        const std::string section = "SLIDE" + std::to_string(i);
        SCOPED_TRACE(section);
        EXPECT_EQ(sections[std::size_t(i) + 1], section);
        EXPECT_EQ(listOf(section.c_str(), ini()), keyOrder);
        auto value = [&](const char* key) {
            char text[64];
            GetPrivateProfileString(section.c_str(), key, "", text, sizeof text, ini().c_str());
            return std::string(text);
        };
        auto number = [&](const char* key) { return std::stoi(value(key)); };

        const std::string name = value("NAME");
        EXPECT_EQ(fs::path(name).filename().string(), name) << "a bare name, found beside the program";
        EXPECT_TRUE(fs::is_regular_file(path(name))) << name;
        EXPECT_TRUE(existingEffects.count(number("EFFECT"))) << number("EFFECT");
        EXPECT_GT(number("TIMEINTERVAL"), 0);

        const std::string extension = fs::path(name).extension().string();
        const int fileType = number("FILETYPE");
        fileTypes.insert(fileType);
        if (extension == ".WMF" || extension == ".CLP") {
            EXPECT_EQ(fileType, 1);
        } else {
            EXPECT_TRUE(fileType == 2 || fileType == 3) << fileType;
            const HGLOBAL dib = images::LoadDibFile(path(name).c_str(), FALSE);
            EXPECT_NE(dib, 0);
            GlobalFree(dib);
        }
        if (number("TRANSPARENT") == 1) {
            ++transparent;
            // TCOLOR is a COLORREF 0x00BBGGRR; the picture must have an area of it.
            const auto color = COLORREF(std::stoll(value("TCOLOR")));
            const std::uint32_t pixel = GetRValue(color) << 16 | GetGValue(color) << 8 | GetBValue(color);
            const Pixels picture = decode(path(name));
            EXPECT_GT(std::count(picture.rgb.begin(), picture.rgb.end(), pixel), std::ptrdiff_t(picture.rgb.size() / 10));
        }
        if (number("USEPATH") == 1) {
            ++paths;
            for (const char* size : {"STARTWIDTH", "STARTHEIGHT", "ENDWIDTH", "ENDHEIGHT"})
                EXPECT_GT(number(size), 0) << size;
        }
    }
    EXPECT_GE(transparent, 1);
    EXPECT_GE(paths, 1);
    EXPECT_EQ(fileTypes, (std::set<int>{1, 2, 3}));
}

TEST_F(SampleShow, SameFilesOnEveryRun)
{
    writeShow();
    testsupport::TempDir second;
    ASSERT_TRUE(samples::WriteSampleShow(second.path().string()).empty());
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        EXPECT_EQ(readFile(entry.path()), readFile(second.path() / entry.path().filename()));
    }
    EXPECT_EQ(files, std::size_t(std::distance(fs::directory_iterator(second.path()), fs::directory_iterator())));
}

TEST_F(SampleShow, RewritingReplacesALongerOldList)
{
    // An old list of more slides than the show has: none of its sections may survive.
    std::ofstream(ini()) << "[Last Information]\nNUMFILES=59\n[SLIDE59]\nNAME=GONE.BMP\n";
    writeShow();
    char name[64];
    GetPrivateProfileString("SLIDE59", "NAME", "", name, sizeof name, ini().c_str());
    EXPECT_STREQ(name, "");
    EXPECT_LT(GetPrivateProfileInt("Last Information", "NUMFILES", 99, ini().c_str()), 50u);
    EXPECT_FALSE(fs::exists(ini() + ".new"));
}

TEST_F(SampleShow, FailuresNameEveryFileAndLeaveNoSettingsFile)
{
    writeShow();
    const auto files = std::size_t(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()));

    // A directory that does not exist.
    EXPECT_EQ(samples::WriteSampleShow(path("missing")).size(), files);
    EXPECT_FALSE(fs::exists(path("missing")));

    // A palette display would map every painted colour to the system palette first.
    plt::gdi::resetGdi(gditest::displayOf(DisplayKind::Palette256));
    testsupport::TempDir empty;
    EXPECT_EQ(samples::WriteSampleShow(empty.path().string()).size(), files);
    EXPECT_TRUE(fs::is_empty(empty.path()));
}

} // namespace
