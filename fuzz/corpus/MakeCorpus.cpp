// fuzz-corpus: writes the generated inputs of the fuzz targets' kept corpus.
//
//   build/fuzz/fuzz-corpus [CORPUS_DIRECTORY]      (default: fuzz/corpus of the sources)
//
// Made by the project's own writers: metafiles by plt::metafile::MetafileWriter, bitmap
// files by samples::WriteDibFile (and MakeTopDown) from DIB blocks built here, RLE bits by
// plt::gdi::RleEncoder. Beside them: the forms no writer makes (12-byte core headers, longer
// info headers, hand-coded RLE streams with deltas), malformed variants (cut short, sizes and
// counts that lie), and the reduced inputs of crashes once found and fixed, named after what
// they reproduce. The profile texts of kernel_profile_fuzz/ and slide_list_fuzz/ are written
// by hand and are not touched here.
//
// What each target takes as its input:
//   metafile_fuzz        a standard metafile block, header included;
//   metafile_file_fuzz   one byte choosing the file's extension (odd: .CLP, even: .WMF, as
//                        the name here says), then the file;
//   bitmap_file_fuzz     a bitmap file (.bmp with a BITMAPFILEHEADER, .dib without);
//   dib_fuzz             the info block (header, masks, colour table) padded with zeros to
//                        1200 bytes, then the bits; the low bit of the last byte chooses
//                        DIB_PAL_COLORS (the ".pal" inputs) over DIB_RGB_COLORS.
//
// Rules: the bytes depend on nothing but this file and the writers, so a rerun writes the
// same files and `git diff` shows what a change to a writer did to the corpus. Files are
// written, never deleted: an input renamed here leaves its old file to be removed by hand.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/dib/DibLayout.h"
#include "platform/gdi/dib/RleCodec.h"
#include "platform/kernel/AtomicFile.h"
#include "platform/kernel/Kernel.h"
#include "platform/metafile/Metafile.h"
#include "tools/metafile-writer/MetafileWriter.h"
#include "tools/sample-pictures/DibFileWriter.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using plt::metafile::MetafileWriter;

fs::path corpus;
int written = 0;

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz-corpus: %s\n", what.c_str());
    std::exit(1);
}

void writeInput(const std::string& target, const std::string& name, std::span<const std::uint8_t> bytes)
{
    const fs::path path = corpus / target / name;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    const std::string_view contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!plt::kernel::writeFileAtomically(path, contents))
        fail("cannot write " + path.string());
    ++written;
}

void putU16(Bytes& b, std::size_t at, std::uint16_t v) { std::memcpy(b.data() + at, &v, 2); }
void putU32(Bytes& b, std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

template <typename T> void append(Bytes& b, const T& record)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&record);
    b.insert(b.end(), p, p + sizeof record);
}

// The first `size` bytes (all of them when there are fewer).
Bytes cut(const Bytes& b, std::size_t size)
{
    return Bytes(b.begin(), b.begin() + std::ptrdiff_t(std::min(size, b.size())));
}

// ---- DIBs ----

// A DIB as its three parts. The bits are bottom-up unless the header's height is negative.
struct Dib {
    BITMAPINFOHEADER header{};
    std::vector<RGBQUAD> table;
    Bytes bits;

    Bytes info() const
    {
        Bytes b;
        append(b, header);
        for (const RGBQUAD& q : table)
            append(b, q);
        return b;
    }
    Bytes packed() const
    {
        Bytes b = info();
        b.insert(b.end(), bits.begin(), bits.end());
        return b;
    }
};

BITMAPINFOHEADER infoHeader(int width, int height, int bitCount, DWORD compression = BI_RGB)
{
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = WORD(bitCount);
    h.biCompression = compression;
    h.biXPelsPerMeter = 2835;
    h.biYPelsPerMeter = 2835;
    return h;
}

// `count` distinct colours spread over the cube.
std::vector<RGBQUAD> colourTable(int count)
{
    std::vector<RGBQUAD> table;
    for (int i = 0; i < count; ++i)
        table.push_back({BYTE(i * 37), BYTE(255 - i * 53), BYTE(i * 91 + 17), 0});
    return table;
}

// The index of scan y (memory order), column x: diagonal bands a few pixels wide, so that
// RLE finds runs and literal stretches both.
std::uint8_t patternIndex(int x, int y, int colours) { return std::uint8_t((x / 3 + y / 2 + (x * y) % 3) % colours); }

// An indexed picture of `colours` table entries (biClrUsed says how many).
Dib indexedDib(int width, int height, int bitCount, int colours)
{
    Dib d;
    d.header = infoHeader(width, height, bitCount);
    d.header.biClrUsed = DWORD(colours);
    d.table = colourTable(colours);
    const std::size_t stride = std::size_t(plt::gdi::dibStride(std::uint64_t(width), unsigned(bitCount)));
    const int rows = height < 0 ? -height : height;
    d.bits.assign(stride * std::size_t(rows), 0);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned v = patternIndex(x, y, colours);
            std::uint8_t* row = d.bits.data() + stride * std::size_t(y);
            const int bit = x * bitCount;
            row[bit / 8] |= std::uint8_t(v << (8 - bitCount - bit % 8));
        }
    d.header.biSizeImage = DWORD(d.bits.size());
    return d;
}

// A 16-, 24- or 32-bit picture of colour gradients; 16 bits are 5-5-5 (or 5-6-5 with masks).
Dib directDib(int width, int height, int bitCount)
{
    Dib d;
    d.header = infoHeader(width, height, bitCount);
    const std::size_t stride = std::size_t(plt::gdi::dibStride(std::uint64_t(width), unsigned(bitCount)));
    const int rows = height < 0 ? -height : height;
    d.bits.assign(stride * std::size_t(rows), 0);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = d.bits.data() + stride * std::size_t(y) + std::size_t(x * bitCount / 8);
            const auto r = std::uint8_t(x * 255 / width);
            const auto g = std::uint8_t(y * 255 / rows);
            const auto b = std::uint8_t((x + y) * 16);
            if (bitCount == 16) {
                const std::uint16_t v = std::uint16_t((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
                std::memcpy(p, &v, 2);
            } else {
                p[0] = b;
                p[1] = g;
                p[2] = r;
            }
        }
    d.header.biSizeImage = DWORD(d.bits.size());
    return d;
}

// The same picture as an indexed one, its bits run-length coded by the platform's encoder.
Dib rleDib(int width, int height, int bitCount, int colours)
{
    Dib d = indexedDib(width, height, bitCount, colours);
    d.header.biCompression = bitCount == 8 ? BI_RLE8 : BI_RLE4;
    std::vector<std::uint8_t> indexes(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            indexes[std::size_t(y * width + x)] = patternIndex(x, y, colours);
    plt::gdi::RleEncoder measure({}, bitCount);
    for (int y = 0; y < height; ++y)
        measure.encodeScan(indexes.data() + y * width, width);
    measure.finish();
    d.bits.assign(measure.size(), 0);
    plt::gdi::RleEncoder encoder(d.bits, bitCount);
    for (int y = 0; y < height; ++y)
        encoder.encodeScan(indexes.data() + y * width, width);
    encoder.finish();
    d.header.biSizeImage = DWORD(d.bits.size());
    return d;
}

// A picture whose RLE stream is given code by code.
Dib handRleDib(int width, int height, int bitCount, Bytes stream)
{
    Dib d;
    d.header = infoHeader(width, height, bitCount, bitCount == 8 ? BI_RLE8 : BI_RLE4);
    d.header.biClrUsed = 16;
    d.table = colourTable(16);
    d.bits = std::move(stream);
    d.header.biSizeImage = DWORD(d.bits.size());
    return d;
}

// RLE8 of 16x8: runs, a delta right and up, an absolute stretch of odd length (padded),
// a delta of two scans, a run wider than what is left of its scan, end of bitmap.
Bytes rle8DeltaStream()
{
    return {4, 1, 0, 2, 3, 1, 0, 3, 5, 6, 7, 0, 0, 0, 0, 2, 0, 2, 16, 9, 0, 0, 2, 3, 0, 2, 5, 0, 30, 4, 0, 1};
}

// RLE4 of 12x4: a run of alternating nibbles, absolute runs of 5 and 3 pixels (nibbles
// packed two to a byte, padded to a word), a delta, end of bitmap.
Bytes rle4AbsoluteStream()
{
    return {6, 0x12, 0, 5, 0x34, 0x56, 0x70, 0, 0, 0, 0, 3, 0xAB, 0xC0, 0, 2, 2, 1, 4, 0xEE, 0, 0, 0, 1};
}

// ---- bitmap files ----

// The file WriteDibFile makes of the DIB (a 40-byte header, biSizeImage of bits).
Bytes dibFileOf(const Dib& d, bool topDown = false)
{
    const Bytes packed = d.packed();
    const HGLOBAL block = GlobalAlloc(GHND, DWORD(packed.size()));
    std::memcpy(GlobalLock(block), packed.data(), packed.size());
    GlobalUnlock(block);
    if (topDown && !samples::MakeTopDown(block))
        fail("MakeTopDown refused a picture");
    const fs::path scratch = fs::temp_directory_path() / ("fuzz-corpus-" + std::to_string(::getpid()) + ".bmp");
    if (!samples::WriteDibFile(scratch.string(), block))
        fail("WriteDibFile refused a picture");
    GlobalFree(block);
    const std::uintmax_t size = fs::file_size(scratch);
    Bytes file(size);
    std::FILE* in = std::fopen(scratch.c_str(), "rb");
    if (!in || std::fread(file.data(), 1, file.size(), in) != file.size())
        fail("cannot read back " + scratch.string());
    std::fclose(in);
    fs::remove(scratch);
    return file;
}

// A BITMAPFILEHEADER in front of `info` and `bits`, written here for headers WriteDibFile
// does not take.
Bytes bitmapFile(const Bytes& info, const Bytes& bits)
{
    BITMAPFILEHEADER f{};
    f.bfType = 0x4D42;
    f.bfSize = DWORD(sizeof f + info.size() + bits.size());
    f.bfOffBits = DWORD(sizeof f + info.size());
    Bytes b;
    append(b, f);
    b.insert(b.end(), info.begin(), info.end());
    b.insert(b.end(), bits.begin(), bits.end());
    return b;
}

// A 12-byte BITMAPCOREHEADER picture: the header, RGBTRIPLEs, the bits.
Bytes coreInfo(const Dib& d)
{
    BITMAPCOREHEADER core{12, WORD(d.header.biWidth), WORD(d.header.biHeight), 1, d.header.biBitCount};
    Bytes b;
    append(b, core);
    const std::size_t entries = std::size_t(1) << d.header.biBitCount;
    for (std::size_t i = 0; i < entries; ++i) {
        const RGBQUAD q = i < d.table.size() ? d.table[i] : RGBQUAD{};
        append(b, RGBTRIPLE{q.rgbBlue, q.rgbGreen, q.rgbRed});
    }
    return b;
}

// The 40-byte header grown to `size` bytes (52, 56, 108 or 124): masks at 40, a colour space
// ("sRGB") at 56, the rest zero.
Bytes longInfo(const Dib& d, std::uint32_t size, std::initializer_list<std::uint32_t> masks = {})
{
    Bytes b;
    BITMAPINFOHEADER h = d.header;
    h.biSize = size;
    append(b, h);
    b.resize(size, 0);
    std::size_t at = 40;
    for (std::uint32_t m : masks) {
        putU32(b, at, m);
        at += 4;
    }
    if (size >= 108)
        putU32(b, 56, 0x73524742); // LCS_sRGB
    for (const RGBQUAD& q : d.table)
        append(b, q);
    return b;
}

void bitmapFiles()
{
    const std::string t = "bitmap_file_fuzz";
    const Dib mono = indexedDib(13, 7, 1, 2);
    const Dib four = indexedDib(11, 6, 4, 16);
    const Dib eight = indexedDib(9, 8, 8, 20);
    writeInput(t, "1bit-13x7.bmp", dibFileOf(mono));
    writeInput(t, "4bit-11x6.bmp", dibFileOf(four));
    writeInput(t, "8bit-9x8-20-colours.bmp", dibFileOf(eight));
    writeInput(t, "8bit-full-table.bmp", dibFileOf(indexedDib(6, 5, 8, 256)));
    writeInput(t, "16bit-555.bmp", dibFileOf(directDib(7, 5, 16)));
    writeInput(t, "24bit-10x6.bmp", dibFileOf(directDib(10, 6, 24)));
    writeInput(t, "32bit-8x4.bmp", dibFileOf(directDib(8, 4, 32)));
    writeInput(t, "8bit-top-down.bmp", dibFileOf(eight, true));
    writeInput(t, "24bit-top-down.bmp", dibFileOf(directDib(5, 7, 24), true));
    writeInput(t, "rle8.bmp", dibFileOf(rleDib(23, 9, 8, 12)));
    writeInput(t, "rle4.bmp", dibFileOf(rleDib(21, 7, 4, 9)));
    writeInput(t, "rle8-delta.bmp", dibFileOf(handRleDib(16, 8, 8, rle8DeltaStream())));
    writeInput(t, "rle4-absolute-odd.bmp", dibFileOf(handRleDib(12, 4, 4, rle4AbsoluteStream())));

    // Headers WriteDibFile does not write.
    const Dib fullTable = indexedDib(7, 5, 8, 256);
    writeInput(t, "core-header-8bit.bmp", bitmapFile(coreInfo(fullTable), fullTable.bits));
    writeInput(t, "core-header-1bit.bmp", bitmapFile(coreInfo(mono), mono.bits));
    Bytes coreFour = coreInfo(four);
    coreFour.insert(coreFour.end(), four.bits.begin(), four.bits.end());
    writeInput(t, "core-header-4bit-no-file-header.dib", coreFour);
    writeInput(t, "info-header-no-file-header.dib", eight.packed());
    writeInput(t, "v5-header-124-24bit.bmp", bitmapFile(longInfo(directDib(6, 3, 24), 124), directDib(6, 3, 24).bits));
    Dib bitfields565 = directDib(6, 4, 16);
    bitfields565.header.biCompression = BI_BITFIELDS;
    writeInput(t, "v4-header-108-bitfields-565.bmp",
        bitmapFile(longInfo(bitfields565, 108, {0xF800, 0x07E0, 0x001F}), bitfields565.bits));
    Dib bitfields32 = directDib(5, 3, 32);
    bitfields32.header.biCompression = BI_BITFIELDS;
    Bytes masks32 = bitfields32.info();
    for (std::uint32_t m : {0x00FF0000u, 0x0000FF00u, 0x000000FFu})
        append(masks32, m);
    writeInput(t, "32bit-bitfields.bmp", bitmapFile(masks32, bitfields32.bits));

    // Malformed.
    const Bytes good = dibFileOf(eight);
    writeInput(t, "file-header-only.bmp", cut(good, 14));
    writeInput(t, "info-header-cut-short.bmp", cut(good, 14 + 22));
    writeInput(t, "bits-cut-short.bmp", cut(good, good.size() - 30));
    Bytes b = good;
    putU32(b, 14 + 8, 100000); // biHeight: rows the file does not hold
    writeInput(t, "height-lies.bmp", b);
    b = good;
    putU32(b, 14 + 4, 0xFFFFFFF0u); // biWidth negative
    writeInput(t, "width-negative.bmp", b);
    b = good;
    putU32(b, 10, 0x7FFFFFF0u); // bfOffBits past the end
    writeInput(t, "offbits-past-end.bmp", b);
    b = good;
    putU32(b, 14 + 32, 65535); // biClrUsed: a table past the end
    writeInput(t, "clrused-past-end.bmp", b);
    b = dibFileOf(indexedDib(1, 1, 8, 1));
    putU32(b, 14 + 32, 0x00010001); // biClrUsed whose high half is not part of the count
    writeInput(t, "clrused-high-half.bmp", b);
    b = cut(good, 14 + 40);
    putU32(b, 14 + 4, 0x7FFFFFFF); // width, height and bit count whose image size overflows 64 bits
    putU32(b, 14 + 8, 0x7FFFFFFF);
    putU16(b, 14 + 14, 0xFFFF);
    putU32(b, 14 + 20, 0);
    writeInput(t, "image-size-overflows.bmp", b);
    b = good;
    putU32(b, 14, 41); // biSize of no known header
    writeInput(t, "header-size-41.bmp", b);
    b = good;
    putU32(b, 14 + 20, 3); // biSizeImage smaller than the rows
    writeInput(t, "sizeimage-too-small.bmp", b);
    b = good;
    putU16(b, 14 + 14, 7); // biBitCount
    writeInput(t, "bitcount-7.bmp", b);
    Dib runsPastEdges = handRleDib(8, 4, 8, {255, 3, 0, 2, 200, 0, 0, 2, 1, 100, 0, 0, 0, 255, 1, 2, 3, 0, 1});
    writeInput(t, "rle8-runs-and-deltas-past-edges.bmp", dibFileOf(runsPastEdges));
    writeInput(t, "rle8-cut-inside-code.bmp", dibFileOf(handRleDib(8, 4, 8, {3, 1, 0, 0, 0, 2, 5})));
    Dib rleTooBig = rleDib(23, 9, 8, 12);
    Bytes bigRle = dibFileOf(rleTooBig);
    putU32(bigRle, 14 + 20, 0x00FFFFFF); // biSizeImage far past the file
    writeInput(t, "rle8-sizeimage-past-end.bmp", bigRle);
    writeInput(t, "empty", {});
}

// ---- DIB calls ----

constexpr std::size_t kDibInfoBlock = 1200;

// A dib_fuzz input: `info` padded to the info block, the bits, then (when the bits' last
// byte does not already say so) one byte whose low bit is `usage`.
Bytes dibCallInput(const Bytes& info, const Bytes& bits, UINT usage = DIB_RGB_COLORS)
{
    Bytes b = info;
    b.resize(kDibInfoBlock, 0);
    b.insert(b.end(), bits.begin(), bits.end());
    if (UINT(b.back() & 1) != usage)
        b.push_back(std::uint8_t(usage));
    return b;
}

void dibCalls()
{
    const std::string t = "dib_fuzz";
    const Dib mono = indexedDib(17, 5, 1, 2);
    const Dib four = indexedDib(9, 7, 4, 16);
    const Dib eight = indexedDib(12, 10, 8, 40);
    writeInput(t, "1bit.bin", dibCallInput(mono.info(), mono.bits));
    writeInput(t, "4bit.bin", dibCallInput(four.info(), four.bits));
    writeInput(t, "8bit.bin", dibCallInput(eight.info(), eight.bits));
    for (int bits : {16, 24, 32}) {
        const Dib d = directDib(13, 6, bits);
        writeInput(t, std::to_string(bits) + "bit.bin", dibCallInput(d.info(), d.bits));
    }
    Dib topDown = indexedDib(10, -6, 8, 16);
    writeInput(t, "8bit-top-down.bin", dibCallInput(topDown.info(), topDown.bits));
    const Dib rle8 = rleDib(19, 11, 8, 14);
    writeInput(t, "rle8.bin", dibCallInput(rle8.info(), rle8.bits));
    const Dib rle4 = rleDib(15, 9, 4, 11);
    writeInput(t, "rle4.bin", dibCallInput(rle4.info(), rle4.bits));
    const Dib delta = handRleDib(16, 8, 8, rle8DeltaStream());
    writeInput(t, "rle8-delta.bin", dibCallInput(delta.info(), delta.bits));
    const Dib absolute = handRleDib(12, 4, 4, rle4AbsoluteStream());
    writeInput(t, "rle4-absolute-odd.bin", dibCallInput(absolute.info(), absolute.bits));

    // DIB_PAL_COLORS: WORD indexes into the DC's palette instead of RGBQUADs.
    Bytes palInfo;
    append(palInfo, eight.header);
    for (std::uint16_t i = 0; i < 40; ++i)
        append(palInfo, std::uint16_t(i * 7 % 256));
    writeInput(t, "8bit-indexes.pal.bin", dibCallInput(palInfo, eight.bits, DIB_PAL_COLORS));

    Dib bitfields565 = directDib(8, 5, 16);
    bitfields565.header.biCompression = BI_BITFIELDS;
    Bytes info565 = bitfields565.info();
    for (std::uint32_t m : {0xF800u, 0x07E0u, 0x001Fu})
        append(info565, m);
    writeInput(t, "16bit-bitfields-565.bin", dibCallInput(info565, bitfields565.bits));
    Dib bitfields32 = directDib(7, 4, 32);
    bitfields32.header.biCompression = BI_BITFIELDS;
    Bytes info32 = bitfields32.info();
    for (std::uint32_t m : {0x3FF00000u, 0x000FFC00u, 0x000003FFu}) // 10-10-10
        append(info32, m);
    writeInput(t, "32bit-bitfields-10-10-10.bin", dibCallInput(info32, bitfields32.bits));
    writeInput(t, "core-header-4bit.bin", dibCallInput(coreInfo(four), four.bits));
    const Dib v5 = directDib(6, 3, 24);
    writeInput(t, "v5-header-124-24bit.bin", dibCallInput(longInfo(v5, 124), v5.bits));

    // Malformed.
    writeInput(t, "info-block-cut-short.bin", cut(eight.info(), 20));
    Bytes b = eight.info();
    putU32(b, 0, 41);
    writeInput(t, "header-size-41.bin", dibCallInput(b, eight.bits));
    b = eight.info();
    putU32(b, 32, 1000); // biClrUsed past 256 and past the info block
    writeInput(t, "clrused-1000.bin", dibCallInput(b, eight.bits));
    b = eight.info();
    putU32(b, 4, 0);
    writeInput(t, "width-zero.bin", dibCallInput(b, eight.bits));
    b = eight.info();
    putU32(b, 4, 40000); // wider than a surface may be
    writeInput(t, "width-40000.bin", dibCallInput(b, eight.bits));
    b = eight.info();
    putU32(b, 8, 0x80000000u); // the most negative height
    writeInput(t, "height-int-min.bin", dibCallInput(b, eight.bits));
    b = rle8.info();
    putU32(b, 8, std::uint32_t(-11)); // RLE is bottom-up only
    writeInput(t, "rle8-top-down.bin", dibCallInput(b, rle8.bits));
    b = rle4.info();
    putU16(b, 14, 8); // RLE4 at 8 bits
    writeInput(t, "rle4-at-8-bits.bin", dibCallInput(b, rle4.bits));
    writeInput(t, "rle8-cut-inside-code.bin", dibCallInput(delta.info(), cut(delta.bits, 7)));
    Bytes overlapping = bitfields565.info();
    for (std::uint32_t m : {0xF800u, 0x0FE0u, 0x001Fu})
        append(overlapping, m);
    writeInput(t, "bitfields-masks-overlap.bin", dibCallInput(overlapping, bitfields565.bits));
    Bytes gap = bitfields565.info();
    for (std::uint32_t m : {0xF000u, 0x0000u, 0x005Fu})
        append(gap, m);
    writeInput(t, "bitfields-mask-zero-and-gapped.bin", dibCallInput(gap, bitfields565.bits));
    b = eight.info();
    putU16(b, 14, 24); // 24 bits with a colour table that is then read as bits
    writeInput(t, "bitcount-changed-to-24.bin", dibCallInput(b, eight.bits));
    writeInput(t, "empty", {});
}

// ---- metafiles ----

constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;

std::vector<PALETTEENTRY> paletteEntries(int count, BYTE flags = 0)
{
    std::vector<PALETTEENTRY> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({BYTE(i * 16), BYTE(255 - i * 16), BYTE(i * 40), flags});
    return entries;
}

MetafileWriter shapes()
{
    MetafileWriter w;
    w.setMapMode(MM_ANISOTROPIC);
    w.setWindowOrg(0, 0);
    w.setWindowExt(200, 150);
    const int pen = w.createPenIndirect({PS_DASH, {1, 0}, kBlue});
    const int brush = w.createBrushIndirect({BS_HATCHED, kGreen, HS_DIAGCROSS});
    w.selectObject(pen);
    w.selectObject(brush);
    w.setBkMode(TRANSPARENT);
    w.moveTo(5, 5);
    w.lineTo(190, 140);
    w.rectangle(10, 10, 60, 50);
    w.roundRect(70, 10, 130, 50, 12, 8);
    w.ellipse(140, 10, 195, 50);
    w.arc(10, 60, 60, 100, 60, 80, 10, 80);
    w.chord(70, 60, 130, 100, 130, 70, 70, 90);
    w.pie(140, 60, 195, 100, 195, 80, 140, 60);
    const POINT zigzag[] = {{10, 140}, {30, 110}, {50, 140}, {70, 110}};
    w.polyline(zigzag);
    w.setPolyFillMode(WINDING);
    const int wide = w.createPenIndirect({PS_SOLID, {4, 0}, kRed});
    w.selectObject(wide);
    w.deleteObject(pen); // the slot is free again and the next object takes it
    const int solid = w.createBrushIndirect({BS_SOLID, kRed, 0});
    w.selectObject(solid);
    w.setPixel(100, 120, kBlue);
    w.floodFill(35, 30, kBlue);
    w.setRop2(R2_XORPEN);
    w.lineTo(0, 149);
    return w;
}

MetafileWriter polygons()
{
    MetafileWriter w;
    w.setWindowExt(400, 300);
    w.selectObject(w.createBrushIndirect({BS_SOLID, kBlue, 0}));
    const POINT star[] = {{200, 10}, {240, 120}, {360, 120}, {260, 190}, {300, 290}, {200, 230}, {100, 290},
        {140, 190}, {40, 120}, {160, 120}};
    w.setPolyFillMode(ALTERNATE);
    w.polygon(star);
    const POINT two[] = {{10, 10}, {90, 10}, {50, 80}, {310, 200}, {390, 200}, {390, 290}, {310, 290}};
    const int counts[] = {3, 4};
    w.setPolyFillMode(WINDING);
    w.polyPolygon(two, counts);
    return w;
}

MetafileWriter mappingAndClipping()
{
    MetafileWriter w;
    w.saveDc();
    w.setMapMode(MM_ISOTROPIC);
    w.setWindowExt(1000, 1000);
    w.setViewportExt(40, -30);
    w.setViewportOrg(0, 30);
    w.scaleWindowExt(3, 2, 2, 3);
    w.scaleViewportExt(1, 2, 5, 4);
    w.offsetWindowOrg(-20, 10);
    w.offsetViewportOrg(2, -1);
    w.intersectClipRect(0, 0, 800, 800);
    w.excludeClipRect(100, 100, 300, 300);
    const int region = w.createRectRegion(2, 2, 30, 20);
    w.selectClipRegion(region);
    w.offsetClipRgn(3, 1);
    const int brush = w.createBrushIndirect({BS_SOLID, kGreen, 0});
    w.fillRegion(region, brush);
    w.selectObject(brush);
    w.paintRegion(region);
    w.patBlt(0, 0, 900, 900, PATCOPY);
    w.restoreDc(-1);
    w.patBlt(0, 0, 10, 10, DSTINVERT);
    return w;
}

MetafileWriter text()
{
    MetafileWriter w;
    w.setTextColor(kBlue);
    w.setBkColor(kGreen);
    w.setBkMode(OPAQUE);
    w.selectObject(w.createFontIndirect("Liberation Sans", 12, FW_BOLD, false));
    w.setTextAlign(TA_CENTER | TA_BASELINE);
    w.setTextCharacterExtra(2);
    w.textOut(20, 15, "Peltrano");
    const RECT box{1, 1, 38, 28};
    const int dx[] = {5, 6, 7, 8, 9};
    w.extTextOut(2, 20, ETO_OPAQUE | ETO_CLIPPED, &box, "slide", dx);
    w.selectObject(w.createFontIndirect("DejaVu Serif", -9, 400, true));
    w.extTextOut(0, 0, 0, nullptr, "odd");
    return w;
}

MetafileWriter paletteRecords()
{
    MetafileWriter w;
    const std::vector<PALETTEENTRY> entries = paletteEntries(16, PC_RESERVED);
    const int palette = w.createPalette(entries);
    w.selectPalette(palette);
    w.realizePalette();
    w.setPaletteEntries(2, std::span(entries).subspan(0, 5));
    w.animatePalette(4, std::span(entries).subspan(3, 6));
    w.resizePalette(24);
    w.resizePalette(4);
    w.realizePalette();
    w.selectObject(w.createBrushIndirect({BS_SOLID, PALETTERGB(32, 224, 80), 0}));
    w.rectangle(0, 0, 30, 20);
    w.deleteObject(palette);
    return w;
}

MetafileWriter dibRecords()
{
    MetafileWriter w;
    w.setStretchBltMode(STRETCH_DELETESCANS);
    w.stretchDib(0, 0, 20, 15, 0, 0, 6, 5, indexedDib(6, 5, 8, 12).packed(), SRCCOPY);
    w.stretchDib(20, 15, -10, 10, 1, 1, 10, 8, rleDib(12, 9, 8, 10).packed(), SRCINVERT);
    w.dibStretchBlt(0, 15, 15, 15, 0, 0, 9, 7, indexedDib(9, 7, 4, 16).packed(), SRCCOPY);
    w.dibBitBlt(25, 0, 13, 7, 0, 0, indexedDib(13, 7, 1, 2).packed(), NOTSRCCOPY);
    w.setDibToDevice(30, 20, 8, 6, 0, 0, 0, 6, directDib(8, 6, 24).packed());
    const int pattern = w.dibCreatePatternBrush(indexedDib(8, 8, 4, 16).packed(), DIB_RGB_COLORS);
    w.selectObject(pattern);
    w.patBlt(0, 0, 40, 30, PATCOPY);
    return w;
}

// A standard metafile whose records are `bad` between two sound drawings.
Bytes around(const std::function<void(MetafileWriter&)>& bad)
{
    MetafileWriter w;
    w.patBlt(0, 0, 20, 20, BLACKNESS);
    w.createBrushIndirect({BS_SOLID, kRed, 0});
    bad(w);
    w.selectObject(0);
    w.rectangle(20, 0, 40, 20);
    return w.standard();
}

// Where the next record will start in standard().
std::size_t nextRecordAt(const MetafileWriter& w) { return w.standard().size() - 6; }

void metafileBlocks()
{
    const std::string t = "metafile_fuzz";
    writeInput(t, "shapes.wmf", shapes().standard());
    writeInput(t, "polygons.wmf", polygons().standard());
    writeInput(t, "mapping-and-clipping.wmf", mappingAndClipping().standard());
    writeInput(t, "text.wmf", text().standard());
    writeInput(t, "palette-records.wmf", paletteRecords().standard());
    writeInput(t, "dib-records.wmf", dibRecords().standard());

    // Found by this target: a CreatePalette record of 0 entries made a memcpy from a null
    // pointer (PaletteRecords.cpp, entriesOf); it now creates nothing.
    MetafileWriter emptyPalette;
    const int palette = emptyPalette.createPalette({});
    emptyPalette.selectPalette(palette);
    emptyPalette.realizePalette();
    emptyPalette.setPaletteEntries(0, {});
    emptyPalette.animatePalette(0, {});
    writeInput(t, "createpalette-0-entries-null-memcpy.wmf", emptyPalette.standard());

    // Malformed.
    const Bytes good = shapes().standard();
    writeInput(t, "header-cut-short.wmf", cut(good, 17));
    Bytes b = good;
    putU16(b, 2, 8); // mtHeaderSize
    writeInput(t, "header-size-8.wmf", b);
    b = good;
    putU16(b, 0, 3); // mtType
    writeInput(t, "type-3.wmf", b);
    b = good;
    putU16(b, 10, 0); // mtNoObjects: no slot for the objects the records create
    writeInput(t, "no-objects-but-creates.wmf", b);
    b = good;
    putU32(b, 6, 0xFFFFFFFFu); // mtSize
    writeInput(t, "mtsize-lies.wmf", b);
    writeInput(t, "no-end-record.wmf", cut(good, good.size() - 6));
    MetafileWriter sizes;
    sizes.patBlt(0, 0, 20, 20, BLACKNESS);
    const std::size_t broken = nextRecordAt(sizes);
    sizes.setBkMode(OPAQUE);
    sizes.patBlt(20, 0, 20, 20, BLACKNESS);
    for (const auto& [name, size] : {std::pair{"record-size-0.wmf", 0u}, std::pair{"record-size-2.wmf", 2u},
             std::pair{"record-size-past-end.wmf", 0x7FFFFFFFu}}) {
        b = sizes.standard();
        putU32(b, broken, size);
        writeInput(t, name, b);
    }
    writeInput(t, "polygon-count-past-record.wmf",
        around([](MetafileWriter& w) { w.record(META_POLYGON, {100, 25, 2, 30, 15, 20, 15}); }));
    writeInput(t, "polypolygon-counts-past-record.wmf",
        around([](MetafileWriter& w) { w.record(META_POLYPOLYGON, {0xFFFF, 3, 40, 25}); }));
    writeInput(t, "palette-entries-past-record.wmf",
        around([](MetafileWriter& w) { w.record(META_CREATEPALETTE, {0x300, 40, 0xFFFF, 0xFFFF}); }));
    writeInput(t, "region-scan-past-record.wmf", around([](MetafileWriter& w) {
        w.record(META_CREATEREGION, {0, 6, 0, 0, 0, 3, 0, 20, 0, 40, 20, 2, 0, 20, 20, 40, 2});
    }));
    writeInput(t, "font-cut-in-fixed-part.wmf",
        around([](MetafileWriter& w) { w.record(META_CREATEFONTINDIRECT, {20, 0, 0, 0, 400, 0}); }));
    writeInput(t, "text-longer-than-record.wmf",
        around([](MetafileWriter& w) { w.record(META_EXTTEXTOUT, {5, 25, 300, ETO_OPAQUE, 0x4241}); }));
    writeInput(t, "object-index-outside-table.wmf", around([](MetafileWriter& w) {
        w.selectObject(50);
        w.deleteObject(0xFFFF);
        w.selectPalette(7);
        w.fillRegion(9, 0);
    }));
    Dib tall = indexedDib(4, 3, 8, 12);
    tall.header.biHeight = 3000;
    Dib lyingTable = indexedDib(4, 3, 8, 12);
    lyingTable.header.biClrUsed = 255;
    writeInput(t, "dib-height-lies.wmf",
        around([&](MetafileWriter& w) { w.stretchDib(0, 0, 20, 20, 0, 0, 4, 3, tall.packed(), SRCCOPY); }));
    writeInput(t, "dib-table-past-record.wmf",
        around([&](MetafileWriter& w) { w.dibBitBlt(20, 0, 4, 3, 0, 0, lyingTable.packed(), SRCCOPY); }));
    writeInput(t, "dib-scans-past-record.wmf", around([&](MetafileWriter& w) {
        w.setDibToDevice(0, 0, 4, 3, 0, 0, 0, 300, cut(indexedDib(4, 3, 8, 12).packed(), 50));
    }));
    writeInput(t, "device-bitmap-taller-than-record.wmf", around([](MetafileWriter& w) {
        w.record(META_BITBLT, {0x0020, 0x00CC, 0, 0, 8, 8, 0, 20, 0, 8, 200, 2, 0x0101, 0xFF});
    }));
    writeInput(t, "escape-and-unknown-function.wmf", around([](MetafileWriter& w) {
        w.record(META_ESCAPE, {15, 4, 0x4241, 0x4443});
        w.record(0x0999, {1, 2, 3});
    }));
    writeInput(t, "empty", {});
}

// ---- metafile files ----

Bytes asWmf(const Bytes& file)
{
    Bytes b{0};
    b.insert(b.end(), file.begin(), file.end());
    return b;
}

Bytes asClp(const Bytes& file)
{
    Bytes b{1};
    b.insert(b.end(), file.begin(), file.end());
    return b;
}

void metafileFiles()
{
    const std::string t = "metafile_file_fuzz";
    writeInput(t, "standard-shapes.wmf", asWmf(shapes().standard()));
    writeInput(t, "placeable-polygons.wmf", asWmf(polygons().placeable(0, 0, 400, 300, 1440)));
    writeInput(t, "placeable-palette-records.wmf", asWmf(paletteRecords().placeable(0, 0, 30, 20, 96)));
    writeInput(t, "placeable-dib-records.wmf", asWmf(dibRecords().placeable(-5, -5, 40, 30, 96)));
    writeInput(t, "clipboard-text.clp", asClp(text().clipboard(MM_ANISOTROPIC, 1058, 794)));
    const std::vector<plt::metafile::ClipboardEntry> before = {
        {1, "", {'h', 'e', 'l', 'l', 'o', 0}},
        {2, "Bitmap", {0, 0, 0, 0}},
    };
    writeInput(t, "clipboard-entries-then-picture.clp", asClp(mappingAndClipping().clipboard(MM_TEXT, 40, 30, before)));

    // Malformed.
    const Bytes placeable = polygons().placeable(0, 0, 400, 300, 1440);
    writeInput(t, "placeable-cut-after-key.wmf", asWmf(cut(placeable, 10)));
    writeInput(t, "placeable-cut-in-records.wmf", asWmf(cut(placeable, placeable.size() - 20)));
    Bytes b = placeable;
    putU32(b, 22 + 6, 0x7FFFFFFFu); // mtSize past the end
    writeInput(t, "placeable-mtsize-past-end.wmf", asWmf(b));
    b = placeable;
    putU32(b, 22 + 6, 4); // mtSize shorter than a header
    writeInput(t, "placeable-mtsize-4.wmf", asWmf(b));
    b = placeable;
    putU16(b, 20, 0x1234); // checksum
    writeInput(t, "placeable-checksum-wrong.wmf", asWmf(b));
    writeInput(t, "standard-header-cut-short.wmf", asWmf(cut(shapes().standard(), 12)));
    const Bytes clipboard = text().clipboard(MM_ANISOTROPIC, 1058, 794);
    b = clipboard;
    putU16(b, 2, 0xFFFF); // entry count
    writeInput(t, "clipboard-count-lies.clp", asClp(b));
    b = clipboard;
    putU32(b, 4 + 6, 0x7FFFFFF0u); // the picture entry's data offset
    writeInput(t, "clipboard-offset-past-end.clp", asClp(b));
    b = clipboard;
    putU32(b, 4 + 2, 20); // the picture entry's length: less than METAFILEPICT and a header
    writeInput(t, "clipboard-length-20.clp", asClp(b));
    b = clipboard;
    putU32(b, 4 + 2, 0xFFFFFFF8u); // a length that wraps around with the offset
    putU32(b, 4 + 6, 0x10u);
    writeInput(t, "clipboard-length-wraps.clp", asClp(b));
    b = clipboard;
    putU16(b, 4, 2); // the picture entry says CF_BITMAP
    writeInput(t, "clipboard-without-picture.clp", asClp(b));
    b = clipboard;
    putU16(b, 0, 0xC351); // file id
    writeInput(t, "clipboard-wrong-id.clp", asClp(b));
    writeInput(t, "clipboard-bytes-as-wmf.wmf", asWmf(clipboard));
    writeInput(t, "placeable-bytes-as-clp.clp", asClp(placeable));
    writeInput(t, "empty-wmf.wmf", asWmf({}));
    writeInput(t, "empty", {});
}

} // namespace

int main(int argc, char** argv)
{
#ifdef PELTRANO_FUZZ_CORPUS_DIR
    corpus = argc > 1 ? fs::path(argv[1]) : fs::path(PELTRANO_FUZZ_CORPUS_DIR);
#else
    if (argc < 2)
        fail("usage: fuzz-corpus CORPUS_DIRECTORY");
    corpus = argv[1];
#endif
    std::error_code error;
    fs::create_directories(corpus, error);
    bitmapFiles();
    dibCalls();
    metafileBlocks();
    metafileFiles();
    std::printf("fuzz-corpus: %d inputs written under %s\n", written, corpus.c_str());
    return 0;
}
