// The bitmap-file tests' pieces: a writer of BMP files byte by byte (so a test can make any
// header, honest or lying), and a fixture with a fresh temporary directory that adds the
// file-handle and message-box checks to the engine's leak checks.
#pragma once

#include "images/DibPalette.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/kernel/FileIo.h"
#include "tests/support/TempDir.h"

#include "../engine/EngineTestSupport.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace imagestest {

using Bytes = std::vector<std::uint8_t>;
using gditest::MemoryDc;
using testsupport::TempDir;

inline void put16(Bytes& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
inline void put32(Bytes& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A BMP file as bytes. Every field is written as given; offBits nullopt means "where the
// bits really are" (file header + header + masks + table + gap).
struct Bmp {
    bool fileHeader = true;
    std::optional<std::uint32_t> offBits;
    std::uint32_t headerSize = 40;   // 12, 40, 108, 124, or any lie
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 8;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::uint32_t clrUsed = 0;
    Bytes masks;                     // written behind a 40-byte header, inside a longer one
    Bytes table;                     // colour table bytes exactly as in the file
    std::size_t gap = 0;             // bytes of 0xEE between table and bits
    Bytes bits;

    Bytes bytes() const
    {
        Bytes header;
        put32(header, headerSize);
        if (headerSize == 12) {
            put16(header, std::uint32_t(width));
            put16(header, std::uint32_t(height));
            put16(header, planes);
            put16(header, bitCount);
        } else {
            put32(header, std::uint32_t(width));
            put32(header, std::uint32_t(height));
            put16(header, planes);
            put16(header, bitCount);
            put32(header, compression);
            put32(header, sizeImage);
            put32(header, 2835);
            put32(header, 2835);
            put32(header, clrUsed);
            put32(header, 0);
            if (headerSize > 40) {
                header.insert(header.end(), masks.begin(), masks.end());
                header.resize(headerSize, 0);
            } else {
                header.insert(header.end(), masks.begin(), masks.end());
            }
        }
        Bytes body = header;
        body.insert(body.end(), table.begin(), table.end());
        body.insert(body.end(), gap, 0xEE);
        Bytes out;
        if (fileHeader) {
            const std::uint32_t at = offBits.value_or(std::uint32_t(14 + body.size()));
            put16(out, 0x4D42);
            put32(out, std::uint32_t(14 + body.size() + bits.size()));
            put32(out, 0);
            put32(out, at);
        }
        out.insert(out.end(), body.begin(), body.end());
        out.insert(out.end(), bits.begin(), bits.end());
        return out;
    }
};

// n RGBQUADs (4 bytes) or RGBTRIPLEs (3 bytes), entry i = blue i, green 2i+1, red 255-i.
inline Bytes colorTable(int n, int entryBytes = 4)
{
    Bytes t;
    for (int i = 0; i < n; ++i) {
        t.push_back(std::uint8_t(i));
        t.push_back(std::uint8_t(2 * i + 1));
        t.push_back(std::uint8_t(255 - i));
        if (entryBytes == 4)
            t.push_back(0);
    }
    return t;
}

// Bytes 1, 2, 3, ... (wrapping past 255 to 1), never 0, so a zero marks a missing byte.
inline Bytes counting(std::size_t n)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = std::uint8_t(i % 255 + 1);
    return b;
}

class ImagesTest : public enginetest::EngineTest {
protected:
    void TearDown() override
    {
        EXPECT_EQ(plt::kernel::openFileCount(), 0u) << "a file was left open";
        EXPECT_EQ(images::hPicturePalette, 0) << "the test must delete the picture palette";
        enginetest::EngineTest::TearDown();
    }

    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& box : plt::backend::headlessBackend()->messageBoxes())
            texts.push_back(box.text);
        return texts;
    }

    TempDir dir;
};

} // namespace imagestest
