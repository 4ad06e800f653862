// A folder of frames: 0000.png the screen before, NNNN.png for frame N (more digits past
// 9999), and frames.csv with one line "index,delay,time,effect" per frame. Without PNGs the
// folder holds frames.csv alone. The folder is filled under a temporary name and renamed at
// the end.
#pragma once

#include "render/FrameSink.h"
#include "render/PngEncoder.h"
#include "render/StagedOutput.h"

#include <filesystem>
#include <memory>
#include <string>

namespace render {

class FolderSink : public FrameSink {
public:
    FolderSink(std::filesystem::path folder, bool writePngs);

    bool readsPixels() const override { return writePngs_; }
    bool begin(const FrameImage& screen) override;
    bool frame(const FrameImage& image, const FrameStep& step) override;
    bool end(const FrameImage& screen, long totalMs) override;

private:
    bool writePng(const FrameImage& image, long index);

    std::filesystem::path folder_;
    bool writePngs_;
    std::unique_ptr<StagedOutput> staged_;
    PngEncoder encoder_;
    std::string csv_;
};

} // namespace render
