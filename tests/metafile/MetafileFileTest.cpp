// Metafiles made of files and memory blocks, and the lifetime of their handles.
#include "MetafileTestSupport.h"

#include "tests/support/TempDir.h"

using namespace mftest;

namespace {

class MetafileFileTest : public MetafileTest {
protected:
    testsupport::TempDir dir;
};

MetafileWriter picture()
{
    MetafileWriter w;
    w.selectObject(w.createBrushIndirect({BS_SOLID, RGB(0, 0, 255), 0}));
    w.ellipse(2, 3, 37, 28);
    w.textOut(4, 8, "wmf");
    return w;
}

std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

TEST_P(MetafileFileTest, AFileIsFoundByAnyCaseOfItsNameAndPlaysAsItsBytesDo)
{
    const Bytes bytes = picture().standard();
    dir.write("PICTURES/SHOW.WMF", text(bytes));
    const HMETAFILE mf = GetMetaFile((dir / "pictures/show.wmf").c_str());
    ASSERT_NE(mf, 0);
    Canvas fromFile(40, 30);
    Canvas fromBytes(40, 30);
    EXPECT_TRUE(PlayMetaFile(fromFile.dc, mf));
    EXPECT_TRUE(play(fromBytes.dc, bytes));
    expectSamePixels(fromFile, fromBytes);
    EXPECT_TRUE(DeleteMetaFile(mf));
}

TEST_P(MetafileFileTest, FilesThatHoldNoStandardMetafileAreRefused)
{
    const MetafileWriter w = picture();
    const Bytes bytes = w.standard();
    dir.write("text.wmf", "not a picture, only words in a file");
    dir.write("placeable.wmf", text(w.placeable(0, 0, 40, 30, 96)));
    dir.write("short.wmf", text(Bytes(bytes.begin(), bytes.begin() + 17)));
    dir.write("empty.wmf", "");
    for (const char* name : {"missing.wmf", "text.wmf", "placeable.wmf", "short.wmf", "empty.wmf"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(GetMetaFile((dir / name).c_str()), 0);
    }
    EXPECT_EQ(GetMetaFile(dir.path().c_str()), 0) << "a directory";
    EXPECT_EQ(GetMetaFile(nullptr), 0);
}

TEST_P(MetafileFileTest, SetMetaFileBitsTakesTheBlockEvenWhileTheCallerHoldsALock)
{
    const Bytes bytes = picture().standard();
    const std::size_t before = plt::kernel::liveGlobalBlocks();
    const HGLOBAL block = blockOf(bytes);
    GlobalLock(block);
    const HMETAFILE mf = SetMetaFileBits(block);
    ASSERT_NE(mf, 0);
    EXPECT_EQ(plt::kernel::liveGlobalBlocks(), before) << "the block is freed: the metafile has its own bytes";
    EXPECT_EQ(GlobalSize(block), 0u);
    Canvas canvas(40, 30);
    EXPECT_TRUE(PlayMetaFile(canvas.dc, mf));
    EXPECT_FALSE(canvas.notWhite().empty());
    EXPECT_TRUE(DeleteMetaFile(mf));
}

TEST_P(MetafileFileTest, HandlesThatNameNoMetafileAreRefused)
{
    const HMETAFILE mf = metafileOf(picture().standard());
    Canvas canvas(40, 30);
    const HGDIOBJ brush = GetStockObject(BLACK_BRUSH);
    EXPECT_FALSE(PlayMetaFile(0, mf)) << "no DC";
    EXPECT_FALSE(PlayMetaFile(canvas.dc, HMETAFILE(brush))) << "a handle of another kind";
    EXPECT_FALSE(EnumMetaFile(canvas.dc, mf, nullptr, 0)) << "no callback";
    EXPECT_TRUE(DeleteMetaFile(mf));
    EXPECT_FALSE(DeleteMetaFile(mf));
    EXPECT_FALSE(PlayMetaFile(canvas.dc, mf));
    EXPECT_EQ(SetMetaFileBits(0), 0);
    EXPECT_TRUE(canvas.notWhite().empty());
}

INSTANTIATE_TEST_SUITE_P(BothDisplays, MetafileFileTest,
    ::testing::Values(DisplayKind::TrueColor, DisplayKind::Palette256), displayName);

} // namespace
