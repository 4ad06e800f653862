#include "tools/help-writer/PreviewSink.h"

#include <cmath>

namespace help_writer {

double PlayTimeScale(long totalMs, long minPlayMs, long maxPlayMs)
{
    if (totalMs <= 0)
        return 1.0;
    if (totalMs < minPlayMs)
        return double(minPlayMs) / double(totalMs);
    if (totalMs > maxPlayMs)
        return double(maxPlayMs) / double(totalMs);
    return 1.0;
}

long PreviewSink::scaled(long ms) const
{
    return std::lround(double(ms) * timeScale_);
}

void PreviewSink::hold(const render::FrameImage& image)
{
    held_.resize(std::size_t(image.width) * std::size_t(image.height) * 3);
    std::uint8_t* out = held_.data();
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* bgr0 = image.row(y);
        for (int x = 0; x < image.width; ++x, bgr0 += 4, out += 3) {
            out[0] = bgr0[2];
            out[1] = bgr0[1];
            out[2] = bgr0[0];
        }
    }
}

void PreviewSink::release(long ticks)
{
    // The screen before is kept even when the first step comes at once: the preview holds it.
    if (ticks > 0 || frames_.empty())
        frames_.push_back({held_, ticks});
}

bool PreviewSink::begin(const render::FrameImage& screen)
{
    width_ = screen.width;
    height_ = screen.height;
    frames_.clear();
    hold(screen);
    return true;
}

bool PreviewSink::shows(const render::FrameStep& step) const
{
    const long start = scaled(step.timeMs);
    return timeline_.shows(start, scaled(step.timeMs + step.delayMs) - start);
}

bool PreviewSink::frame(const render::FrameImage& image, const render::FrameStep& step)
{
    release(timeline_.advance(scaled(step.timeMs)));
    hold(image);
    return true;
}

bool PreviewSink::end(const render::FrameImage&, long totalMs)
{
    release(timeline_.finish(scaled(totalMs)));
    return true;
}

std::vector<AnimationFrame> PreviewSink::animation(long holdFirstMs, long holdLastMs) const
{
    const long tickMs = 1000 / timeline_.fps();
    std::vector<AnimationFrame> out;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        long ms = frames_[i].ticks * tickMs;
        if (i == 0)
            ms += holdFirstMs;
        if (i + 1 == frames_.size())
            ms += holdLastMs;
        if (ms > 0)
            out.push_back({frames_[i].rgb, int(std::max(1L, ms / 10))});
    }
    return out;
}

} // namespace help_writer
