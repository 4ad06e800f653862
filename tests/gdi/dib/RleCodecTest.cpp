// The RLE8/RLE4 codec on its own: the documented example streams, streams that lie, and
// the encoder against the decoder on seeded random scans.
#include "platform/gdi/dib/RleCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace plt::gdi;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Decodes a whole stream into width x height indexes (scan 0 first); unset pixels are 0xEE.
struct Decoded {
    std::vector<Bytes> scans;
    std::string refusal;
};

Decoded decodeAll(const Bytes& data, int bitCount, int width, int height)
{
    Decoded d;
    RleDecoder decoder(data, bitCount, width, height);
    for (int s = 0; s < height; ++s) {
        Bytes scan(std::size_t(width), 0xEE);
        DibStatus status = decoder.decodeScan(scan.data());
        if (!status) {
            d.refusal = status.reason();
            return d;
        }
        d.scans.push_back(scan);
    }
    return d;
}

} // namespace

TEST(RleDecoder, Rle8DocumentedExample)
{
    // 03 04 | 05 06 | 00 03 45 56 67 00 | 02 78 | 00 02 05 01 | 02 78 | 00 00 | 09 1E | 00 01
    const Bytes data = {0x03, 0x04, 0x05, 0x06, 0x00, 0x03, 0x45, 0x56, 0x67, 0x00, 0x02, 0x78, 0x00, 0x02, 0x05,
        0x01, 0x02, 0x78, 0x00, 0x00, 0x09, 0x1E, 0x00, 0x01};
    const Decoded d = decodeAll(data, 8, 20, 3);
    ASSERT_EQ(d.refusal, "");
    const Bytes scan0 = {4, 4, 4, 6, 6, 6, 6, 6, 0x45, 0x56, 0x67, 0x78, 0x78, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    // The delta moves 5 right and 1 up: column 13 + 5 = 18 of scan 1.
    const Bytes scan1 = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,
        0xEE, 0xEE, 0xEE, 0x78, 0x78};
    const Bytes scan2 = {0x1E, 0x1E, 0x1E, 0x1E, 0x1E, 0x1E, 0x1E, 0x1E, 0x1E, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,
        0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(d.scans[0], scan0);
    EXPECT_EQ(d.scans[1], scan1);
    EXPECT_EQ(d.scans[2], scan2);
}

TEST(RleDecoder, Rle4DocumentedExample)
{
    // 03 04 | 05 06 | 00 06 45 56 67 00 | 04 78 | 00 02 05 01 | 04 78 | 00 00 | 09 1E | 00 01
    const Bytes data = {0x03, 0x04, 0x05, 0x06, 0x00, 0x06, 0x45, 0x56, 0x67, 0x00, 0x04, 0x78, 0x00, 0x02, 0x05,
        0x01, 0x04, 0x78, 0x00, 0x00, 0x09, 0x1E, 0x00, 0x01};
    const Decoded d = decodeAll(data, 4, 24, 3);
    ASSERT_EQ(d.refusal, "");
    const Bytes scan0 = {0, 4, 0, 0, 6, 0, 6, 0, 4, 5, 5, 6, 6, 7, 7, 8, 7, 8, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    Bytes scan1(24, 0xEE);
    // After the delta the position is column 23 of scan 1: one pixel is visible.
    scan1[23] = 7;
    const Bytes scan2 = {1, 0xE, 1, 0xE, 1, 0xE, 1, 0xE, 1, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,
        0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(d.scans[0], scan0);
    EXPECT_EQ(d.scans[1], scan1);
    EXPECT_EQ(d.scans[2], scan2);
}

TEST(RleDecoder, PositionsOutsideThePictureAreDroppedNotWritten)
{
    struct Case {
        const char* name;
        Bytes data;
        Bytes scan0; // width 4, height 2; scan 1 must stay untouched in every case
    };
    const std::vector<Case> cases = {
        {"run longer than the scan", {0xFF, 0x07}, {7, 7, 7, 7}},
        {"absolute run longer than the scan", {0x00, 0x05, 1, 2, 3, 4, 5, 0x00}, {1, 2, 3, 4}},
        {"delta to the right", {0x01, 0x04, 0x00, 0x02, 0x01, 0x00, 0x05, 0x09}, {4, 0xEE, 9, 9}},
        {"delta far right then a run", {0x00, 0x02, 0xFF, 0x00, 0x03, 0x09}, {0xEE, 0xEE, 0xEE, 0xEE}},
        {"delta above the top ends the picture", {0x00, 0x02, 0x00, 0x09, 0x05, 0x03}, {0xEE, 0xEE, 0xEE, 0xEE}},
        {"many ends of line past the top", {0x01, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x06},
            {5, 0xEE, 0xEE, 0xEE}},
        {"no end of bitmap", {0x02, 0x03}, {3, 3, 0xEE, 0xEE}},
        {"absolute run without its pad at the very end", {0x00, 0x03, 1, 2, 3}, {1, 2, 3, 0xEE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = decodeAll(c.data, 8, 4, 2);
        ASSERT_EQ(d.refusal, "");
        EXPECT_EQ(d.scans[0], c.scan0);
        EXPECT_EQ(d.scans[1], Bytes(4, 0xEE));
    }
}

TEST(RleDecoder, DataEndingInsideACodeIsRefusedByName)
{
    struct Case {
        int bitCount;
        Bytes data;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {8, {0x03}, "RLE8 data ends inside a code"},
        {8, {0x00, 0x02, 0x01}, "RLE8 delta past the end of the data"},
        {8, {0x00, 0x05, 1, 2, 3}, "RLE8 absolute run past the end of the data"},
        {4, {0x00, 0x07, 0x12, 0x34}, "RLE4 absolute run past the end of the data"},
        {4, {0x00}, "RLE4 data ends inside a code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Exact-size copies, so that a read past the end shows under the address sanitizer.
        auto* exact = static_cast<std::uint8_t*>(std::malloc(c.data.size()));
        std::copy(c.data.begin(), c.data.end(), exact);
        RleDecoder decoder({exact, c.data.size()}, c.bitCount, 8, 2);
        Bytes scan(8);
        DibStatus status = decoder.decodeScan(scan.data());
        std::free(exact);
        ASSERT_FALSE(status);
        EXPECT_STREQ(status.reason(), c.reason);
    }
}

TEST(RleEncoder, DecodesBackToTheSameIndexesOnRandomScans)
{
    for (int bitCount : {8, 4}) {
        for (unsigned seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE("bitCount " + std::to_string(bitCount) + " seed " + std::to_string(seed));
            std::mt19937 rng(seed);
            const int width = 1 + int(rng() % 600); // past 255 to split long runs
            const int height = 1 + int(rng() % 6);
            const int colours = bitCount == 8 ? 1 + int(rng() % 256) : 1 + int(rng() % 16);
            std::vector<Bytes> scans;
            for (int s = 0; s < height; ++s) {
                Bytes scan(static_cast<std::size_t>(width), 0);
                for (int x = 0; x < width;) {
                    // Mix single pixels, runs and alternating pairs.
                    const int kind = int(rng() % 3);
                    const int len = 1 + int(rng() % (kind == 0 ? 4 : 300));
                    const std::uint8_t a = std::uint8_t(rng() % unsigned(colours));
                    const std::uint8_t b = std::uint8_t(rng() % unsigned(colours));
                    for (int i = 0; i < len && x < width; ++i, ++x)
                        scan[std::size_t(x)] = kind == 0 ? std::uint8_t(rng() % unsigned(colours)) : kind == 1 ? a : (i & 1 ? b : a);
                }
                scans.push_back(scan);
            }

            RleEncoder measure({}, bitCount);
            for (const Bytes& s : scans)
                measure.encodeScan(s.data(), width);
            measure.finish();

            Bytes stream(measure.size());
            RleEncoder encoder(stream, bitCount);
            for (const Bytes& s : scans)
                encoder.encodeScan(s.data(), width);
            encoder.finish();
            ASSERT_EQ(encoder.size(), measure.size());
            ASSERT_TRUE(encoder.fits());
            ASSERT_EQ(stream.size() % 2, 0u);
            ASSERT_EQ(stream[stream.size() - 2], 0);
            ASSERT_EQ(stream[stream.size() - 1], 1); // ends with the end of bitmap

            const Decoded d = decodeAll(stream, bitCount, width, height);
            ASSERT_EQ(d.refusal, "");
            EXPECT_EQ(d.scans, scans);
        }
    }
}

TEST(RleEncoder, NeverWritesPastASmallBuffer)
{
    const Bytes scan = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Bytes guarded(16, 0xAB);
    RleEncoder encoder({guarded.data(), 8}, 8);
    encoder.encodeScan(scan.data(), int(scan.size()));
    encoder.finish();
    EXPECT_FALSE(encoder.fits());
    EXPECT_GT(encoder.size(), 8u);
    for (std::size_t i = 8; i < guarded.size(); ++i)
        EXPECT_EQ(guarded[i], 0xAB) << i;
}

TEST(RleEncoder, UsesRunsForRepeatsAndAbsoluteModeForMixedPixels)
{
    // 300 equal pixels: two encoded runs; then 5 distinct ones: one absolute run.
    Bytes scan(300, 9);
    for (std::uint8_t v : {1, 2, 3, 4, 5})
        scan.push_back(v);
    Bytes stream(64);
    RleEncoder encoder(stream, 8);
    encoder.encodeScan(scan.data(), int(scan.size()));
    encoder.finish();
    stream.resize(encoder.size());
    const Bytes expected = {255, 9, 45, 9, 0, 5, 1, 2, 3, 4, 5, 0, 0, 1};
    EXPECT_EQ(stream, expected);
}
