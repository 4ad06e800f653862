// Data that is no metafile, records that lie about their sizes or their contents: refused,
// cut short or skipped, never read out of bounds, and nothing left behind.
#include "MetafileTestSupport.h"

#include <functional>

using namespace mftest;

namespace {

class MalformedMetafileTest : public MetafileTest {};

constexpr std::size_t kEndRecordBytes = 6;
constexpr COLORREF kBlack = RGB(0, 0, 0);

void putU32(Bytes& b, std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
void putU16(Bytes& b, std::size_t at, std::uint16_t v) { std::memcpy(b.data() + at, &v, 2); }

// Where the next record written will start in standard().
std::size_t nextRecordAt(const MetafileWriter& w) { return w.standard().size() - kEndRecordBytes; }

void leftMark(MetafileWriter& w) { w.patBlt(0, 0, 20, 20, BLACKNESS); }
void rightMark(MetafileWriter& w) { w.patBlt(40, 0, 20, 20, BLACKNESS); }

bool marked(Canvas& c, int x) { return GetPixel(c.dc, x + 10, 10) == kBlack; }

TEST_P(MalformedMetafileTest, DataThatIsNoMetafileIsRefusedAndTheBlockStaysTheCallers)
{
    MetafileWriter w;
    leftMark(w);
    const Bytes good = w.standard();
    const std::vector<std::pair<const char*, std::function<Bytes()>>> cases = {
        {"one byte", [&] { return Bytes(good.begin(), good.begin() + 1); }},
        {"a header cut short", [&] { return Bytes(good.begin(), good.begin() + 17); }},
        {"mtType 0", [&] { Bytes b = good; putU16(b, 0, 0); return b; }},
        {"mtType 3", [&] { Bytes b = good; putU16(b, 0, 3); return b; }},
        {"mtHeaderSize 8", [&] { Bytes b = good; putU16(b, 2, 8); return b; }},
        {"mtHeaderSize 10", [&] { Bytes b = good; putU16(b, 2, 10); return b; }},
        {"a placeable header in front", [&] { return w.placeable(0, 0, 20, 20, 96); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        const Bytes bytes = make();
        const HGLOBAL block = blockOf(bytes);
        EXPECT_EQ(SetMetaFileBits(block), 0);
        ASSERT_EQ(GlobalSize(block), bytes.size());
        const auto* kept = static_cast<const std::uint8_t*>(GlobalLock(block));
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), kept)) << "the block is unchanged";
        GlobalUnlock(block);
        EXPECT_EQ(GlobalFree(block), 0);
    }
}

int countRecords(HDC, HANDLETABLE*, METARECORD*, int, LPARAM) { return 1; }

TEST_P(MalformedMetafileTest, ARecordSizeThatCannotBeEndsThePlaybackAfterWhatWasSound)
{
    MetafileWriter w;
    leftMark(w);
    const std::size_t broken = nextRecordAt(w);
    w.setBkMode(OPAQUE);
    rightMark(w);
    const Bytes good = w.standard();
    const std::uint32_t wordsLeft = std::uint32_t((good.size() - broken) / 2);
    for (std::uint32_t size : {0u, 1u, 2u, wordsLeft + 1, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(size);
        Bytes bytes = good;
        putU32(bytes, broken, size);
        Canvas canvas(60, 20);
        EXPECT_FALSE(play(canvas.dc, bytes));
        EXPECT_TRUE(marked(canvas, 0)) << "the records before it are drawn";
        EXPECT_FALSE(marked(canvas, 40)) << "nothing after it is";
        const HMETAFILE mf = metafileOf(bytes);
        EXPECT_FALSE(EnumMetaFile(canvas.dc, mf, countRecords, 0));
        DeleteMetaFile(mf);
    }
}

TEST_P(MalformedMetafileTest, DataEndingWithoutTheEndRecordPlaysWhatItHoldsAndFails)
{
    MetafileWriter w;
    leftMark(w);
    rightMark(w);
    const Bytes good = w.standard();
    for (std::size_t cut : {kEndRecordBytes, kEndRecordBytes - 1, std::size_t(1)}) {
        SCOPED_TRACE(cut);
        Canvas canvas(60, 20);
        EXPECT_FALSE(play(canvas.dc, Bytes(good.begin(), good.end() - std::ptrdiff_t(cut))));
        EXPECT_TRUE(marked(canvas, 0));
        EXPECT_TRUE(marked(canvas, 40));
    }
}

TEST_P(MalformedMetafileTest, AnMtSizeThatLiesIsIgnored)
{
    MetafileWriter w;
    leftMark(w);
    rightMark(w);
    for (std::uint32_t size : {0u, 9u, 12u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(size);
        Bytes bytes = w.standard();
        putU32(bytes, 6, size);
        Canvas canvas(60, 20);
        EXPECT_TRUE(play(canvas.dc, bytes));
        EXPECT_TRUE(marked(canvas, 0));
        EXPECT_TRUE(marked(canvas, 40));
    }
}

// Records whose parameters do not hold what they claim: each is skipped, and the picture
// around it plays as if it were not there.
TEST_P(MalformedMetafileTest, RecordsThatClaimMoreThanTheyHoldAreSkipped)
{
    dibtest::Dib lyingHeight = colourGrid(4, 3);
    dibtest::putU32(lyingHeight.info, 8, 3000);
    dibtest::Dib lyingTable = colourGrid(4, 3);
    dibtest::putU32(lyingTable.info, 32, 255);
    dibtest::Dib unknownHeader = colourGrid(4, 3);
    dibtest::putU32(unknownHeader.info, 0, 41);
    Bytes truncated = packed(colourGrid(4, 3));
    truncated.resize(truncated.size() - 2);

    using Bad = std::function<void(MetafileWriter&)>;
    const std::vector<std::pair<const char*, Bad>> cases = {
        {"polygon count past the record", [](MetafileWriter& w) { w.record(META_POLYGON, {100, 25, 2, 30, 15, 20, 15}); }},
        {"polyline count past the record", [](MetafileWriter& w) { w.record(META_POLYLINE, {0xFFFF, 25, 2, 30, 15}); }},
        {"polypolygon counts past the record",
            [](MetafileWriter& w) { w.record(META_POLYPOLYGON, {2, 3, 40, 25, 2, 30, 15, 20, 15}); }},
        {"polypolygon polygon count past the record", [](MetafileWriter& w) { w.record(META_POLYPOLYGON, {0xFFFF, 3}); }},
        {"object index outside the table", [](MetafileWriter& w) { w.selectObject(50); }},
        {"deletion outside the table", [](MetafileWriter& w) { w.deleteObject(0xFFFF); }},
        {"text longer than the record", [](MetafileWriter& w) { w.record(META_TEXTOUT, {200, 0x4241, 5, 25}); }},
        {"extended text longer than the record",
            [](MetafileWriter& w) { w.record(META_EXTTEXTOUT, {5, 25, 300, 0, 0x4241}); }},
        {"extended text whose rectangle is missing",
            [](MetafileWriter& w) { w.record(META_EXTTEXTOUT, {5, 25, 0, ETO_OPAQUE, 20, 0}); }},
        {"a rectangle of two words", [](MetafileWriter& w) { w.record(META_RECTANGLE, {15, 35}); }},
        {"a colour of one word", [](MetafileWriter& w) { w.record(META_SETBKCOLOR, {0x00FF}); }},
        {"a DIB cut short", [&](MetafileWriter& w) { w.stretchDib(20, 0, 20, 20, 0, 0, 4, 3, truncated, SRCCOPY); }},
        {"a DIB taller than its bits",
            [&](MetafileWriter& w) { w.stretchDib(20, 0, 20, 20, 0, 0, 4, 3, packed(lyingHeight), SRCCOPY); }},
        {"a DIB colour table past the record",
            [&](MetafileWriter& w) { w.dibBitBlt(20, 0, 4, 3, 0, 0, packed(lyingTable), SRCCOPY); }},
        {"a DIB header of no known size",
            [&](MetafileWriter& w) { w.dibStretchBlt(20, 0, 20, 20, 0, 0, 4, 3, packed(unknownHeader), SRCCOPY); }},
        {"DIB scans past the record",
            [&](MetafileWriter& w) { w.setDibToDevice(20, 0, 4, 3, 0, 0, 0, 3, truncated); }},
        {"a device bitmap taller than the record",
            [](MetafileWriter& w) { w.record(META_BITBLT, {0x0020, 0x00CC, 0, 0, 8, 8, 0, 20, 0, 8, 200, 2, 0x0101, 0xFF}); }},
        {"a region scan past the record",
            [](MetafileWriter& w) { w.record(META_CREATEREGION, {0, 6, 0, 0, 0, 3, 0, 20, 0, 40, 20, 2, 0, 20, 20, 40, 2}); }},
        {"a region scan of an odd count",
            [](MetafileWriter& w) { w.record(META_CREATEREGION, {0, 6, 0, 0, 0, 1, 0, 20, 0, 40, 20, 1, 0, 20, 20, 1}); }},
        {"a palette of more entries than the record",
            [](MetafileWriter& w) { w.record(META_CREATEPALETTE, {0x300, 40, 0xFFFF, 0xFFFF}); }},
        {"a font cut inside its fixed part", [](MetafileWriter& w) { w.record(META_CREATEFONTINDIRECT, {20, 0, 0, 0, 400, 0}); }},
        {"an unknown function", [](MetafileWriter& w) { w.record(0x0999, {1, 2, 3}); }},
        {"an escape", [](MetafileWriter& w) { w.record(META_ESCAPE, {15, 4, 0x4241, 0x4443}); }},
    };
    MetafileWriter around;
    leftMark(around);
    rightMark(around);
    for (const auto& [name, bad] : cases) {
        SCOPED_TRACE(name);
        MetafileWriter w;
        leftMark(w);
        w.createBrushIndirect({BS_SOLID, RGB(255, 0, 0), 0});
        bad(w);
        w.selectObject(0);
        rightMark(w);
        Canvas withBad(60, 30);
        EXPECT_TRUE(play(withBad.dc, w.standard()));
        Canvas without(60, 30);
        MetafileWriter clean;
        leftMark(clean);
        clean.createBrushIndirect({BS_SOLID, RGB(255, 0, 0), 0});
        clean.selectObject(0);
        rightMark(clean);
        EXPECT_TRUE(play(without.dc, clean.standard()));
        expectSamePixels(withBad, without);
    }
}

TEST_P(MalformedMetafileTest, AnObjectThePlatformRefusesStillTakesItsSlot)
{
    Canvas canvas(40, 20);
    const HBITMAP stripes = CreateBitmap(8, 8, 1, 1, nullptr); // its handle written into a record
    Bytes truncated = packed(colourGrid(8, 8));
    truncated.resize(60);
    MetafileWriter w;
    w.createBrushIndirect({BS_PATTERN, 0, int(stripes)});
    w.createBrushIndirect({BS_DIBPATTERN, 0, 0});
    w.dibCreatePatternBrush(truncated, DIB_RGB_COLORS);
    w.createPenIndirect({99, {1, 0}, 0});
    const int red = w.createBrushIndirect({BS_SOLID, RGB(255, 0, 0), 0});
    ASSERT_EQ(red, 4);
    w.selectObject(red);
    w.rectangle(0, 0, 20, 20);
    w.selectObject(0);
    w.rectangle(20, 0, 40, 20);
    EXPECT_TRUE(play(canvas.dc, w.standard()));
    EXPECT_EQ(GetPixel(canvas.dc, 10, 10), RGB(255, 0, 0)) << "slot 4 still names the red brush";
    EXPECT_EQ(GetPixel(canvas.dc, 30, 10), RGB(255, 255, 255)) << "a refused brush fills nothing, never with a handle read from the record";
    DeleteObject(stripes);
}

// A creation record the player skips (cut short, unreadable, or of a kind it does not make)
// still fills its slot, with an object that draws nothing: the red brush made after it keeps
// the index the writer gave it, and the stand-in, selected, made the clip or painted, leaves
// the drawing as it was (a brush stand-in is the null brush).
TEST_P(MalformedMetafileTest, ASkippedCreationRecordStillTakesItsSlot)
{
    constexpr COLORREF kRed = RGB(255, 0, 0);
    constexpr COLORREF kWhite = RGB(255, 255, 255);
    struct Case {
        const char* name;
        std::uint16_t function;
        std::vector<std::uint16_t> words;
        COLORREF afterSelectingIt; // inside a rectangle drawn with the stand-in selected
    };
    const Case cases[] = {
        {"a pen of two words", META_CREATEPENINDIRECT, {0, 1}, kRed},
        {"a brush of one word", META_CREATEBRUSHINDIRECT, {0}, kWhite},
        {"a font cut inside its fixed part", META_CREATEFONTINDIRECT, {20, 0, 0, 0, 400, 0}, kRed},
        {"a region scan past the record", META_CREATEREGION,
            {0, 6, 0, 0, 0, 3, 0, 20, 0, 40, 20, 2, 0, 20, 20, 40, 2}, kRed},
        {"a palette of more entries than the record", META_CREATEPALETTE, {0x300, 40, 0xFFFF, 0xFFFF}, kRed},
        {"an old brush record", META_CREATEBRUSH, {0, 0, 0}, kWhite},
        {"a device bitmap", META_CREATEBITMAP, {8, 8, 2, 1, 1, 0xFF00, 0x00FF, 0xFF00, 0x00FF}, kRed},
        {"a device bitmap, indirect", META_CREATEBITMAPINDIRECT, {0, 8, 8, 2, 0x0101, 0, 0, 0xFF00}, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MetafileWriter w;
        const int standIn = w.createRecord(c.function, c.words);
        const int red = w.createBrushIndirect({BS_SOLID, kRed, 0});
        ASSERT_EQ(red, standIn + 1);
        w.selectObject(w.createPenIndirect({PS_NULL, {0, 0}, 0}));
        w.selectObject(red);
        w.rectangle(0, 0, 21, 21);
        w.selectObject(standIn);
        w.selectClipRegion(standIn);
        w.fillRegion(standIn, red);
        w.rectangle(20, 0, 41, 21);
        w.deleteObject(standIn);
        Canvas canvas(60, 20);
        EXPECT_TRUE(play(canvas.dc, w.standard()));
        EXPECT_EQ(GetPixel(canvas.dc, 10, 10), kRed) << "the index after the skipped record names the red brush";
        EXPECT_EQ(GetPixel(canvas.dc, 30, 10), c.afterSelectingIt);
    }
}

TEST_P(MalformedMetafileTest, ObjectsBeyondATableTooSmallAreDeletedAtOnce)
{
    MetafileWriter w;
    w.selectObject(w.createPenIndirect({PS_SOLID, {1, 0}, RGB(255, 0, 0)}));
    w.selectObject(w.createBrushIndirect({BS_SOLID, RGB(0, 0, 255), 0}));
    w.rectangle(0, 0, 20, 20);
    Bytes bytes = w.standard();
    putU16(bytes, 10, 1); // mtNoObjects: room for the pen only
    Canvas canvas(20, 20);
    EXPECT_TRUE(play(canvas.dc, bytes));
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 10, 10), RGB(255, 255, 255)) << "the brush had no slot";
}

INSTANTIATE_TEST_SUITE_P(BothDisplays, MalformedMetafileTest,
    ::testing::Values(DisplayKind::TrueColor, DisplayKind::Palette256), displayName);

} // namespace
