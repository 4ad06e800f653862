// The sink an output name asks for: a folder, a PNG, or an animation through ffmpeg.
#pragma once

#include "render/FrameSink.h"
#include "render/RenderOptions.h"

#include <memory>

namespace render {

std::unique_ptr<FrameSink> makeSink(const RenderOptions& options);

} // namespace render
