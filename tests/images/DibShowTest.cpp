// A picture shown from disk, the load error messages, and drawing a block through the
// transition engine.
#include "ImagesTestSupport.h"

#include "images/DibFile.h"
#include "images/DibPalette.h"
#include "images/DibShow.h"
#include "show/DrawDibWithTransition.h"
#include "images/LoadError.h"

namespace imagestest {
namespace {

using images::dibShowInfo;

void expectShowInfoEmpty()
{
    const images::DIBSHOWINFO& show = dibShowInfo();
    EXPECT_EQ(show.hHeader, 0);
    EXPECT_EQ(show.hPal, 0);
    EXPECT_EQ(show.hDib, 0);
    EXPECT_EQ(show.hBitmap, 0);
}

Bmp eightBit(int width, int height)
{
    Bmp b;
    b.width = width;
    b.height = height;
    b.table = colorTable(256);
    b.bits = counting(std::size_t((width + 3) / 4 * 4 * (height < 0 ? -height : height)));
    return b;
}

TEST_F(ImagesTest, LoadDibForShowGivesResultCodes)
{
    Bmp noTable;
    noTable.bitCount = 3;
    Bmp wide64;
    wide64.bitCount = 64;
    Bmp huge = eightBit(1, 1);
    huge.width = 40000;
    huge.height = 40000;
    huge.bits.clear();
    const std::string text = "Just words in a file called .BMP, no picture here at all, none.\n";
    struct Case {
        const char* name;
        std::optional<Bytes> file;
        int code;
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt, images::IMGERR_NOTFOUND},
        {"text file", Bytes(text.begin(), text.end()), images::IMGERR_BADBITMAP},
        {"bit count 3, no table", noTable.bytes(), images::IMGERR_NOMEMORY},
        {"bit count 64, no table", wide64.bytes(), images::IMGERR_NOMEMORY},
        {"bits beyond memory", huge.bytes(), images::IMGERR_READERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dibShowInfo().szFile = c.file ? dir.write("SLIDE.BMP", *c.file) : dir / "GONE.BMP";
        EXPECT_EQ(images::LoadDibForShow(), c.code);
        images::FreeDibForShow();
        expectShowInfoEmpty();
        EXPECT_EQ(plt::kernel::liveGlobalBlocks(), 0u);
        EXPECT_EQ(plt::kernel::openFileCount(), 0u);
        std::filesystem::remove(dibShowInfo().szFile);
    }
    EXPECT_TRUE(messages().empty()) << "LoadDibForShow reports by code only";

    // Success: a top-down picture gets its rows as height; the block draws.
    dibShowInfo().szFile = dir.write("sub/Slide.bmp", eightBit(5, -3).bytes());
    EXPECT_EQ(images::LoadDibForShow(), 0);
    const images::DIBSHOWINFO& show = dibShowInfo();
    EXPECT_NE(show.hHeader, 0);
    EXPECT_NE(show.hPal, 0);
    EXPECT_NE(show.hDib, 0);
    EXPECT_EQ(show.cx, 5);
    EXPECT_EQ(show.cy, 3);
    EXPECT_EQ(GlobalSize(show.hHeader), 40u + 1024u);
    dibShowInfo().hBitmap = CreateCompatibleBitmap(dc, show.cx, show.cy);
    images::FreeDibForShow();
    expectShowInfoEmpty();
}

TEST_F(ImagesTest, ShowLoadErrorMessages)
{
    const char* name = "C:\\SLIDES\\PICTURE.BMP";
    for (int code : {0, 1, 2, 3, 4, 5, 6, -1, 100})
        images::ShowLoadError(code, name);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "File Not Found! 'C:\\SLIDES\\PICTURE.BMP'",
                              "Error Reading File! 'C:\\SLIDES\\PICTURE.BMP'",
                              "Out Of Memory On! 'C:\\SLIDES\\PICTURE.BMP'",
                              "Not a Supported Windows Meta File! 'C:\\SLIDES\\PICTURE.BMP'",
                              "Not a Supported Bitmap File! 'C:\\SLIDES\\PICTURE.BMP'",
                          }));
    for (const auto& box : plt::backend::headlessBackend()->messageBoxes()) {
        EXPECT_EQ(box.owner, 0);
        EXPECT_EQ(box.style, MB_ICONEXCLAMATION);
    }
}

// A 4x3 picture of four colours, stored bottom-up or top-down: column x shows colour x.
HGLOBAL fourColumns(TempDir& dir, bool topDown)
{
    Bmp b;
    b.width = 4;
    b.height = topDown ? -3 : 3;
    b.clrUsed = 4;
    b.table = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
    for (int row = 0; row < 3; ++row)
        b.bits.insert(b.bits.end(), {0, 1, 2, 3});
    return images::LoadDibFile(dir.write("columns.bmp", b.bytes()).c_str(), TRUE);
}

TEST_F(ImagesTest, DrawDibWithTransitionDrawsAndKeepsThePalette)
{
    const COLORREF expected[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)};
    const HGLOBAL bottomUp = fourColumns(dir, false);
    const HGLOBAL topDown = fourColumns(dir, true);
    ASSERT_NE(bottomUp, 0);
    ASSERT_NE(topDown, 0);

    const HPALETTE first = images::MakeDibBlockPalette(bottomUp);
    EXPECT_NE(show::DrawDibWithTransition(dc, 10, 20, SRCCOPY, first, 0, bottomUp, 0, -1, -1, -1, FALSE, 0, 0), 0);
    EXPECT_EQ(images::hPicturePalette, first);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(GetPixel(dc, 10 + x, 20 + y), expected[x]) << x << "," << y;
    EXPECT_EQ(GetPixel(dc, 14, 20), RGB(0, 0, 0)) << "drawn in its own size";

    // The next palette replaces the first, which is deleted; without a palette the kept one
    // stays.
    const HPALETTE second = images::MakeDibBlockPalette(topDown);
    EXPECT_NE(show::DrawDibWithTransition(dc, 50, 60, SRCCOPY, second, 0, topDown, 0, -1, -1, -1, FALSE, 0, 0), 0);
    EXPECT_EQ(images::hPicturePalette, second);
    EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::Palette), 1u);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(GetPixel(dc, 50 + x, 60), expected[x]) << "top-down picture upright";
    EXPECT_NE(show::DrawDibWithTransition(dc, 0, 0, SRCCOPY, 0, 0, bottomUp, 0, -1, -1, -1, FALSE, 0, 0), 0);
    EXPECT_EQ(images::hPicturePalette, second);

    // No DC: nothing drawn, the palette not taken.
    const HPALETTE third = images::MakeDibBlockPalette(bottomUp);
    EXPECT_EQ(show::DrawDibWithTransition(0, 0, 0, SRCCOPY, third, 0, bottomUp, 0, -1, -1, -1, FALSE, 0, 0), 0);
    EXPECT_EQ(images::hPicturePalette, second);
    DeleteObject(third);
    // No picture: no bitmap can be made.
    EXPECT_EQ(show::DrawDibWithTransition(dc, 0, 0, SRCCOPY, 0, 0, 0, 0, -1, -1, -1, FALSE, 0, 0), 0);

    images::DeletePicturePalette();
    EXPECT_EQ(images::hPicturePalette, 0);
    images::DeletePicturePalette();
    GlobalFree(bottomUp);
    GlobalFree(topDown);
}

} // namespace
} // namespace imagestest
