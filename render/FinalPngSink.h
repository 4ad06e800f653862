// One PNG of the screen at the end. The file is reserved under a temporary name before the
// rendering starts, so an unwritable place is known before any work is done.
#pragma once

#include "render/FrameSink.h"
#include "render/PngEncoder.h"
#include "render/StagedOutput.h"

#include <filesystem>
#include <memory>

namespace render {

class FinalPngSink : public FrameSink {
public:
    explicit FinalPngSink(std::filesystem::path file);

    bool begin(const FrameImage& screen) override;
    bool shows(const FrameStep&) const override { return false; }
    bool frame(const FrameImage&, const FrameStep&) override { return true; }
    bool end(const FrameImage& screen, long totalMs) override;

private:
    std::filesystem::path file_;
    std::unique_ptr<StagedOutput> staged_;
    PngEncoder encoder_;
};

} // namespace render
