// Reading bitmap files into DIB blocks: the accepted layouts, the failures and their
// messages, today's formats decoded through the block, and headers that lie.
#include "ImagesTestSupport.h"

#include "images/DibFile.h"
#include "images/DibHeader.h"
#include "platform/kernel/Kernel.h"

#include <cstring>

namespace imagestest {
namespace {

using images::GetDibHeader;
using images::LoadDibFile;
using images::ReadDibHeader;

// The parts of a DIB block, copied out.
struct Block {
    BITMAPINFOHEADER header{};
    Bytes table;
    Bytes bits;
    DWORD size = 0;
};

Block contents(HGLOBAL hDib)
{
    Block b;
    b.size = GlobalSize(hDib);
    const auto* p = static_cast<const std::uint8_t*>(GlobalLock(hDib));
    std::memcpy(&b.header, p, sizeof b.header);
    const std::size_t tableBytes = 4 * std::size_t(b.header.biClrUsed);
    b.table.assign(p + 40, p + 40 + tableBytes);
    if (b.size > 40 + tableBytes)
        b.bits.assign(p + 40 + tableBytes, p + b.size);
    GlobalUnlock(hDib);
    return b;
}

Bytes withZeros(Bytes b, std::size_t total)
{
    b.resize(total, 0);
    return b;
}

struct LayoutCase {
    const char* name;
    Bmp file;
    std::int32_t width, height;
    std::uint16_t bitCount;
    DWORD clrUsed, clrImportant, sizeImage;
    Bytes table;
    Bytes bits;
};

std::vector<LayoutCase> layoutCases()
{
    std::vector<LayoutCase> cases;
    auto fourBit = [] {
        Bmp b;
        b.width = 4;
        b.height = 2;
        b.bitCount = 4;
        b.table = colorTable(16);
        b.bits = counting(8);
        return b;
    };
    {
        Bmp b = fourBit();
        b.gap = 6;
        cases.push_back({"bits found through bfOffBits past a gap", b, 4, 2, 4, 16, 0, 8, colorTable(16), counting(8)});
    }
    {
        Bmp b = fourBit();
        b.fileHeader = false;
        cases.push_back({"no file header: bits behind the table", b, 4, 2, 4, 16, 0, 8, colorTable(16), counting(8)});
    }
    {
        Bmp b = fourBit();
        b.offBits = 0;
        cases.push_back({"bfOffBits 0: bits behind the table", b, 4, 2, 4, 16, 0, 8, colorTable(16), counting(8)});
    }
    {
        Bmp b;
        b.headerSize = 12;
        b.width = 8;
        b.height = 8;
        b.bitCount = 1;
        b.table = colorTable(2, 3);
        b.gap = 5;
        b.bits = counting(32);
        cases.push_back({"old-style header and triples widened", b, 8, 8, 1, 2, 2, 32, colorTable(2), counting(32)});
    }
    {
        Bmp b;
        b.width = 4;
        b.clrUsed = 20;
        b.table = colorTable(20);
        b.bits = counting(4);
        cases.push_back({"biClrUsed 20 keeps 20 entries", b, 4, 1, 8, 20, 0, 4, colorTable(20), counting(4)});
    }
    {
        Bmp b;
        b.width = 33;
        b.height = 10;
        b.bitCount = 1;
        b.table = colorTable(2);
        b.bits = counting(81);
        cases.push_back({"biSizeImage 0 of 33x10 at 1 bit reads 80 bytes", b, 33, 10, 1, 2, 0, 80, colorTable(2), counting(80)});
    }
    {
        Bmp b;
        b.width = 4;
        b.height = 4;
        b.clrUsed = 2;
        b.table = colorTable(2);
        b.bits = counting(10);
        cases.push_back({"truncated bits are zero", b, 4, 4, 8, 2, 0, 16, colorTable(2), withZeros(counting(10), 16)});
    }
    {
        Bmp b = fourBit();
        b.fileHeader = false;
        b.table = colorTable(5);
        b.bits.clear();
        cases.push_back({"short colour table: the rest and the bits are zero", b, 4, 2, 4, 16, 0, 8, withZeros(colorTable(5), 64), Bytes(8, 0)});
    }
    return cases;
}

TEST_F(ImagesTest, LoadsEveryLayoutIntoOneBlock)
{
    for (const LayoutCase& c : layoutCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("layout.bmp", c.file.bytes());
        const HGLOBAL hDib = LoadDibFile(path.c_str(), TRUE);
        ASSERT_NE(hDib, 0);
        const Block b = contents(hDib);
        EXPECT_EQ(b.header.biSize, 40u);
        EXPECT_EQ(b.header.biWidth, c.width);
        EXPECT_EQ(b.header.biHeight, c.height);
        EXPECT_EQ(b.header.biBitCount, c.bitCount);
        EXPECT_EQ(b.header.biClrUsed, c.clrUsed);
        EXPECT_EQ(b.header.biClrImportant, c.clrImportant);
        EXPECT_EQ(b.header.biSizeImage, c.sizeImage);
        EXPECT_EQ(b.size, 40 + 4 * c.clrUsed + c.sizeImage);
        EXPECT_EQ(images::DibFileBlockBytes(path.c_str()), b.size) << "the size, known before loading";
        EXPECT_EQ(b.table, c.table);
        EXPECT_EQ(b.bits, c.bits);
        GlobalFree(hDib);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(ImagesTest, ReadDibHeaderLeavesTheFileAtTheBits)
{
    Bmp core;
    core.headerSize = 12;
    core.bitCount = 4;
    core.table = colorTable(16, 3);
    core.gap = 3;
    Bmp info;
    info.bitCount = 1;
    info.table = colorTable(2);
    info.gap = 7;
    Bmp bare = info;
    bare.fileHeader = false;
    for (const auto& [file, bitsAt] : {std::pair{core, 14 + 12 + 48 + 3}, std::pair{info, 14 + 40 + 8 + 7}, std::pair{bare, 40 + 8}}) {
        const std::string path = dir.write("h.bmp", file.bytes());
        const HFILE h = _lopen(path.c_str(), READ);
        ASSERT_NE(h, HFILE_ERROR);
        const HGLOBAL header = ReadDibHeader(h);
        ASSERT_NE(header, 0);
        EXPECT_EQ(_llseek(h, 0, 1), bitsAt);
        EXPECT_EQ(GlobalSize(header), 40 + images::ColorTableSize(GlobalLock(header)));
        GlobalUnlock(header);
        GlobalFree(header);
        _lclose(h);
    }
    EXPECT_EQ(ReadDibHeader(HFILE_ERROR), 0);
}

TEST_F(ImagesTest, PictureLargerThanOneReadIsReadWhole)
{
    Bmp b;
    b.width = 640;
    b.height = 480;
    b.table = colorTable(256);
    b.bits = counting(640 * 480);
    const std::string path = dir.write("big.bmp", b.bytes());
    const HGLOBAL hDib = LoadDibFile(path.c_str(), TRUE);
    ASSERT_NE(hDib, 0);
    EXPECT_EQ(contents(hDib).bits, b.bits);
    GlobalFree(hDib);

    // Exactly one piece, several pieces, and a file that ends one byte early.
    const std::string raw = dir.write("raw.bin", counting(70000));
    const HFILE h = _lopen(raw.c_str(), READ);
    Bytes buffer(70001, 0);
    EXPECT_EQ(images::ReadHuge(h, buffer.data(), 32768), 32768u);
    EXPECT_EQ(_llseek(h, 0, 0), 0);
    EXPECT_EQ(images::ReadHuge(h, buffer.data(), 70000), 70000u);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 70000), counting(70000));
    _llseek(h, 0, 0);
    EXPECT_EQ(images::ReadHuge(h, buffer.data(), 70001), 0u);
    _lclose(h);
}

TEST_F(ImagesTest, FailuresShowTheirMessageAndLeaveNothing)
{
    Bmp badSize;
    badSize.headerSize = 64;
    Bmp tall;
    tall.width = 4000;
    tall.height = 10'000'000;
    tall.bitCount = 24;
    Bmp wide;
    wide.width = 1'000'000;
    wide.height = 1000;
    wide.bitCount = 24;
    Bmp negative;
    negative.width = -5;
    negative.bitCount = 24;
    Bmp widest; // 54 bytes whose image size overflows even 64 bits
    widest.width = widest.height = 0x7FFFFFFF;
    widest.bitCount = 0xFFFF;
    Bmp lyingRle;
    lyingRle.compression = 1;
    lyingRle.sizeImage = 0xF0000000;
    lyingRle.table = colorTable(256);
    Bytes tooShort = Bmp{}.bytes();
    tooShort.resize(14 + 39);

    struct Case {
        const char* name;
        std::optional<Bytes> file; // nullopt: the file does not exist
        const char* message;
    };
    const std::string text = "This is a text file, not a picture; it is long enough to hold any header.\n";
    const std::vector<Case> cases = {
        {"missing file", std::nullopt, "File Not Found: '%s'"},
        {"text file named .BMP", Bytes(text.begin(), text.end()), "Not a bitmap file: '%s'"},
        {"short text file", Bytes{'h', 'i', '\n'}, "Not a bitmap file: '%s'"},
        {"header of 64 bytes", badSize.bytes(), "Not a bitmap file: '%s'"},
        {"file header and 39 header bytes", tooShort, "Not a bitmap file: '%s'"},
        {"10 million rows", tall.bytes(), "Out Of Memory On: '%s'"},
        {"a million columns", wide.bytes(), "Out Of Memory On: '%s'"},
        {"negative width", negative.bytes(), "Out Of Memory On: '%s'"},
        {"largest width, height and bit count", widest.bytes(), "Out Of Memory On: '%s'"},
        {"RLE bits of 3.75 GB", lyingRle.bytes(), "Out Of Memory On: '%s'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.file ? dir.write("PICTURE.BMP", *c.file) : dir / "MISSING.BMP";
        const std::size_t before = messages().size();
        EXPECT_EQ(LoadDibFile(path.c_str(), FALSE), 0);
        if (c.message != std::string("Out Of Memory On: '%s'")) {
            EXPECT_EQ(images::DibFileBlockBytes(path.c_str()), 0u) << "no picture, no size";
        }
        EXPECT_EQ(messages().size(), before) << "no report asked for";
        EXPECT_EQ(LoadDibFile(path.c_str(), TRUE), 0);
        ASSERT_EQ(messages().size(), before + 1);
        char expected[8192];
        wsprintf(expected, c.message, path);
        EXPECT_EQ(messages().back(), expected);
        EXPECT_EQ(plt::kernel::liveGlobalBlocks(), 0u);
        EXPECT_EQ(plt::kernel::openFileCount(), 0u);
        std::filesystem::remove(path);
    }
    const auto& box = plt::backend::headlessBackend()->messageBoxes().back();
    EXPECT_EQ(box.owner, 0);
    EXPECT_EQ(box.style, MB_ICONEXCLAMATION);
}

TEST_F(ImagesTest, PathsOfAnyLengthAndCaseAreFound)
{
    Bmp b;
    b.bitCount = 24;
    b.bits = counting(4);
    std::string deep = std::string(150, 'd') + "/" + std::string(150, 'e') + "/Picture.Bmp";
    const std::string path = dir.write(deep, b.bytes());
    ASSERT_GT(path.size(), 300u);
    for (char& ch : deep)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    const HGLOBAL hDib = LoadDibFile((dir / deep).c_str(), TRUE);
    ASSERT_NE(hDib, 0);
    EXPECT_EQ(contents(hDib).bits, counting(4));
    GlobalFree(hDib);
    EXPECT_TRUE(messages().empty());
}

// Today's files, decoded by the drawing calls from the block: each is a 2x2 picture whose
// top row is red, green and bottom row blue, white.
struct ModernCase {
    const char* name;
    Bmp file;
};

Bytes rows24(bool topDown)
{
    const Bytes top = {0, 0, 255, 0, 255, 0, 0, 0};
    const Bytes bottom = {255, 0, 0, 255, 255, 255, 0, 0};
    Bytes out = topDown ? top : bottom;
    const Bytes& second = topDown ? bottom : top;
    out.insert(out.end(), second.begin(), second.end());
    return out;
}

Bytes rows16(std::uint16_t r, std::uint16_t g, std::uint16_t b, std::uint16_t w)
{
    Bytes out;
    for (std::uint16_t v : {b, w, r, g}) // bottom-up
        put16(out, v);
    return out;
}

Bytes rows32()
{
    Bytes out;
    for (std::uint32_t v : {0x0000FFu, 0xFFFFFFu, 0xFF0000u, 0x00FF00u})
        put32(out, v);
    return out;
}

std::vector<ModernCase> modernCases()
{
    std::vector<ModernCase> cases;
    Bmp base;
    base.width = 2;
    base.height = 2;
    {
        Bmp b = base;
        b.bitCount = 24;
        b.bits = rows24(false);
        cases.push_back({"24-bit bottom-up", b});
    }
    {
        Bmp b = base;
        b.bitCount = 24;
        b.height = -2;
        b.bits = rows24(true);
        cases.push_back({"24-bit top-down, biSizeImage 0", b});
    }
    {
        Bmp b = base;
        b.bitCount = 16;
        b.bits = rows16(0x7C00, 0x03E0, 0x001F, 0x7FFF);
        cases.push_back({"16-bit 5-5-5", b});
    }
    {
        Bmp b = base;
        b.bitCount = 16;
        b.compression = BI_BITFIELDS;
        put32(b.masks, 0xF800);
        put32(b.masks, 0x07E0);
        put32(b.masks, 0x001F);
        b.bits = rows16(0xF800, 0x07E0, 0x001F, 0xFFFF);
        cases.push_back({"16-bit 5-6-5 bit fields", b});
    }
    {
        Bmp b = base;
        b.bitCount = 32;
        b.bits = rows32();
        cases.push_back({"32-bit", b});
    }
    {
        Bmp b = base;
        b.bitCount = 32;
        b.headerSize = 124;
        b.compression = BI_BITFIELDS;
        put32(b.masks, 0x00FF0000);
        put32(b.masks, 0x0000FF00);
        put32(b.masks, 0x000000FF);
        put32(b.masks, 0xFF000000);
        b.bits = rows32();
        cases.push_back({"32-bit bit fields, 124-byte header", b});
    }
    {
        Bmp b = base;
        b.compression = 1; // BI_RLE8
        b.clrUsed = 4;
        b.table = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
        b.bits = {1, 2, 1, 3, 0, 0, 1, 0, 1, 1, 0, 1};
        b.sizeImage = std::uint32_t(b.bits.size());
        cases.push_back({"8-bit run-length encoded", b});
    }
    return cases;
}

TEST_F(ImagesTest, TodaysFormatsLoadAndDecode)
{
    for (const ModernCase& c : modernCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("modern.bmp", c.file.bytes());
        const HGLOBAL hDib = LoadDibFile(path.c_str(), TRUE);
        ASSERT_NE(hDib, 0);
        MemoryDc picture(2, 2, false);
        EXPECT_EQ(images::DibBitsToBitmap(picture.dc, picture.bitmap, 2, hDib, DIB_RGB_COLORS), 2);
        EXPECT_EQ(GetPixel(picture.dc, 0, 0), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(picture.dc, 1, 0), RGB(0, 255, 0));
        EXPECT_EQ(GetPixel(picture.dc, 0, 1), RGB(0, 0, 255));
        EXPECT_EQ(GetPixel(picture.dc, 1, 1), RGB(255, 255, 255));
        GlobalFree(hDib);
    }
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(images::DibBitsToBitmap(dc, 0, 2, 0, DIB_RGB_COLORS), 0);
}

// Headers that lie but still load: the block keeps its rules, and drawing it and making its
// palette stay inside it (the sanitizer build checks the reads).
TEST_F(ImagesTest, LyingHeadersLoadIntoConsistentBlocks)
{
    struct Case {
        const char* name;
        Bmp file;
    };
    std::vector<Case> cases;
    auto add = [&](const char* name, auto change) {
        Bmp b;
        b.width = 16;
        b.height = 16;
        b.bits = counting(300);
        change(b);
        cases.push_back({name, b});
    };
    add("1000 colours at 8 bits", [](Bmp& b) { b.clrUsed = 1000; b.table = colorTable(300); });
    add("65535 colours, no table", [](Bmp& b) { b.clrUsed = 65535; b.bits.clear(); });
    add("0x00010001 colours: one entry (62 bytes)", [](Bmp& b) {
        b.width = b.height = 1;
        b.clrUsed = 0x00010001;
        b.table = colorTable(1);
        b.bits = counting(4);
    });
    add("0x00010000 colours and a full table", [](Bmp& b) { b.clrUsed = 0x00010000; b.table = colorTable(256); });
    add("16384 colours: a table of 64 KB", [](Bmp& b) { b.clrUsed = 16384; b.bits.clear(); });
    add("width 0", [](Bmp& b) { b.width = 0; });
    add("height 0", [](Bmp& b) { b.height = 0; });
    add("bit count 64", [](Bmp& b) { b.bitCount = 64; });
    add("bit count 3", [](Bmp& b) { b.bitCount = 3; });
    add("biSizeImage smaller than the rows", [](Bmp& b) { b.bitCount = 24; b.sizeImage = 1; });
    add("RLE shorter than its picture", [](Bmp& b) { b.compression = 1; b.sizeImage = 3; b.bits = {5, 1, 0}; });
    add("bit fields with zero masks", [](Bmp& b) { b.bitCount = 32; b.compression = BI_BITFIELDS; b.masks = Bytes(12, 0); });
    add("planes 0 and 24 bits top-down", [](Bmp& b) { b.planes = 0; b.bitCount = 24; b.height = -16; });
    add("old-style header, negative size", [](Bmp& b) { b.headerSize = 12; b.width = -3; b.height = -3; b.bitCount = 8; });
    add("bfOffBits past 2 GB", [](Bmp& b) { b.offBits = 0xFFFFFFF0; b.bitCount = 24; });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("lie.bmp", c.file.bytes());
        const HGLOBAL hDib = LoadDibFile(path.c_str(), FALSE);
        if (!hDib) {
            EXPECT_TRUE(c.file.width < 0) << "only a negative size may fail";
            continue;
        }
        BITMAPINFOHEADER header;
        ASSERT_EQ(GetDibHeader(hDib, &header), 1);
        EXPECT_EQ(GlobalSize(hDib), 40 + images::ColorTableSize(&header) + header.biSizeImage);
        EXPECT_EQ(images::DibFileBlockBytes(path.c_str()), GlobalSize(hDib));
        EXPECT_EQ(header.biClrUsed, images::DibColorCount(&header)) << "biClrUsed counts the entries held";
        MemoryDc target(16, 16, false);
        images::DibBitsToBitmap(target.dc, target.bitmap, 16, hDib, DIB_RGB_COLORS);
        if (const HPALETTE palette = images::MakeDibBlockPalette(hDib))
            DeleteObject(palette);
        GlobalFree(hDib);
    }
}

TEST_F(ImagesTest, HeaderOfAFileAndOfABlock)
{
    Bmp b;
    b.width = 33;
    b.height = -10;
    b.bitCount = 4;
    b.table = colorTable(16);
    const std::string path = dir.write("header.bmp", b.bytes());
    BITMAPINFOHEADER header{};
    images::GetDibFileHeader(path.c_str(), &header);
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 33);
    EXPECT_EQ(header.biHeight, -10);
    EXPECT_EQ(header.biSizeImage, 20u * 10u);
    EXPECT_EQ(header.biClrUsed, 16u);

    const std::string text = dir.write("notes.bmp", std::string("plain text, long enough to be read as a header......"));
    BITMAPINFOHEADER untouched;
    std::memset(&untouched, 0xAB, sizeof untouched);
    BITMAPINFOHEADER buffer = untouched;
    images::GetDibFileHeader((dir / "missing.bmp").c_str(), &buffer);
    images::GetDibFileHeader(text.c_str(), &buffer);
    EXPECT_EQ(std::memcmp(&buffer, &untouched, sizeof buffer), 0);
    EXPECT_EQ(messages(), (std::vector<std::string>{"File Not Found: '" + dir / "missing.bmp" + "'", "Not a bitmap file: '" + text + "'"}));

    // A block holding a header with biSizeImage and biClrUsed 0 gets them filled in; an
    // old-style header is copied as it is.
    const HGLOBAL block = GlobalAlloc(GHND, 40);
    auto* stored = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    *stored = BITMAPINFOHEADER{40, 33, 10, 1, 1, 0, 0, 0, 0, 0, 0};
    GlobalUnlock(block);
    ASSERT_EQ(GetDibHeader(block, &header), 1);
    EXPECT_EQ(header.biSizeImage, 80u);
    EXPECT_EQ(header.biClrUsed, 2u);
    stored = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    stored->biSize = 12;
    GlobalUnlock(block);
    ASSERT_EQ(GetDibHeader(block, &header), 1);
    EXPECT_EQ(header.biSizeImage, 0u);
    EXPECT_EQ(header.biClrUsed, 0u);
    GlobalFree(block);
    EXPECT_EQ(GetDibHeader(0, &header), 0);
}

} // namespace
} // namespace imagestest
