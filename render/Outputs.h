// The sink an output name asks for: a folder, a PNG, or an animation through ffmpeg.
#pragma once

#include "render/FrameSink.h"
#include "render/RenderOptions.h"

#include <filesystem>
#include <memory>

namespace render {

// Which rendering of the output this is. An animated GIF is rendered twice: first for the
// colours of its frames, sampled a few times a second, which make its one palette, then for
// the frames, mapped to that palette as they come. So neither pass holds more than a frame
// or two, however long the animation.
struct RenderPass {
    enum class Kind { Whole, GifColours, GifFrames };
    Kind kind = Kind::Whole;
    std::filesystem::path palette; // the palette file the first GIF pass writes and the second reads
};

std::unique_ptr<FrameSink> makeSink(const RenderOptions& options, const RenderPass& pass = {});

} // namespace render
