// The bitmap-file writer refuses blocks it cannot write whole and leaves them as they were.
#include "tools/sample-pictures/DibFileWriter.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A block of a 40-byte header and `extra` more bytes.
HGLOBAL makeBlock(const BITMAPINFOHEADER& header, DWORD extra)
{
    const HGLOBAL block = GlobalAlloc(GHND, sizeof header + extra);
    std::memcpy(GlobalLock(block), &header, sizeof header);
    GlobalUnlock(block);
    return block;
}

std::vector<BYTE> bytesOf(HGLOBAL block)
{
    const auto* p = static_cast<const BYTE*>(GlobalLock(block));
    std::vector<BYTE> bytes(p, p + GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

BITMAPINFOHEADER header24(int width, int height)
{
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biSizeImage = DWORD(((width * 24 + 31) / 32) * 4 * (height < 0 ? -height : height));
    return h;
}

TEST(DibFileWriter, RefusesBlocksItCannotWriteWhole)
{
    testsupport::TempDir dir;
    struct Case {
        const char* what;
        BITMAPINFOHEADER header;
        DWORD extra;
        bool write;   // WriteDibFile accepts it
        bool flip;    // MakeTopDown accepts it
    };
    BITMAPINFOHEADER core = header24(2, 3);
    core.biSize = 12;
    BITMAPINFOHEADER rle{};
    rle.biSize = 40;
    rle.biWidth = 4;
    rle.biHeight = 2;
    rle.biPlanes = 1;
    rle.biBitCount = 8;
    rle.biCompression = BI_RLE8;
    rle.biSizeImage = 4;
    const std::vector<Case> cases = {
        {"whole 24-bit picture", header24(2, 3), 24, true, true},
        {"bits shorter than biSizeImage", header24(2, 3), 23, false, false},
        {"already top-down", header24(2, -3), 24, true, false},
        {"a 12-byte header", core, 24, false, false},
        {"run-length coded", rle, 256 * 4 + 4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HGLOBAL block = makeBlock(c.header, c.extra);
        const std::vector<BYTE> before = bytesOf(block);
        const std::string file = dir / "OUT.BMP";
        std::filesystem::remove(file);

        EXPECT_EQ(samples::WriteDibFile(file, block), c.write);
        EXPECT_EQ(std::filesystem::exists(file), c.write);
        EXPECT_EQ(samples::MakeTopDown(block), c.flip);
        if (!c.flip) {
            EXPECT_EQ(bytesOf(block), before) << "a refused block stays as it was";
        }
        GlobalFree(block);
    }
    EXPECT_FALSE(samples::WriteDibFile(dir / "NONE.BMP", 0));
    EXPECT_FALSE(samples::MakeTopDown(0));
    EXPECT_EQ(plt::kernel::liveGlobalBlocks(), 0u);
}

TEST(DibFileWriter, TopDownKeepsEachRowWhole)
{
    // Three rows of a 1-pixel 24-bit picture, each padded to 4 bytes: 0x11.., 0x22.., 0x33...
    const HGLOBAL block = makeBlock(header24(1, 3), 12);
    auto* bits = static_cast<BYTE*>(GlobalLock(block)) + 40;
    for (int row = 0; row < 3; ++row)
        std::memset(bits + 4 * row, 0x11 * (row + 1), 4);
    GlobalUnlock(block);

    ASSERT_TRUE(samples::MakeTopDown(block));
    const std::vector<BYTE> after = bytesOf(block);
    BITMAPINFOHEADER header;
    std::memcpy(&header, after.data(), sizeof header);
    EXPECT_EQ(header.biHeight, -3);
    EXPECT_EQ(std::vector<BYTE>(after.begin() + 40, after.end()),
        (std::vector<BYTE>{0x33, 0x33, 0x33, 0x33, 0x22, 0x22, 0x22, 0x22, 0x11, 0x11, 0x11, 0x11}));
    GlobalFree(block);
}

} // namespace
