// Pattern brushes of packed DIBs in global blocks: the brush takes the image's top-left
// 8x8 pixels; a block too short for what its header says makes no brush.
#include "GdiTestSupport.h"
#include "dib/DibFixture.h"

#include "platform/kernel/GlobalMemory.h"
#include "platform/kernel/Kernel.h"

#include <cstring>

using namespace gditest;

namespace {

class DibPatternBrushTest : public ::testing::TestWithParam<DisplayKind> {
protected:
    void SetUp() override
    {
        plt::gdi::resetGdi(displayOf(GetParam()));
        blocks_ = plt::kernel::liveGlobalBlocks();
    }
    void TearDown() override
    {
        expectNoLiveObjects();
        EXPECT_EQ(plt::kernel::liveGlobalBlocks(), blocks_);
    }

private:
    std::size_t blocks_ = 0;
};

using Bytes = std::vector<std::uint8_t>;

HGLOBAL blockOf(const Bytes& bytes)
{
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size()));
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

Bytes packed(const dibtest::Dib& d)
{
    Bytes b = d.info;
    b.insert(b.end(), d.bits.begin(), d.bits.end());
    return b;
}

// 10x10 pixels, bottom-up, each of its own colour: a brush that took the wrong rows or
// columns shows other colours.
dibtest::Dib distinctPixels()
{
    std::vector<std::uint32_t> table;
    for (std::uint32_t i = 0; i < 100; ++i)
        table.push_back((i * 2) << 16 | (250 - i * 2) << 8 | (i * 37 % 256));
    dibtest::Dib d = dibtest::makeDib(10, 10, 8, table);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            dibtest::setDibPixel(d, c, r, std::uint32_t(r * 10 + c));
    return d;
}

void fill(HDC dc, HBRUSH brush)
{
    const HGDIOBJ old = SelectObject(dc, brush);
    PatBlt(dc, 0, 0, 20, 20, PATCOPY);
    SelectObject(dc, old);
}

TEST_P(DibPatternBrushTest, TheBrushRepeatsTheImagesTopLeftEightByEight)
{
    const dibtest::Dib dib = distinctPixels();
    const HGLOBAL block = blockOf(packed(dib));
    const HBRUSH fromBlock = CreateDIBPatternBrush(block, DIB_RGB_COLORS);
    ASSERT_NE(fromBlock, 0);
    EXPECT_EQ(GlobalFree(block), 0) << "the block stays the caller's";

    MemoryDc viaBlock(20, 20, false);
    MemoryDc viaBitmap(20, 20, false);
    fill(viaBlock.dc, fromBlock);
    const HBITMAP bitmap = CreateDIBitmap(viaBitmap.dc, &dib.bmi()->bmiHeader, CBM_INIT, dib.bits.data(), dib.bmi(),
        DIB_RGB_COLORS);
    const HBRUSH fromBitmap = CreatePatternBrush(bitmap);
    fill(viaBitmap.dc, fromBitmap);
    EXPECT_EQ(dibtest::firstDifference(viaBlock.surface(), viaBitmap.surface()), "");
    if (GetParam() == DisplayKind::TrueColor) {
        // Pixel (9, 9) repeats image pixel (1, 1): table entry 11.
        EXPECT_EQ(GetPixel(viaBlock.dc, 9, 9), RGB(22, 250 - 22, 11 * 37 % 256));
    }
    DeleteObject(fromBlock);
    DeleteObject(fromBitmap);
    DeleteObject(bitmap);
}

TEST_P(DibPatternBrushTest, ABlockShorterThanItsDibOrABadUsageMakesNoBrush)
{
    const Bytes whole = packed(distinctPixels());
    dibtest::Dib rle = dibtest::makeDib(8, 8, 8, {0, 0xFFFFFF}, BI_RLE8);
    rle.bits = {0, 1}; // end of line, biSizeImage left 0
    dibtest::Dib unknown = distinctPixels();
    dibtest::putU32(unknown.info, 0, 64);
    struct Case {
        const char* name;
        Bytes bytes;
        UINT usage;
    };
    const std::vector<Case> cases = {
        {"header cut", Bytes(whole.begin(), whole.begin() + 30), DIB_RGB_COLORS},
        {"colour table cut", Bytes(whole.begin(), whole.begin() + 200), DIB_RGB_COLORS},
        {"bits cut", Bytes(whole.begin(), whole.end() - 1), DIB_RGB_COLORS},
        {"RLE without its size", packed(rle), DIB_RGB_COLORS},
        {"header of no known size", packed(unknown), DIB_RGB_COLORS},
        {"usage 2", whole, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HGLOBAL block = blockOf(c.bytes);
        EXPECT_EQ(CreateDIBPatternBrush(block, c.usage), 0);
        EXPECT_EQ(GlobalSize(block), c.bytes.size()) << "the block is the caller's still";
        EXPECT_EQ(GlobalFree(block), 0);
    }
    EXPECT_EQ(CreateDIBPatternBrush(0, DIB_RGB_COLORS), 0);
}

INSTANTIATE_TEST_SUITE_P(BothDisplays, DibPatternBrushTest,
    ::testing::Values(DisplayKind::TrueColor, DisplayKind::Palette256), dibtest::displayName);

} // namespace
