// The writer's three outputs: the header it counts, the placeable header it puts in front,
// and the clipboard file it wraps the picture in.
#include "MetafileTestSupport.h"

using namespace mftest;

namespace {

std::uint16_t u16(const Bytes& b, std::size_t at)
{
    std::uint16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

std::uint32_t u32(const Bytes& b, std::size_t at)
{
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Three objects at most alive at once; the longest record is the polygon's 3 + 1 + 2 * 16.
MetafileWriter sample()
{
    MetafileWriter w;
    const int pen = w.createPenIndirect({PS_SOLID, {1, 0}, 0});
    EXPECT_EQ(pen, 0);
    EXPECT_EQ(w.createBrushIndirect({BS_SOLID, 0, 0}), 1);
    w.deleteObject(pen);
    EXPECT_EQ(w.createFontIndirect("Liberation Sans", 12, FW_NORMAL, false), 0) << "the freed slot is reused";
    EXPECT_EQ(w.createPenIndirect({PS_DASH, {1, 0}, 0}), 2);
    std::vector<POINT> sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.push_back({i, i * i % 7});
    w.polygon(sixteen);
    return w;
}

TEST(MetafileWriterTest, TheHeaderCountsTheWholeFileTheTableAndTheLargestRecord)
{
    const Bytes b = sample().standard();
    ASSERT_GE(b.size(), 24u);
    EXPECT_EQ(u16(b, 0), 1);
    EXPECT_EQ(u16(b, 2), 9);
    EXPECT_EQ(u16(b, 4), 0x0300);
    EXPECT_EQ(u32(b, 6) * 2, b.size());
    EXPECT_EQ(u16(b, 10), 3);
    EXPECT_EQ(u32(b, 12), 3u + 1 + 2 * 16);
    EXPECT_EQ(u16(b, 16), 0);
    EXPECT_EQ(Bytes(b.end() - 6, b.end()), (Bytes{3, 0, 0, 0, 0, 0})) << "the end record";
}

TEST(MetafileWriterTest, APlaceableHeaderHoldsTheBoxTheInchAndTheChecksumOfItsWords)
{
    const MetafileWriter w = sample();
    const Bytes b = w.placeable(-10, 5, 300, 200, 1440);
    ASSERT_EQ(b.size(), 22 + w.standard().size());
    EXPECT_EQ(u32(b, 0), 0x9AC6CDD7u);
    EXPECT_EQ(u16(b, 4), 0);
    EXPECT_EQ(std::int16_t(u16(b, 6)), -10);
    EXPECT_EQ(u16(b, 8), 5);
    EXPECT_EQ(u16(b, 10), 300);
    EXPECT_EQ(u16(b, 12), 200);
    EXPECT_EQ(u16(b, 14), 1440);
    EXPECT_EQ(u32(b, 16), 0u);
    std::uint16_t checksum = 0;
    for (std::size_t i = 0; i < 10; ++i)
        checksum ^= u16(b, 2 * i);
    EXPECT_EQ(u16(b, 20), checksum);
    EXPECT_EQ(Bytes(b.begin() + 22, b.end()), w.standard());
}

TEST(MetafileWriterTest, AClipboardFileListsItsEntriesAndHoldsThePictureLast)
{
    const MetafileWriter w = sample();
    const plt::metafile::ClipboardEntry note{1, "", {'h', 'i', 0}};
    const Bytes b = w.clipboard(MM_ANISOTROPIC, 2540, -1270, std::span(&note, 1));
    constexpr std::size_t kEntry = 89;
    EXPECT_EQ(u16(b, 0), 0xC350);
    ASSERT_EQ(u16(b, 2), 2);
    const std::size_t text = 4;
    const std::size_t pict = 4 + kEntry;
    EXPECT_EQ(u16(b, text), 1);
    EXPECT_EQ(u32(b, text + 2), 3u);
    EXPECT_EQ(u32(b, text + 6), 4 + 2 * kEntry);
    EXPECT_EQ(Bytes(b.begin() + 4 + 2 * kEntry, b.begin() + 4 + 2 * kEntry + 3), note.data);
    EXPECT_EQ(u16(b, pict), 3);
    const std::size_t length = u32(b, pict + 2);
    const std::size_t offset = u32(b, pict + 6);
    EXPECT_EQ(offset, 4 + 2 * kEntry + 3);
    ASSERT_EQ(offset + length, b.size());
    EXPECT_EQ(u16(b, offset), MM_ANISOTROPIC);
    EXPECT_EQ(u16(b, offset + 2), 2540);
    EXPECT_EQ(std::int16_t(u16(b, offset + 4)), -1270);
    EXPECT_EQ(u16(b, offset + 6), 0);
    EXPECT_EQ(Bytes(b.begin() + std::ptrdiff_t(offset) + 8, b.end()), w.standard());
}

} // namespace
