// Shared pieces of the metafile tests: metafiles made of writer bytes through global
// blocks, canvases to play them on, and a fixture that starts a fresh display and checks at
// the end that no drawing object, metafile or global block is left.
#pragma once

#include "platform/kernel/GlobalMemory.h"
#include "platform/kernel/Kernel.h"
#include "platform/metafile/Metafile.h"
#include "platform/metafile/MetafileData.h"
#include "tests/gdi/dib/DibFixture.h"
#include "tests/gdi/draw/DrawFixture.h"
#include "tools/metafile-writer/MetafileWriter.h"

#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace mftest {

using drawtest::Canvas;
using plt::gdi::DisplayKind;
using plt::metafile::MetafileWriter;
using Bytes = std::vector<std::uint8_t>;

inline HGLOBAL blockOf(std::span<const std::uint8_t> bytes)
{
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size()));
    if (void* p = GlobalLock(block)) {
        std::memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block;
}

// A metafile of `bytes` made through SetMetaFileBits; 0 when refused (the block is then
// freed here).
inline HMETAFILE metafileOf(std::span<const std::uint8_t> bytes)
{
    const HGLOBAL block = blockOf(bytes);
    const HMETAFILE mf = SetMetaFileBits(block);
    if (mf == 0)
        GlobalFree(block);
    return mf;
}

// PlayMetaFile's result for `bytes` played on `dc`; the metafile is deleted afterwards.
inline BOOL play(HDC dc, std::span<const std::uint8_t> bytes)
{
    const HMETAFILE mf = metafileOf(bytes);
    if (mf == 0) {
        ADD_FAILURE() << "SetMetaFileBits refused the metafile";
        return FALSE;
    }
    const BOOL played = PlayMetaFile(dc, mf);
    DeleteMetaFile(mf);
    return played;
}

// A DIB as one block: header, colour table, bits.
inline Bytes packed(const dibtest::Dib& d)
{
    Bytes b = d.info;
    b.insert(b.end(), d.bits.begin(), d.bits.end());
    return b;
}

// A small 8-bit DIB of distinct colours, bottom-up: row r (from the top), column c has
// colour-table entry r * width + c.
inline dibtest::Dib colourGrid(int width, int height)
{
    std::vector<std::uint32_t> table;
    for (int i = 0; i < width * height; ++i)
        table.push_back(std::uint32_t((i * 53 % 256) << 16 | (255 - i * 31 % 256) << 8 | (i * 97 % 256)));
    dibtest::Dib d = dibtest::makeDib(width, height, 8, table);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            dibtest::setDibPixel(d, c, r, std::uint32_t(r * width + c));
    return d;
}

inline void expectSamePixels(Canvas& played, Canvas& drawn)
{
    EXPECT_EQ(dibtest::firstDifference(played.surface(), drawn.surface()), "")
        << "played:\n" << played.picture() << "drawn directly:\n" << drawn.picture();
}

class MetafileTest : public ::testing::TestWithParam<DisplayKind> {
protected:
    void SetUp() override
    {
        plt::gdi::resetGdi(gditest::displayOf(GetParam()));
        globalBlocks_ = plt::kernel::liveGlobalBlocks();
    }
    void TearDown() override
    {
        gditest::expectNoLiveObjects();
        EXPECT_EQ(plt::metafile::liveMetafiles(), 0u) << "metafiles leaked";
        EXPECT_EQ(plt::kernel::liveGlobalBlocks(), globalBlocks_) << "global blocks leaked";
    }

    bool paletteDisplay() const { return GetParam() == DisplayKind::Palette256; }

private:
    std::size_t globalBlocks_ = 0;
};

inline std::string displayName(const ::testing::TestParamInfo<DisplayKind>& info)
{
    return info.param == DisplayKind::Palette256 ? "Palette" : "TrueColor";
}

} // namespace mftest
