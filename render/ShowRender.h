// A whole slide show from a settings file: the slide list read and every slide shown once,
// in order, by the demo program's own slide-show code (demo/SlideList.h, demo/SlideShow.h),
// each held on the screen for its time interval before the next one starts. A folder's
// picture that cannot be read is skipped with a warning (the run fails on it with --strict,
// and when no picture could be read); a settings file's slide that cannot be read fails the
// run.
#pragma once

#include "render/RenderOptions.h"
#include "render/RenderResult.h"
#include "render/RenderSession.h"

namespace render {

RenderResult renderShow(const RenderOptions& options, RenderIo& io, const RenderPass& pass = {});

} // namespace render
