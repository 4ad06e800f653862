// Enumeration: the records in file order with the playback's handle table, callbacks that
// play or stop, and what a playback leaves of the DC when it ends.
#include "MetafileTestSupport.h"

#include "platform/gdi/GdiState.h"

#include <vector>

using namespace mftest;

namespace {

class EnumMetaFileTest : public MetafileTest {};

plt::gdi::DcState& stateOf(HDC dc) { return plt::gdi::gdiState().dcs.get(dc)->state(); }

// What a callback saw of each record: its function, the table's size, and the kinds of
// the table's objects once the record was played.
struct Seen {
    WORD function;
    int slots;
    std::vector<plt::ObjectKind> kinds;
};

// LPARAM is 32 bits wide: a callback finds its state through a global, and checks the
// value it was given.
constexpr LPARAM kCallerValue = 0x5EED;

struct Recorder {
    std::vector<Seen> seen;
    bool playRecords = true;
    std::size_t stopAfter = SIZE_MAX;
};
Recorder* recording = nullptr;

int recordAndPlay(HDC dc, HANDLETABLE* table, METARECORD* record, int slots, LPARAM data)
{
    EXPECT_EQ(data, kCallerValue);
    Recorder& recorder = *recording;
    if (recorder.playRecords)
        PlayMetaFileRecord(dc, table, record, UINT(slots));
    Seen s{record->rdFunction, slots, {}};
    for (int i = 0; i < slots; ++i)
        s.kinds.push_back(plt::kindOfHandle(reinterpret_cast<const HGDIOBJ*>(table)[i]));
    recorder.seen.push_back(s);
    return recorder.seen.size() < recorder.stopAfter ? 1 : 0;
}

BOOL enumerate(HDC dc, HMETAFILE mf, Recorder& recorder)
{
    recording = &recorder;
    const BOOL result = EnumMetaFile(dc, mf, recordAndPlay, kCallerValue);
    recording = nullptr;
    return result;
}

// A picture whose records create, select and delete objects, reusing a freed slot.
MetafileWriter objectPicture()
{
    MetafileWriter w;
    const int pen = w.createPenIndirect({PS_SOLID, {2, 0}, RGB(255, 0, 0)});
    const int brush = w.createBrushIndirect({BS_SOLID, RGB(0, 0, 255), 0});
    w.selectObject(pen);
    w.selectObject(brush);
    w.rectangle(5, 5, 60, 40);
    w.deleteObject(pen);
    const int font = w.createFontIndirect("Liberation Sans", 16, FW_NORMAL, false);
    EXPECT_EQ(font, pen) << "the writer reuses the first free slot, as playback does";
    w.selectObject(font);
    w.textOut(10, 50, "abc");
    return w;
}

TEST_P(EnumMetaFileTest, TheCallbackSeesEveryRecordInOrderWithTheTableAsPlayed)
{
    const MetafileWriter w = objectPicture();
    const Bytes bytes = w.standard();
    Canvas enumerated(80, 70);
    Canvas played(80, 70);
    const HMETAFILE mf = metafileOf(bytes);
    Recorder recorder;
    EXPECT_TRUE(enumerate(enumerated.dc, mf, recorder));
    EXPECT_TRUE(PlayMetaFile(played.dc, mf));
    DeleteMetaFile(mf);

    using K = plt::ObjectKind;
    const std::vector<std::pair<WORD, std::vector<K>>> expected = {
        {META_CREATEPENINDIRECT, {K::Pen, K::None}},
        {META_CREATEBRUSHINDIRECT, {K::Pen, K::Brush}},
        {META_SELECTOBJECT, {K::Pen, K::Brush}},
        {META_SELECTOBJECT, {K::Pen, K::Brush}},
        {META_RECTANGLE, {K::Pen, K::Brush}},
        {META_DELETEOBJECT, {K::None, K::Brush}},
        {META_CREATEFONTINDIRECT, {K::Font, K::Brush}},
        {META_SELECTOBJECT, {K::Font, K::Brush}},
        {META_TEXTOUT, {K::Font, K::Brush}},
    };
    ASSERT_EQ(recorder.seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recorder.seen[i].function, expected[i].first);
        EXPECT_EQ(recorder.seen[i].slots, 2);
        EXPECT_EQ(recorder.seen[i].kinds, expected[i].second);
    }
    expectSamePixels(enumerated, played);
}

TEST_P(EnumMetaFileTest, ACallbackReturningZeroStopsAndTheObjectsMadeSoFarAreDeleted)
{
    const Bytes bytes = objectPicture().standard();
    Canvas canvas(80, 70);
    const HGDIOBJ pen = stateOf(canvas.dc).pen;
    const HMETAFILE mf = metafileOf(bytes);
    Recorder recorder;
    recorder.stopAfter = 3; // after the pen is selected
    EXPECT_FALSE(enumerate(canvas.dc, mf, recorder));
    EXPECT_EQ(recorder.seen.size(), 3u);
    EXPECT_EQ(stateOf(canvas.dc).pen, pen) << "the DC's own pen is selected back";
    EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::Pen), 0u);
    EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::Brush), 0u);
    DeleteMetaFile(mf);
}

TEST_P(EnumMetaFileTest, EnumeratingWithoutPlayingDrawsAndMakesNothing)
{
    const Bytes bytes = objectPicture().standard();
    Canvas canvas(80, 70);
    const HMETAFILE mf = metafileOf(bytes);
    Recorder recorder;
    recorder.playRecords = false;
    EXPECT_TRUE(enumerate(canvas.dc, mf, recorder));
    DeleteMetaFile(mf);
    EXPECT_EQ(recorder.seen.size(), 9u);
    for (const Seen& s : recorder.seen)
        EXPECT_EQ(s.kinds, std::vector<plt::ObjectKind>(2, plt::ObjectKind::None));
    EXPECT_TRUE(canvas.notWhite().empty());
}

TEST_P(EnumMetaFileTest, TheEndPutsBackTheDcsObjectsAndItsSavedStates)
{
    Canvas canvas(80, 70);
    std::vector<PALETTEENTRY> entries = {{10, 20, 30, 0}, {40, 50, 60, 0}};
    std::vector<std::uint8_t> storage(4 + 4 * entries.size());
    auto* lp = reinterpret_cast<LOGPALETTE*>(storage.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = WORD(entries.size());
    std::memcpy(lp->palPalEntry, entries.data(), 4 * entries.size());
    const HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    const HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    const LOGFONT lf{12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Liberation Mono"};
    const HFONT font = CreateFontIndirect(&lf);
    const HPALETTE palette = CreatePalette(lp);
    const HGDIOBJ oldPen = SelectObject(canvas.dc, pen);
    const HGDIOBJ oldBrush = SelectObject(canvas.dc, brush);
    const HGDIOBJ oldFont = SelectObject(canvas.dc, font);
    const HPALETTE oldPalette = SelectPalette(canvas.dc, palette, TRUE);
    SetMapMode(canvas.dc, MM_LOMETRIC);
    SaveDC(canvas.dc);
    SetMapMode(canvas.dc, MM_TEXT);

    MetafileWriter w;
    w.restoreDc(-1); // would reach the caller's saved state
    w.restoreDc(1);  // the first save of the picture's own: there is none
    const int ownPen = w.createPenIndirect({PS_SOLID, {1, 0}, RGB(255, 0, 0)});
    w.selectObject(ownPen);
    w.selectObject(w.createBrushIndirect({BS_SOLID, RGB(0, 255, 0), 0}));
    w.selectObject(w.createFontIndirect("Liberation Serif", 20, FW_BOLD, false));
    const std::vector<PALETTEENTRY> own = {{255, 0, 0, 0}};
    w.selectPalette(w.createPalette(own));
    w.saveDc();
    w.saveDc();
    w.deleteObject(ownPen); // while selected
    w.rectangle(2, 2, 30, 30);
    EXPECT_TRUE(play(canvas.dc, w.standard()));

    const plt::gdi::DcState& s = stateOf(canvas.dc);
    EXPECT_EQ(s.pen, pen);
    EXPECT_EQ(s.brush, brush);
    EXPECT_EQ(s.font, font);
    EXPECT_EQ(s.palette, palette);
    EXPECT_TRUE(s.paletteBackground);
    EXPECT_EQ(plt::gdi::gdiState().dcs.get(canvas.dc)->savedStates().size(), 1u)
        << "the picture's saves are dropped, the caller's stays";
    EXPECT_EQ(GetMapMode(canvas.dc), MM_TEXT);
    EXPECT_TRUE(RestoreDC(canvas.dc, -1));
    EXPECT_EQ(GetMapMode(canvas.dc), MM_LOMETRIC);
    for (plt::ObjectKind k : {plt::ObjectKind::Pen, plt::ObjectKind::Brush, plt::ObjectKind::Font, plt::ObjectKind::Palette})
        EXPECT_EQ(plt::gdi::liveObjects(k), 1u) << "only the caller's object of kind " << int(k) << " is left";

    SelectObject(canvas.dc, oldPen);
    SelectObject(canvas.dc, oldBrush);
    SelectObject(canvas.dc, oldFont);
    SelectPalette(canvas.dc, oldPalette, FALSE);
    for (HGDIOBJ o : {HGDIOBJ(pen), HGDIOBJ(brush), HGDIOBJ(font), HGDIOBJ(palette)})
        DeleteObject(o);
}

TEST_P(EnumMetaFileTest, ARecordPlayedWithTheCallersOwnTableFillsIt)
{
    MetafileWriter w;
    const int pen = w.createPenIndirect({PS_SOLID, {1, 0}, RGB(255, 0, 0)});
    w.selectObject(pen);
    w.deleteObject(pen);
    const Bytes bytes = w.standard();
    Canvas canvas(20, 20);
    const HGDIOBJ stockPen = GetStockObject(BLACK_PEN);
    HGDIOBJ table[2] = {0, 0};
    std::size_t at = plt::metafile::MetafileData::kHeaderBytes;
    auto next = [&] {
        auto* record = reinterpret_cast<METARECORD*>(const_cast<std::uint8_t*>(bytes.data() + at));
        DWORD words;
        std::memcpy(&words, record, 4);
        at += 2 * words;
        PlayMetaFileRecord(canvas.dc, reinterpret_cast<HANDLETABLE*>(table), record, 2);
    };
    next();
    EXPECT_EQ(plt::kindOfHandle(table[0]), plt::ObjectKind::Pen);
    EXPECT_EQ(table[1], 0);
    next();
    EXPECT_EQ(stateOf(canvas.dc).pen, table[0]);
    next();
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(stateOf(canvas.dc).pen, stockPen) << "outside a playback the stock pen takes the deleted one's place";
}

int deleteTheMetafile(HDC dc, HANDLETABLE* table, METARECORD* record, int slots, LPARAM data)
{
    const auto mf = HMETAFILE(data);
    if (plt::metafile::metafiles().get(mf)) {
        EXPECT_TRUE(DeleteMetaFile(mf));
    }
    PlayMetaFileRecord(dc, table, record, UINT(slots));
    return 1;
}

TEST_P(EnumMetaFileTest, ACallbackMayDeleteTheMetafileItWalks)
{
    const Bytes bytes = objectPicture().standard();
    Canvas canvas(80, 70);
    const HMETAFILE handle = metafileOf(bytes);
    EXPECT_TRUE(EnumMetaFile(canvas.dc, handle, deleteTheMetafile, LPARAM(handle)));
    EXPECT_FALSE(canvas.notWhite().empty()) << "the records played to the end";
    EXPECT_FALSE(PlayMetaFile(canvas.dc, handle));
}

INSTANTIATE_TEST_SUITE_P(BothDisplays, EnumMetaFileTest,
    ::testing::Values(DisplayKind::TrueColor, DisplayKind::Palette256), displayName);

} // namespace
