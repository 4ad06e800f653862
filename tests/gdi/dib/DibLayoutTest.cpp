// Parsing of DIB info blocks: what a valid header yields, and a refusal by name for every
// way a header can lie.
#include "platform/gdi/dib/DibLayout.h"

#include "DibFixture.h"

using namespace dibtest;
using plt::gdi::DibLayout;
using plt::gdi::parseDibInfo;

namespace {

plt::gdi::DibResult<DibLayout> parse(const Bytes& info, UINT usage = DIB_RGB_COLORS)
{
    return parseDibInfo(info, usage);
}

} // namespace

TEST(DibLayout, ValidHeadersGiveTheirShape)
{
    struct Case {
        const char* name;
        Dib dib;
        UINT usage;
        int colorCount;
        std::size_t infoBytes;
        std::size_t stride;
        bool topDown;
    };
    Dib clrUsedZero = makeDib(10, 3, 4);
    clrUsedZero.info.resize(40 + 16 * 4);
    Dib clrUsedLarge = makeDib(10, 3, 8);
    putU32(clrUsedLarge.info, 32, 5000);
    clrUsedLarge.info.resize(40 + 256 * 4);
    // biClrUsed is a 16-bit count: its high half is not part of it.
    Dib clrUsedHighOne = makeDib(1, 1, 8, {0x123456});
    putU32(clrUsedHighOne.info, 32, 0x00010001);
    Dib clrUsedHighZero = makeDib(10, 3, 8);
    putU32(clrUsedHighZero.info, 32, 0x00010000);
    clrUsedHighZero.info.resize(40 + 256 * 4);
    Dib bitfields = makeDib(3, 3, 16, {}, BI_BITFIELDS);
    bitfields.info.resize(52);
    putU32(bitfields.info, 40, 0xF800);
    putU32(bitfields.info, 44, 0x07E0);
    putU32(bitfields.info, 48, 0x001F);
    Dib v5 = makeDib(3, 3, 32, {}, BI_BITFIELDS, 124);
    putU32(v5.info, 40, 0x3FF00000);
    putU32(v5.info, 44, 0x000FFC00);
    putU32(v5.info, 48, 0x000003FF);
    const Case cases[] = {
        {"1-bit, 2 colours", makeDib(33, 2, 1, {0, 0xFFFFFF}), DIB_RGB_COLORS, 2, 48, 8, false},
        {"4-bit, clrUsed 0 means 16", clrUsedZero, DIB_RGB_COLORS, 16, 104, 8, false},
        {"8-bit, clrUsed past 256 is clamped", clrUsedLarge, DIB_RGB_COLORS, 256, 1064, 12, false},
        {"8-bit, clrUsed 0x00010001 is 1", clrUsedHighOne, DIB_RGB_COLORS, 1, 44, 4, false},
        {"8-bit, clrUsed 0x00010000 is 0: 256", clrUsedHighZero, DIB_RGB_COLORS, 256, 1064, 12, false},
        {"8-bit palette indexes", makePalDib(5, 2, 8, {1, 2, 3}), DIB_PAL_COLORS, 3, 46, 8, false},
        {"24-bit top-down", makeDib(5, -7, 24), DIB_RGB_COLORS, 0, 40, 16, true},
        {"core 8-bit", makeDib(5, 2, 8, std::vector<std::uint32_t>(256), BI_RGB, 12), DIB_RGB_COLORS, 256, 12 + 768, 8, false},
        {"16-bit bitfields after a 40-byte header", bitfields, DIB_RGB_COLORS, 0, 52, 8, false},
        {"32-bit bitfields inside a 124-byte header", v5, DIB_RGB_COLORS, 0, 124, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto layout = parse(c.dib.info, c.usage);
        ASSERT_TRUE(layout) << layout.reason();
        EXPECT_EQ(int(layout->colorCount), c.colorCount);
        EXPECT_EQ(layout->infoBytes, c.infoBytes);
        EXPECT_EQ(layout->stride, c.stride);
        EXPECT_EQ(layout->topDown, c.topDown);
    }
}

TEST(DibLayout, LyingHeadersAreRefusedByName)
{
    struct Case {
        const char* reason;
        std::function<void(Bytes&)> lie;
        UINT usage = DIB_RGB_COLORS;
    };
    const std::vector<Case> cases = {
        {"DIB header of an unknown size", [](Bytes& b) { putU32(b, 0, 41); }},
        {"DIB header of an unknown size", [](Bytes& b) { putU32(b, 0, 0); }},
        {"DIB header longer than the block that holds it", [](Bytes& b) { putU32(b, 0, 124); b.resize(100); }},
        {"colour use neither DIB_RGB_COLORS nor DIB_PAL_COLORS", [](Bytes&) {}, 2},
        {"DIB with a plane count other than 1", [](Bytes& b) { putU16(b, 12, 3); }},
        {"DIB width not positive", [](Bytes& b) { putU32(b, 4, 0); }},
        {"DIB width not positive", [](Bytes& b) { putU32(b, 4, std::uint32_t(-8)); }},
        {"DIB height of 0", [](Bytes& b) { putU32(b, 8, 0); }},
        {"DIB side larger than a bitmap may be", [](Bytes& b) { putU32(b, 4, 40000); }},
        {"DIB side larger than a bitmap may be", [](Bytes& b) { putU32(b, 8, 0x80000000u); }},
        {"DIB bit count other than 1, 4, 8, 16, 24 or 32", [](Bytes& b) { putU16(b, 14, 7); }},
        {"DIB bit count other than 1, 4, 8, 16, 24 or 32", [](Bytes& b) { putU16(b, 14, 0); }},
        {"DIB compression not supported", [](Bytes& b) { putU32(b, 16, 4); }},
        {"BI_RLE8 with a bit count other than 8", [](Bytes& b) { putU16(b, 14, 4); putU32(b, 16, BI_RLE8); }},
        {"BI_RLE4 with a bit count other than 4", [](Bytes& b) { putU32(b, 16, BI_RLE4); }},
        {"run-length encoded DIB stored top-down", [](Bytes& b) { putU32(b, 16, BI_RLE8); putU32(b, 8, std::uint32_t(-4)); }},
        {"BI_BITFIELDS with a bit count other than 16 or 32", [](Bytes& b) { putU16(b, 14, 24); putU32(b, 16, BI_BITFIELDS); }},
        {"BI_BITFIELDS with a zero colour mask", [](Bytes& b) { putU16(b, 14, 16); putU32(b, 16, BI_BITFIELDS); putU32(b, 40, 0xF800); putU32(b, 44, 0); putU32(b, 48, 0x1F); }},
        {"BI_BITFIELDS mask wider than the pixel", [](Bytes& b) { putU16(b, 14, 16); putU32(b, 16, BI_BITFIELDS); putU32(b, 40, 0x1F800); putU32(b, 44, 0x7E0); putU32(b, 48, 0x1F); }},
        {"BI_BITFIELDS mask with a gap", [](Bytes& b) { putU16(b, 14, 32); putU32(b, 16, BI_BITFIELDS); putU32(b, 40, 0xF0F000); putU32(b, 44, 0xF00); putU32(b, 48, 0xFF); }},
        {"BI_BITFIELDS masks overlap", [](Bytes& b) { putU16(b, 14, 32); putU32(b, 16, BI_BITFIELDS); putU32(b, 40, 0xFF0000); putU32(b, 44, 0x1FF00); putU32(b, 48, 0xFF); }},
        {"core header with a bit count other than 1, 4, 8 or 24", [](Bytes& b) { b.assign(12 + 768, 0); putU32(b, 0, 12); putU16(b, 4, 2); putU16(b, 6, 2); putU16(b, 8, 1); putU16(b, 10, 32); }},
        {"DIB colour table past the end of the info block", [](Bytes& b) { putU32(b, 32, 0); b.resize(40 + 100 * 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Dib d = makeDib(6, 4, 8, std::vector<std::uint32_t>(256));
        d.info.resize(40 + 256 * 4);
        c.lie(d.info);
        auto layout = parse(d.info, c.usage);
        ASSERT_FALSE(layout);
        EXPECT_STREQ(layout.reason(), c.reason);
    }
}
