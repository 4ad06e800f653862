// Takes the frames of one rendered transition into memory as an animation: the screen before,
// then what the screen shows, sampled at a fixed frame rate as the renderer's animations are
// (render/FrameTimeline.h), each picture kept with the number of sampling ticks it fills.
//
// The transition's clock can run faster or slower by a scale, so that a preview of an effect
// that takes a minute, or a twentieth of a second, still plays in a few seconds; only the
// pictures that the scaled clock samples are read from the screen.
#pragma once

#include "render/FrameSink.h"
#include "render/FrameTimeline.h"
#include "tools/help-writer/GifWriter.h"

#include <vector>

namespace help_writer {

// The scale that brings a transition of `totalMs` into [minPlayMs, maxPlayMs]: 1 when it
// already lies there, or when it takes no time at all.
double PlayTimeScale(long totalMs, long minPlayMs, long maxPlayMs);

class PreviewSink : public render::FrameSink {
public:
    // `timeScale` times the transition's own times are the preview's.
    PreviewSink(int fps, double timeScale) : timeline_(fps), timeScale_(timeScale) {}

    bool begin(const render::FrameImage& screen) override;
    bool shows(const render::FrameStep& step) const override;
    bool frame(const render::FrameImage& image, const render::FrameStep& step) override;
    bool end(const render::FrameImage& screen, long totalMs) override;

    int width() const { return width_; }
    int height() const { return height_; }

    // The animation: the screen before held `holdFirstMs`, the transition on the scaled
    // clock, and the last picture held `holdLastMs`.
    std::vector<AnimationFrame> animation(long holdFirstMs, long holdLastMs) const;

private:
    struct Held {
        std::vector<std::uint8_t> rgb;
        long ticks = 0;
    };
    long scaled(long ms) const;
    void hold(const render::FrameImage& image);
    void release(long ticks);

    render::FrameTimeline timeline_;
    double timeScale_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> held_;
    std::vector<Held> frames_;
};

// Only how long a transition takes: reads no picture of it.
class DurationSink : public render::FrameSink {
public:
    bool begin(const render::FrameImage&) override { return true; }
    bool shows(const render::FrameStep&) const override { return false; }
    bool frame(const render::FrameImage&, const render::FrameStep&) override { return true; }
    bool end(const render::FrameImage&, long totalMs) override
    {
        totalMs_ = totalMs;
        return true;
    }
    long totalMs() const { return totalMs_; }

private:
    long totalMs_ = 0;
};

} // namespace help_writer
