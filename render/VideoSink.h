// An animation (GIF, MP4 or WebM) encoded by ffmpeg from raw frames at a constant frame
// rate: each frame is repeated for as long as it is shown (FrameTimeline), and the frame
// held is kept in a buffer of its own, filled without allocating per frame.
#pragma once

#include "render/FfmpegPipe.h"
#include "render/FrameSink.h"
#include "render/FrameTimeline.h"
#include "render/RenderOptions.h"
#include "render/StagedOutput.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace render {

class VideoSink : public FrameSink {
public:
    VideoSink(std::filesystem::path file, OutputKind kind, int fps);

    bool begin(const FrameImage& screen) override;
    bool shows(const FrameStep& step) const override { return timeline_.shows(step.timeMs, step.delayMs); }
    bool frame(const FrameImage& image, const FrameStep& step) override;
    bool end(const FrameImage& screen, long totalMs) override;

private:
    bool writeHeld(long times);
    void hold(const FrameImage& image);

    std::filesystem::path file_;
    OutputKind kind_;
    FrameTimeline timeline_;
    std::unique_ptr<StagedOutput> staged_;
    FfmpegPipe encoder_;
    std::unique_ptr<std::uint8_t[]> held_;
    std::size_t heldBytes_ = 0;
};

} // namespace render
