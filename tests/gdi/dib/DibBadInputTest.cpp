// The DIB calls given headers, bits, ranges and handles that lie: they fail (0) and change
// nothing, or clip; nothing is read or written outside the blocks the header describes
// (the buffers here are exactly that long, for the address sanitizer), nothing leaks.
#include "DibFixture.h"

#include <cstdlib>

using namespace dibtest;

namespace {

// A block of exactly `n` bytes on the heap, so that one byte more shows.
struct Exact {
    explicit Exact(const Bytes& b) : size(b.size()), data(static_cast<std::uint8_t*>(std::malloc(b.size() ? b.size() : 1)))
    {
        std::copy(b.begin(), b.end(), data);
    }
    ~Exact() { std::free(data); }
    Exact(const Exact&) = delete;
    Exact& operator=(const Exact&) = delete;
    std::size_t size;
    std::uint8_t* data;
    const BITMAPINFO* bmi() const { return reinterpret_cast<const BITMAPINFO*>(data); }
};

Dib validDib()
{
    std::vector<std::uint32_t> table;
    for (int i = 0; i < 16; ++i)
        table.push_back(0x101010u * std::uint32_t(i));
    Dib d = makeDib(6, 4, 8, table);
    for (std::size_t i = 0; i < d.bits.size(); ++i)
        d.bits[i] = std::uint8_t(i % 16);
    return d;
}

void fillDifferent(const Canvas& c)
{
    for (int y = 0; y < c.surface().height(); ++y)
        for (int x = 0; x < c.surface().width(); ++x)
            SetPixel(c.dc, x, y, PALETTEINDEX(WORD(20 + x + y * 8)));
}

} // namespace

class DibBadInput : public DibTest {};

TEST_P(DibBadInput, LyingHeadersFailEveryCallAndChangeNothing)
{
    struct Case {
        const char* name;
        std::function<void(Dib&)> lie;
        UINT usage = DIB_RGB_COLORS;
    };
    const std::vector<Case> cases = {
        {"header size 0", [](Dib& d) { putU32(d.info, 0, 0); }},
        {"header size 64", [](Dib& d) { putU32(d.info, 0, 64); }},
        {"width 0", [](Dib& d) { putU32(d.info, 4, 0); }},
        {"negative width", [](Dib& d) { putU32(d.info, 4, std::uint32_t(-6)); }},
        {"width past the largest side", [](Dib& d) { putU32(d.info, 4, 70000); }},
        {"height 0", [](Dib& d) { putU32(d.info, 8, 0); }},
        {"most negative height", [](Dib& d) { putU32(d.info, 8, 0x80000000u); }},
        {"two planes", [](Dib& d) { putU16(d.info, 12, 2); }},
        {"bit count 2", [](Dib& d) { putU16(d.info, 14, 2); }},
        {"bit count 64", [](Dib& d) { putU16(d.info, 14, 64); }},
        {"unknown compression", [](Dib& d) { putU32(d.info, 16, 9); }},
        {"RLE8 at 4 bits", [](Dib& d) { putU16(d.info, 14, 4); putU32(d.info, 16, BI_RLE8); putU32(d.info, 20, 16); }},
        {"RLE8 top-down", [](Dib& d) { putU32(d.info, 8, std::uint32_t(-4)); putU32(d.info, 16, BI_RLE8); putU32(d.info, 20, 16); }},
        {"RLE8 without its size", [](Dib& d) { putU32(d.info, 16, BI_RLE8); putU32(d.info, 20, 0); }},
        {"RLE8 run past its data", [](Dib& d) {
             putU32(d.info, 16, BI_RLE8);
             d.bits = {0x00, 0x10, 1, 2, 3};
             putU32(d.info, 20, std::uint32_t(d.bits.size()));
         }},
        {"RLE4 stream cut inside a delta", [](Dib& d) {
             putU16(d.info, 14, 4);
             putU32(d.info, 16, BI_RLE4);
             d.bits = {0x04, 0x12, 0x00, 0x02, 0x01};
             putU32(d.info, 20, std::uint32_t(d.bits.size()));
         }},
        {"bitfields at 8 bits", [](Dib& d) { putU32(d.info, 16, BI_BITFIELDS); }},
        {"colour use 2", [](Dib&) {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dib d = validDib();
        d.info.resize(40 + 256 * 4); // room for any table the lie could ask for
        c.lie(d);
        d.bits.resize(std::max<std::size_t>(d.bits.size(), 64));

        Canvas target(screen, 8, 6, palette);
        fillDifferent(target);
        Canvas before(screen, 8, 6, palette);
        ASSERT_TRUE(BitBlt(before.dc, 0, 0, 8, 6, target.dc, 0, 0, SRCCOPY));
        const std::size_t bitmaps = plt::gdi::liveObjects(plt::ObjectKind::Bitmap);

        EXPECT_EQ(SetDIBits(target.dc, target.bitmap, 0, 4, d.bits.data(), d.bmi(), c.usage), 0);
        EXPECT_EQ(StretchDIBits(target.dc, 0, 0, 8, 6, 0, 0, 6, 4, d.bits.data(), d.bmi(), c.usage, SRCCOPY), 0);
        EXPECT_EQ(SetDIBitsToDevice(target.dc, 0, 0, 6, 4, 0, 0, 0, 4, d.bits.data(), d.bmi(), c.usage), 0);
        EXPECT_EQ(CreateDIBitmap(target.dc, &d.bmi()->bmiHeader, CBM_INIT, d.bits.data(), d.bmi(), c.usage), 0);
        EXPECT_EQ(firstDifference(target.surface(), before.surface()), "");
        EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::Bitmap), bitmaps);
    }
}

TEST_P(DibBadInput, ScanRangesAndCountsThatLieAreClipped)
{
    Canvas target(screen, 6, 4, palette);
    Dib d = validDib();

    // A colour count past 256 reads 256 entries and no more.
    Dib many = makeDib(6, 4, 8, std::vector<std::uint32_t>(256, 0xFFFFFF));
    putU32(many.info, 32, 100000);
    many.bits = d.bits;
    const Exact manyInfo(many.info);
    const Exact bits(d.bits);
    EXPECT_EQ(SetDIBits(target.dc, target.bitmap, 0, 4, bits.data, manyInfo.bmi(), DIB_RGB_COLORS), 4);
    EXPECT_EQ(target.colorAt(3, 2), RGB(255, 255, 255));

    // A band asked past the last scan is cut to the scans there are; one starting past
    // them writes nothing.
    const Exact info(d.info);
    EXPECT_EQ(SetDIBits(target.dc, target.bitmap, 0, 0xFFFFFFFFu, bits.data, info.bmi(), DIB_RGB_COLORS), 4);
    EXPECT_EQ(SetDIBits(target.dc, target.bitmap, 4, 1, bits.data, info.bmi(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(SetDIBits(target.dc, target.bitmap, 0xFFFFFFFFu, 0xFFFFFFFFu, bits.data, info.bmi(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(SetDIBitsToDevice(target.dc, 0, 0, 6, 4, 0, 0, 2, 100, bits.data, info.bmi(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(SetDIBitsToDevice(target.dc, 0, 0, 6, 4, 0, 0, 9, 1, bits.data, info.bmi(), DIB_RGB_COLORS), 0);

    // An index past a short colour table takes entry 0.
    Dib shortTable = makeDib(2, 1, 8, {0x0000FF, 0xFF0000});
    shortTable.bits = {1, 200, 0, 0};
    ASSERT_EQ(SetDIBits(target.dc, target.bitmap, 0, 1, shortTable.bits.data(), shortTable.bmi(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(target.colorAt(0, 3), RGB(255, 0, 0));
    EXPECT_EQ(target.colorAt(1, 3), RGB(0, 0, 255));

    // A DIB larger than the bitmap lands bottom rows on bottom rows, the rest cut away.
    Dib big = makeDib(40, 30, 24);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            setDibPixel(big, x, y, y == 29 ? 0xFF0000u : 0xFFFFFFu); // bottom row red (B, G, R bytes)
    const Exact bigBits(big.bits);
    EXPECT_EQ(SetDIBits(target.dc, target.bitmap, 0, 30, bigBits.data, big.bmi(), DIB_RGB_COLORS), 30);
    EXPECT_EQ(target.colorAt(0, 3), RGB(255, 0, 0));
    EXPECT_EQ(target.colorAt(5, 2), RGB(255, 255, 255));

    // Source rectangles and targets wholly outside draw nothing; extreme coordinates fail.
    EXPECT_EQ(StretchDIBits(target.dc, 0, 0, 6, 4, 100, 100, 6, 4, bits.data, info.bmi(), DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(target.dc, 0x7FFFFFF0, 0, 6, 4, 0, 0, 6, 4, bits.data, info.bmi(), DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(target.dc, 0, 0, 6, 4, -0x7FFFFFFF, 0, 0x7FFFFFFF, 4, bits.data, info.bmi(), DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(SetDIBitsToDevice(target.dc, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF, 0, 0, 0, 4, bits.data, info.bmi(), DIB_RGB_COLORS), 0);
}

TEST_P(DibBadInput, GetDIBitsRefusesWhatItCannotWrite)
{
    Canvas source(screen, 6, 4, palette);
    auto ask = [](std::uint32_t headerSize, int bitCount, DWORD compression, int height) {
        Bytes info(headerSize + 12 + 256 * 4, 0);
        putU32(info, 0, headerSize);
        if (headerSize == 12) {
            putU16(info, 10, std::uint16_t(bitCount));
        } else {
            putU32(info, 8, std::uint32_t(height));
            putU16(info, 14, std::uint16_t(bitCount));
            putU32(info, 16, compression);
        }
        return info;
    };
    struct Case {
        const char* name;
        Bytes info;
    };
    const Case cases[] = {
        {"bit count 7", ask(40, 7, BI_RGB, 4)},
        {"RLE8 at 4 bits", ask(40, 4, BI_RLE8, 4)},
        {"RLE4 top-down", ask(40, 4, BI_RLE4, -4)},
        {"bitfields at 24 bits", ask(40, 24, BI_BITFIELDS, 4)},
        {"unknown compression", ask(40, 8, 77, 4)},
        {"core header at 16 bits", ask(12, 16, BI_RGB, 4)},
        {"header size 20", [&] { Bytes b = ask(40, 8, BI_RGB, 4); putU32(b, 0, 20); return b; }()},
    };
    Bytes bits(4096, 0xAB);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes info = c.info;
        const Bytes original = info;
        EXPECT_EQ(GetDIBits(source.dc, source.bitmap, 0, 4, nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS), 0);
        EXPECT_EQ(GetDIBits(source.dc, source.bitmap, 0, 4, bits.data(), reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS), 0);
        EXPECT_EQ(info, original);
    }
    EXPECT_EQ(bits, Bytes(4096, 0xAB));

    // Bad handles, scans and colour use.
    Bytes info = ask(40, 8, BI_RGB, 4);
    auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());
    EXPECT_EQ(GetDIBits(source.dc, 0, 0, 4, bits.data(), bmi, DIB_RGB_COLORS), 0);
    EXPECT_EQ(GetDIBits(source.dc, HBITMAP(source.dc), 0, 4, bits.data(), bmi, DIB_RGB_COLORS), 0);
    EXPECT_EQ(GetDIBits(0, source.bitmap, 0, 4, bits.data(), bmi, DIB_RGB_COLORS), 0);
    EXPECT_EQ(GetDIBits(source.dc, source.bitmap, 0, 4, bits.data(), nullptr, DIB_RGB_COLORS), 0);
    EXPECT_EQ(GetDIBits(source.dc, source.bitmap, 0, 4, bits.data(), bmi, 5), 0);
    EXPECT_EQ(GetDIBits(source.dc, source.bitmap, 4, 1, bits.data(), bmi, DIB_RGB_COLORS), 0);

    // An RLE request whose buffer (biSizeImage) is too small fails without writing past it.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            SetPixel(source.dc, x, y, PALETTEINDEX(WORD(x * 4 + y)));
    Bytes rle = ask(40, 8, BI_RLE8, 4);
    putU32(rle, 20, 6);
    Exact small(Bytes(6, 0));
    EXPECT_EQ(GetDIBits(source.dc, source.bitmap, 0, 4, small.data, reinterpret_cast<BITMAPINFO*>(rle.data()), DIB_RGB_COLORS), 0);
    putU32(rle, 20, 0);
    EXPECT_EQ(GetDIBits(source.dc, source.bitmap, 0, 4, small.data, reinterpret_cast<BITMAPINFO*>(rle.data()), DIB_RGB_COLORS), 0);
}

TEST_P(DibBadInput, BadHandlesAndHugeBitmapsFailCleanly)
{
    Dib d = validDib();
    Canvas target(screen, 6, 4, palette);
    HBITMAP gone = CreateCompatibleBitmap(screen, 4, 4);
    ASSERT_TRUE(DeleteObject(gone));
    EXPECT_EQ(SetDIBits(target.dc, gone, 0, 4, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(SetDIBits(target.dc, GetStockObject(WHITE_BRUSH), 0, 4, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(SetDIBits(0, target.bitmap, 0, 4, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(SetDIBits(target.dc, target.bitmap, 0, 4, nullptr, d.bmi(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(SetDIBits(target.dc, target.bitmap, 0, 4, d.bits.data(), nullptr, DIB_RGB_COLORS), 0);
    EXPECT_EQ(StretchDIBits(HDC(target.bitmap), 0, 0, 6, 4, 0, 0, 6, 4, d.bits.data(), d.bmi(), DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(SetDIBitsToDevice(0, 0, 0, 6, 4, 0, 0, 0, 4, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(CreateDIBitmap(HDC(target.bitmap), &d.bmi()->bmiHeader, 0, nullptr, nullptr, 0), 0);
    EXPECT_EQ(CreateDIBitmap(screen, nullptr, 0, nullptr, nullptr, 0), 0);
    EXPECT_EQ(CreateDIBitmap(screen, &d.bmi()->bmiHeader, CBM_INIT, nullptr, d.bmi(), DIB_RGB_COLORS), 0);

    // The stock 1x1 bitmap is never written.
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP stock = SelectObject(memory, target.bitmap);
    SelectObject(memory, stock);
    DeleteDC(memory);
    EXPECT_EQ(SetDIBits(target.dc, stock, 0, 4, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 0);

    Dib wide = makeDib(40000, 1, 1);
    EXPECT_EQ(CreateDIBitmap(screen, &wide.bmi()->bmiHeader, 0, nullptr, nullptr, 0), 0);
    if (!paletteDisplay()) {
        // 32767 x 32767 true-colour pixels are more than a bitmap may hold.
        Dib huge = makeDib(1, 1, 24);
        putU32(huge.info, 4, 32767);
        putU32(huge.info, 8, 32767);
        EXPECT_EQ(CreateDIBitmap(screen, &huge.bmi()->bmiHeader, 0, nullptr, nullptr, 0), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, DibBadInput, ::testing::Values(DisplayKind::TrueColor, DisplayKind::Palette256),
    displayName);
