// Loading metafile pictures from standard, placeable and clipboard files, playing them into
// a rectangle, and the palette records replaced by copies of the system palette.
#include "ImagesTestSupport.h"

#include "images/LoadError.h"
#include "images/Metafile.h"
#include "tools/metafile-writer/MetafileWriter.h"

#include <cstring>

namespace imagestest {
namespace {

using namespace images;
using plt::metafile::ClipboardEntry;
using plt::metafile::MetafileWriter;

constexpr COLORREF kBlue = RGB(0, 0, 255);

// A picture that fills (left, top)-(right, bottom) of its logical space with blue.
MetafileWriter bluePicture(int left, int top, int right, int bottom)
{
    MetafileWriter w;
    const int brush = w.createBrushIndirect(LOGBRUSH{BS_SOLID, kBlue, 0});
    const int pen = w.createPenIndirect(LOGPEN{PS_NULL, {0, 0}, 0});
    w.selectObject(brush);
    w.selectObject(pen);
    w.rectangle(left, top, right + 1, bottom + 1);
    return w;
}

std::pair<int, int> words(DWORD packed)
{
    return {std::int16_t(LOWORD(packed)), std::int16_t(HIWORD(packed))};
}

// A clipboard file with one text entry and no picture.
Bytes textOnlyClipboard()
{
    Bytes b;
    put16(b, 0xC350);
    put16(b, 1);
    put16(b, 1);       // CF_TEXT
    put32(b, 3);       // length
    put32(b, 4 + 89);  // offset
    b.resize(4 + 89, 0);
    b.insert(b.end(), {'h', 'i', 0});
    return b;
}

class MetafileTest : public ImagesTest {
protected:
    void TearDown() override
    {
        ReleaseMetafile(0);
        ImagesTest::TearDown();
    }
};

TEST_F(MetafileTest, KindsBusyAndRelease)
{
    const auto w = bluePicture(0, 0, 9, 9);
    const std::string standard = dir.write("A.WMF", w.standard());
    const std::string placeable = dir.write("B.WMF", w.placeable(0, 0, 10, 10, 1440));
    const std::string clipboard = dir.write("C.CLP", w.clipboard(MM_ANISOTROPIC, 100, 100));
    const std::string lower = dir.write("d.wmf", w.standard());
    for (const auto& [path, kind] : {std::pair{standard, WMF_STANDARD}, {placeable, WMF_PLACEABLE},
             {clipboard, WMF_CLIPBOARD}, {lower, WMF_STANDARD}}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(LoadMetafile(path.c_str()), kind);
        EXPECT_EQ(nMetaKind, kind);
        EXPECT_EQ(LoadMetafile(standard.c_str()), WMF_BUSY);
        EXPECT_EQ(nMetaKind, kind) << "a busy answer changes nothing";
        ReleaseMetafile(0);
        EXPECT_EQ(hMetaFile, 0);
    }
    EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::MetaFile), 0u);
}

TEST_F(MetafileTest, FilesThatAreNotPicturesGiveTheirCode)
{
    MetafileWriter text;
    ClipboardEntry first{1, "Text", {'h', 'i', 0}};
    const std::vector<ClipboardEntry> onlyText{first};
    auto clp = [](std::vector<std::uint8_t> bytes, std::size_t keep) {
        bytes.resize(std::min(bytes.size(), keep));
        return bytes;
    };
    auto directory = [](int n) {
        Bytes b;
        put16(b, 0xC350);
        put16(b, std::uint32_t(n));
        return b;
    };
    Bytes placeableLie = bluePicture(0, 0, 9, 9).placeable(0, 0, 10, 10, 1440);
    placeableLie[22 + 6] = 0xFF; // mtSize's high word: gigabytes the file does not have
    placeableLie[22 + 7] = 0x7F;
    placeableLie.resize(placeableLie.size() - 6); // and no end record in what it has
    const std::pair<std::string, Bytes> files[] = {
        {"NOEXT", {}},
        {"PICTURE.BMP", bluePicture(0, 0, 9, 9).standard()},
        {"SHORT.WMF", Bytes(10, 1)},
        {"TEXT.WMF", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', ' ', 'f', 'i', 'l', 'e', '!', '!', '!'}},
        {"TINY.WMF", Bytes{1, 2}},
        {"LIE.WMF", placeableLie},
        {"TEXTONLY.CLP", textOnlyClipboard()},
        {"EMPTY.CLP", directory(0)},
        {"NOTCLIP.CLP", Bytes{0x50, 0xC3 ^ 1, 1, 0}},
        {"CUT.CLP", clp(text.clipboard(MM_TEXT, 0, 0, onlyText), 4 + 89 + 20)},
        {"MANY.CLP", directory(5000)},
    };
    const int expected[] = {IMGERR_BADMETAFILE, IMGERR_BADMETAFILE, IMGERR_BADMETAFILE, IMGERR_BADMETAFILE,
        IMGERR_READERROR, IMGERR_READERROR, IMGERR_BADMETAFILE, IMGERR_BADMETAFILE, IMGERR_BADMETAFILE, IMGERR_READERROR,
        IMGERR_READERROR};
    for (std::size_t i = 0; i < std::size(files); ++i) {
        SCOPED_TRACE(files[i].first);
        const std::string path = files[i].first == "NOEXT" ? dir / "NOEXT" : dir.write(files[i].first, files[i].second);
        EXPECT_EQ(LoadMetafile(path.c_str()), expected[i]);
        ReleaseMetafile(0);
    }
    EXPECT_EQ(LoadMetafile((dir / "MISSING.WMF").c_str()), IMGERR_BADMETAFILE);
    EXPECT_EQ(LoadMetafile((dir / "MISSING.CLP").c_str()), IMGERR_READERROR);
    EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::Global), 0u);
}

// Many writers count the 22-byte placeable header in mtSize, which then claims 11 words
// more than the file holds. A file whose records reach the end record loads whatever its
// mtSize claims; one whose records stop short is still a read error.
TEST_F(MetafileTest, APlaceableFileShorterThanItsMtSizeLoadsWhenItsRecordsEnd)
{
    const Bytes good = bluePicture(0, 0, 9, 9).placeable(0, 0, 10, 10, 1440);
    auto withMtSize = [&](std::uint32_t words, std::size_t cut) {
        Bytes b = good;
        std::memcpy(b.data() + 22 + 6, &words, 4);
        b.resize(b.size() - cut);
        return b;
    };
    std::uint32_t mtSize = 0;
    std::memcpy(&mtSize, good.data() + 22 + 6, 4);
    constexpr std::size_t kEndRecord = 6;
    struct Case {
        const char* name;
        Bytes bytes;
        int result;
    };
    const Case cases[] = {
        {"the placeable header counted", withMtSize(mtSize + 11, 0), WMF_PLACEABLE},
        {"gigabytes claimed", withMtSize(0x7FFFFFFF, 0), WMF_PLACEABLE},
        {"the header counted, the end record missing", withMtSize(mtSize + 11, kEndRecord), IMGERR_READERROR},
        {"the header counted, the last record cut", withMtSize(mtSize + 11, kEndRecord + 2), IMGERR_READERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("LONG.WMF", c.bytes);
        ASSERT_EQ(LoadMetafile((dir / "LONG.WMF").c_str()), c.result);
        if (c.result == WMF_PLACEABLE) {
            MemoryDc target(20, 20, false);
            PatBlt(target.dc, 0, 0, 20, 20, WHITENESS);
            EXPECT_NE(PlayMetafile(target.dc, 0, 0, 9, 9), 0) << "the whole picture plays";
            ReleaseMetafile(target.dc);
            EXPECT_EQ(GetPixel(target.dc, 0, 0), kBlue);
            EXPECT_EQ(GetPixel(target.dc, 8, 8), kBlue);
        }
        ReleaseMetafile(0);
        EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::Global), 0u);
    }
}

TEST_F(MetafileTest, PlaceablePicturesFillTheTargetRectangle)
{
    struct Case {
        int left, top, right, bottom;
        std::pair<int, int> windowOrg, windowExt;
    };
    for (const Case& c : {Case{0, 0, 1000, 800, {0, 0}, {1000, 800}}, Case{100, 100, 900, 700, {100, 100}, {1000, 800}}}) {
        SCOPED_TRACE(c.left);
        dir.write("P.WMF", bluePicture(c.left, c.top, c.right, c.bottom).placeable(c.left, c.top, c.right, c.bottom, 1440));
        ASSERT_EQ(LoadMetafile((dir / "P.WMF").c_str()), WMF_PLACEABLE);
        MemoryDc target(700, 520, false);
        PatBlt(target.dc, 0, 0, 700, 520, WHITENESS);
        EXPECT_NE(PlayMetafile(target.dc, 0, 0, 639, 479), 0);
        EXPECT_EQ(GetMapMode(target.dc), MM_ANISOTROPIC);
        EXPECT_EQ(words(GetWindowOrg(target.dc)), c.windowOrg);
        EXPECT_EQ(words(GetWindowExt(target.dc)), c.windowExt);
        EXPECT_EQ(words(GetViewportExt(target.dc)), std::pair(640, 480));
        ReleaseMetafile(target.dc);
        EXPECT_EQ(GetMapMode(target.dc), MM_TEXT) << "the DC is restored";
        if (c.left == 0) {
            EXPECT_EQ(GetPixel(target.dc, 0, 0), kBlue);
            EXPECT_EQ(GetPixel(target.dc, 639, 479), kBlue);
            EXPECT_EQ(GetPixel(target.dc, 641, 481), RGB(255, 255, 255));
        }
    }
}

TEST_F(MetafileTest, ClipboardPicturesByMappingMode)
{
    const auto w = bluePicture(0, 0, 999, 999);
    ClipboardEntry text{1, "Text", {'h', 'i', 0}};
    const std::vector<ClipboardEntry> first{text};
    struct Case {
        int mm, xExt, yExt;
        std::pair<int, int> windowExt, viewportExt;
    };
    for (const Case& c : {Case{MM_ISOTROPIC, 0, 500, {1, 1}, {48, 48}}, Case{MM_ANISOTROPIC, 100, 100, {1, 1}, {64, 48}},
             Case{MM_TEXT, 0, 0, {1, 1}, {1, 1}}}) {
        SCOPED_TRACE(c.mm);
        dir.write("P.CLP", w.clipboard(c.mm, c.xExt, c.yExt, first));
        ASSERT_EQ(LoadMetafile((dir / "P.CLP").c_str()), WMF_CLIPBOARD);
        EXPECT_EQ(mfp.mm, c.mm);
        EXPECT_EQ(mfp.hMF, hMetaFile);
        MemoryDc target(100, 100, false);
        PatBlt(target.dc, 0, 0, 100, 100, WHITENESS);
        PlayMetafile(target.dc, 10, 10, 73, 57);
        EXPECT_EQ(words(GetWindowExt(target.dc)), c.windowExt);
        EXPECT_EQ(words(GetViewportExt(target.dc)), c.viewportExt);
        ReleaseMetafile(target.dc);
        // The clip rectangle keeps the picture inside the target whatever its mapping.
        EXPECT_EQ(GetPixel(target.dc, 10, 10), kBlue);
        EXPECT_EQ(GetPixel(target.dc, 80, 30), RGB(255, 255, 255));
        EXPECT_EQ(GetPixel(target.dc, 30, 60), RGB(255, 255, 255));
    }
}

TEST_F(MetafileTest, PaletteSelectionsBecomeSystemPaletteCopies)
{
    start(plt::gdi::DisplayKind::Palette256);
    MetafileWriter w;
    const PALETTEENTRY odd[2] = {{1, 2, 3, 0}, {4, 5, 6, 0}};
    const int palette = w.createPalette(odd);
    w.selectPalette(palette);
    w.realizePalette();
    w.selectPalette(palette);
    dir.write("PAL.WMF", w.standard());
    ASSERT_EQ(LoadMetafile((dir / "PAL.WMF").c_str()), WMF_STANDARD);
    MemoryDc target(8, 8, false);
    const auto palettesBefore = plt::gdi::liveObjects(plt::ObjectKind::Palette);
    hMetaPalette = 0;
    EXPECT_NE(PlayMetafile(target.dc, 0, 0, 7, 7), 0);
    ASSERT_NE(hMetaPalette, 0);
    PALETTEENTRY entries[256];
    ASSERT_EQ(GetPaletteEntries(hMetaPalette, 0, 256, entries), 256u);
    EXPECT_EQ(std::tuple(entries[255].peRed, entries[255].peGreen, entries[255].peBlue), std::tuple(255, 255, 255));
    ReleaseMetafile(target.dc);
    // The first copy was deleted when the second replaced it; the picture's own palette died
    // with the playback.
    EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::Palette), palettesBefore + 1);
    DeleteObject(hMetaPalette);
    hMetaPalette = 0;
}

} // namespace
} // namespace imagestest
