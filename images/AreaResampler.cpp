#include "images/AreaResampler.h"

#include <algorithm>
#include <cstring>

namespace images {

void AreaResampler::makeSpans(int src, int out, std::vector<Span>& spans, std::vector<float>& weights)
{
    spans.resize(std::size_t(out));
    const double scale = double(src) / out; // source pixels per output pixel
    for (int o = 0; o < out; ++o) {
        const double begin = o * scale;
        const double end = std::min<double>(src, (o + 1) * scale);
        Span& s = spans[std::size_t(o)];
        s.first = std::min(src - 1, int(begin));
        s.weightAt = weights.size();
        for (int i = s.first; i < src && i < end; ++i) {
            const double covered = std::min<double>(end, i + 1) - std::max<double>(begin, i);
            if (covered > 0)
                weights.push_back(float(covered / (end - begin)));
            else
                weights.push_back(0.0f);
        }
        s.count = int(weights.size() - s.weightAt);
        if (s.count == 0) { // a sliver past the last pixel: take the last pixel
            weights.push_back(1.0f);
            s.count = 1;
        }
    }
}

AreaResampler::AreaResampler(int srcWidth, int srcHeight, int outWidth, int outHeight, std::uint8_t* out,
    std::ptrdiff_t outStride)
    : srcWidth_(std::max(1, srcWidth)), srcHeight_(std::max(1, srcHeight)), outWidth_(std::max(1, outWidth)),
      outHeight_(std::max(1, outHeight)), out_(out), outStride_(outStride)
{
    makeSpans(srcWidth_, outWidth_, columns_, columnWeights_);
    makeSpans(srcHeight_, outHeight_, rows_, rowWeights_);
    for (const Span& s : rows_)
        ringRows_ = std::max(ringRows_, s.count);
    ring_.assign(std::size_t(ringRows_) * std::size_t(outWidth_) * 3, 0.0f);
    sum_.assign(std::size_t(outWidth_) * 3, 0.0f);
}

void AreaResampler::pushRow(const std::uint8_t* row)
{
    if (received_ >= srcHeight_)
        return;
    if (srcWidth_ == outWidth_ && srcHeight_ == outHeight_) {
        // 1:1: every weight is 1, and the mixing would give the row back as it came.
        std::memcpy(out_ + received_ * outStride_, row, std::size_t(outWidth_) * 3);
        nextOut_ = ++received_;
        return;
    }
    float* slot = ring_.data() + std::size_t(received_ % ringRows_) * std::size_t(outWidth_) * 3;
    for (int x = 0; x < outWidth_; ++x) {
        const Span& s = columns_[std::size_t(x)];
        const float* w = columnWeights_.data() + s.weightAt;
        const std::uint8_t* p = row + std::size_t(s.first) * 3;
        float b = 0, g = 0, r = 0;
        for (int i = 0; i < s.count; ++i, p += 3) {
            b += w[i] * p[0];
            g += w[i] * p[1];
            r += w[i] * p[2];
        }
        slot[3 * x] = b;
        slot[3 * x + 1] = g;
        slot[3 * x + 2] = r;
    }
    ++received_;
    emitReadyRows();
}

void AreaResampler::emitReadyRows()
{
    const std::size_t rowFloats = std::size_t(outWidth_) * 3;
    while (nextOut_ < outHeight_) {
        const Span& s = rows_[std::size_t(nextOut_)];
        if (s.first + s.count > received_)
            return;
        std::uint8_t* to = out_ + nextOut_ * outStride_;
        const float* w = rowWeights_.data() + s.weightAt;
        std::fill(sum_.begin(), sum_.end(), 0.0f);
        for (int i = 0; i < s.count; ++i) {
            const float* from = ring_.data() + std::size_t((s.first + i) % ringRows_) * rowFloats;
            const float weight = w[i];
            for (std::size_t c = 0; c < rowFloats; ++c)
                sum_[c] += weight * from[c];
        }
        for (std::size_t c = 0; c < rowFloats; ++c)
            to[c] = std::uint8_t(std::clamp(sum_[c] + 0.5f, 0.0f, 255.0f));
        ++nextOut_;
    }
}

} // namespace images
