#include "platform/gdi/dib/RleCodec.h"

#include <algorithm>

namespace plt::gdi {

RleDecoder::RleDecoder(std::span<const std::uint8_t> data, int bitCount, int width, int height)
    : data_(data), bitCount_(bitCount), width_(width), height_(height)
{
}

DibStatus RleDecoder::decodeScan(std::uint8_t* indexes)
{
    const bool rle8 = bitCount_ == 8;
    const int scan = scan_++;
    const std::size_t size = data_.size();
    while (!ended_ && y_ == scan) {
        if (pos_ == size) {
            ended_ = true;
            break;
        }
        if (size - pos_ < 2)
            return refuse(rle8 ? "RLE8 data ends inside a code" : "RLE4 data ends inside a code");
        const int n = data_[pos_];
        const std::uint8_t v = data_[pos_ + 1];
        pos_ += 2;
        if (n > 0) {
            const int visible = std::min(n, width_ - x_);
            if (rle8) {
                std::fill(indexes + x_, indexes + x_ + visible, v);
            } else {
                const std::uint8_t pair[2] = {std::uint8_t(v >> 4), std::uint8_t(v & 0x0F)};
                for (int i = 0; i < visible; ++i)
                    indexes[x_ + i] = pair[i & 1];
            }
            x_ += visible;
            continue;
        }
        switch (v) {
        case 0: // end of line
            x_ = 0;
            ++y_;
            break;
        case 1: // end of bitmap
            ended_ = true;
            break;
        case 2: { // delta
            if (size - pos_ < 2)
                return refuse(rle8 ? "RLE8 delta past the end of the data" : "RLE4 delta past the end of the data");
            x_ = std::min(x_ + data_[pos_], width_);
            y_ += data_[pos_ + 1];
            pos_ += 2;
            break;
        }
        default: { // absolute run of v pixels
            const std::size_t bytes = rle8 ? std::size_t(v) : (std::size_t(v) + 1) / 2;
            if (size - pos_ < bytes)
                return refuse(rle8 ? "RLE8 absolute run past the end of the data"
                                   : "RLE4 absolute run past the end of the data");
            const std::uint8_t* p = data_.data() + pos_;
            const int visible = std::min(int(v), width_ - x_);
            if (rle8) {
                std::copy(p, p + visible, indexes + x_);
            } else {
                for (int i = 0; i < visible; ++i)
                    indexes[x_ + i] = (i & 1) ? (p[i / 2] & 0x0F) : (p[i / 2] >> 4);
            }
            x_ += visible;
            // The run is padded to a 16-bit boundary; a stream may end without the pad.
            pos_ = std::min(size, pos_ + ((bytes + 1) & ~std::size_t(1)));
            break;
        }
        }
        if (y_ >= height_)
            ended_ = true;
    }
    return dibOk();
}

namespace {

// Pixels from `i` equal to p[i], at most `limit`.
int sameRun(const std::uint8_t* p, int i, int width, int limit)
{
    int k = 1;
    while (i + k < width && k < limit && p[i + k] == p[i])
        ++k;
    return k;
}

// Pixels from `i` that alternate between p[i] and p[i + 1] (any two pixels do), at most
// `limit`: what one RLE4 code can draw. Indexes are compared by their low nibble.
int pairRun(const std::uint8_t* p, int i, int width, int limit)
{
    int k = 1;
    while (i + k < width && k < limit && ((p[i + k] ^ p[i + (k & 1)]) & 0x0F) == 0)
        ++k;
    return k;
}

} // namespace

void RleEncoder::encodeScan(const std::uint8_t* indexes, int width)
{
    if (bitCount_ == 8)
        encodeScan8(indexes, width);
    else
        encodeScan4(indexes, width);
    put(0);
    put(0);
    endsWithEol_ = true;
}

void RleEncoder::encodeScan8(const std::uint8_t* p, int width)
{
    int i = 0;
    while (i < width) {
        const int run = sameRun(p, i, width, 255);
        if (run >= 3) {
            put(std::uint8_t(run));
            put(p[i]);
            i += run;
            continue;
        }
        // Pixels up to the next run of three go as one absolute run when there are at
        // least three of them (absolute mode cannot say fewer).
        int j = i;
        while (j < width && j - i < 255 && sameRun(p, j, width, 3) < 3)
            ++j;
        if (j - i >= 3) {
            put(0);
            put(std::uint8_t(j - i));
            for (int k = i; k < j; ++k)
                put(p[k]);
            if ((j - i) & 1)
                put(0);
            i = j;
            continue;
        }
        while (i < j) {
            const int k = sameRun(p, i, j, 255);
            put(std::uint8_t(k));
            put(p[i]);
            i += k;
        }
    }
}

void RleEncoder::encodeScan4(const std::uint8_t* p, int width)
{
    int i = 0;
    while (i < width) {
        const int run = pairRun(p, i, width, 255);
        if (run >= 3) {
            put(std::uint8_t(run));
            put(std::uint8_t(((p[i] & 0x0F) << 4) | (p[i + 1] & 0x0F)));
            i += run;
            continue;
        }
        int j = i;
        while (j < width && j - i < 255 && pairRun(p, j, width, 3) < 3)
            ++j;
        if (j - i >= 3) {
            const int n = j - i;
            put(0);
            put(std::uint8_t(n));
            const int bytes = (n + 1) / 2;
            for (int b = 0; b < bytes; ++b) {
                const std::uint8_t hi = p[i + 2 * b] & 0x0F;
                const std::uint8_t lo = 2 * b + 1 < n ? (p[i + 2 * b + 1] & 0x0F) : 0;
                put(std::uint8_t((hi << 4) | lo));
            }
            if (bytes & 1)
                put(0);
            i = j;
            continue;
        }
        while (i < j) {
            const int k = pairRun(p, i, j, 255);
            put(std::uint8_t(k));
            put(std::uint8_t(((p[i] & 0x0F) << 4) | (k > 1 ? (p[i + 1] & 0x0F) : 0)));
            i += k;
        }
    }
}

void RleEncoder::finish()
{
    if (endsWithEol_) {
        if (size_ - 1 < out_.size())
            out_[size_ - 1] = 1;
    } else {
        put(0);
        put(1);
    }
    endsWithEol_ = false;
}

} // namespace plt::gdi
