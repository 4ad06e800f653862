// Resizes a picture of 3-byte pixels row by row as its rows arrive, so a decoder can hand its
// rows over one at a time and the full-size picture is never held.
//
// Each output pixel is the mean of the source area it covers (pixel mixing): shrinking
// averages every source pixel in, enlarging blends the one or two pixels under each output
// pixel; at 1:1 the rows are copied as they come. Memory: one accumulated row per source row
// an output row spans, of output width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace images {

class AreaResampler {
public:
    // Source and output sizes, each at least 1; the output rows are written to `out`, first
    // row on top, `outStride` bytes apart.
    AreaResampler(int srcWidth, int srcHeight, int outWidth, int outHeight, std::uint8_t* out, std::ptrdiff_t outStride);

    // Takes the next source row (srcWidth pixels) and writes every output row it completes.
    // Rows beyond srcHeight are ignored.
    void pushRow(const std::uint8_t* row);
    // True once every output row is written.
    bool done() const { return nextOut_ >= outHeight_; }

private:
    // The source pixels one output pixel (or row) covers: [first, first + weights) with a
    // weight per pixel, the weights of one span summing to 1.
    struct Span {
        int first = 0;
        int count = 0;
        std::size_t weightAt = 0;
    };
    static void makeSpans(int src, int out, std::vector<Span>& spans, std::vector<float>& weights);
    void emitReadyRows();

    int srcWidth_, srcHeight_, outWidth_, outHeight_;
    std::uint8_t* out_;
    std::ptrdiff_t outStride_;
    std::vector<Span> columns_, rows_;
    std::vector<float> columnWeights_, rowWeights_;
    // The horizontally resized source rows that output rows still need, in a ring.
    std::vector<float> ring_;
    int ringRows_ = 0;
    std::vector<float> sum_; // one output row being summed
    int received_ = 0; // source rows pushed
    int nextOut_ = 0;  // next output row to write
};

} // namespace images
