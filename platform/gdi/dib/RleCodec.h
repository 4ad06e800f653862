// The run-length encodings of 8- and 4-bit DIBs (BI_RLE8, BI_RLE4).
//
// A stream is a sequence of two-byte codes, read scan by scan from the bottom row up:
//   n > 0, v        n pixels of index v (RLE4: the two nibbles of v alternate, high first);
//   0, 0            end of line: next scan, column 0;
//   0, 1            end of bitmap;
//   0, 2, dx, dy    move right dx columns and up dy scans;
//   0, n >= 3, ...  n pixels given one by one (RLE4: packed two to a byte), padded to a
//                   16-bit boundary.
//
// The decoder trusts no count: every byte it reads is inside the data span, every pixel it
// writes is inside the scan (pixels right of the last column are dropped, scans past the top
// end the bitmap). Data that ends between codes ends the bitmap; data that ends inside a
// code is refused.
#pragma once

#include "platform/gdi/dib/DibResult.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace plt::gdi {

class RleDecoder {
public:
    RleDecoder(std::span<const std::uint8_t> data, int bitCount, int width, int height);

    // Decodes the next scan (the first call scan 0, then 1, ...) into `indexes`, one index
    // per byte for `width` pixels. Pixels the stream does not set keep their value.
    DibStatus decodeScan(std::uint8_t* indexes);

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    int bitCount_;
    int width_;
    int height_;
    int x_ = 0;    // the stream's column, never beyond width_
    int y_ = 0;    // the stream's scan
    int scan_ = 0; // the scan the next decodeScan fills
    bool ended_ = false;
};

// Writes an RLE8 or RLE4 stream into `out`, or only measures it: size() counts every byte
// of the stream, and bytes past the end of `out` are not written.
class RleEncoder {
public:
    RleEncoder(std::span<std::uint8_t> out, int bitCount) : out_(out), bitCount_(bitCount) {}

    // Appends one scan of `width` indexes (one per byte; RLE4 uses the low nibble) and an
    // end of line.
    void encodeScan(const std::uint8_t* indexes, int width);
    // Ends the bitmap: the last end of line becomes the end of bitmap.
    void finish();

    std::size_t size() const { return size_; }
    bool fits() const { return size_ <= out_.size(); }

private:
    void put(std::uint8_t b)
    {
        if (size_ < out_.size())
            out_[size_] = b;
        ++size_;
    }
    void encodeScan8(const std::uint8_t* p, int width);
    void encodeScan4(const std::uint8_t* p, int width);

    std::span<std::uint8_t> out_;
    int bitCount_;
    std::size_t size_ = 0;
    bool endsWithEol_ = false;
};

} // namespace plt::gdi
