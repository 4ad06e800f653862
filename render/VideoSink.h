// An animation (GIF, MP4 or WebM) encoded by ffmpeg from raw frames at a constant frame
// rate: each frame is written as soon as it comes, as many times as the output frames it
// fills (FrameTimeline), so nothing is held between frames.
//
// A GIF is made in two renderings (RenderPass): the first sends its frames, a few a second,
// to ffmpeg's palette maker, which keeps colour counts only; the second maps every frame to
// that palette as it comes. A sound file, when given, is laid under a finished MP4 or WebM
// in a second, quick ffmpeg run that copies the video as it is, cuts the sound at the
// video's end or pads it with silence, and fades it out over the last second.
#pragma once

#include "render/FfmpegPipe.h"
#include "render/FrameSink.h"
#include "render/FrameTimeline.h"
#include "render/Outputs.h"
#include "render/RenderOptions.h"
#include "render/StagedOutput.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace render {

class VideoSink : public FrameSink {
public:
    VideoSink(const RenderOptions& options, const RenderPass& pass);

    bool begin(const FrameImage& screen) override;
    bool shows(const FrameStep& step) const override { return timeline_.shows(step.timeMs, step.delayMs); }
    bool frame(const FrameImage& image, const FrameStep& step) override;
    bool end(const FrameImage& screen, long totalMs) override;

    // The frame rate of the palette pass: enough to see every colour a transition passes by.
    static constexpr int kPaletteFps = 10;

private:
    bool write(const FrameImage& image, long times);
    std::vector<std::string> encoderArguments(int width, int height, const std::string& output) const;
    bool addAudio(long totalMs, std::string& error);

    RenderOptions options_;
    RenderPass pass_;
    FrameTimeline timeline_;
    std::unique_ptr<StagedOutput> staged_;
    std::unique_ptr<StagedOutput> silentVideo_; // the video before its sound is laid under it
    FfmpegPipe encoder_;
    long lastShown_ = 0; // output frames the last frame has filled so far
};

} // namespace render
