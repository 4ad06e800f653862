// One transition from the command line: the screen before (a colour, or a picture at its
// top-left corner), then the picture brought in by the effect, every frame going to the
// output.
#pragma once

#include "render/RenderOptions.h"
#include "render/RenderResult.h"
#include "render/RenderSession.h"

namespace render {

RenderResult renderTransition(const RenderOptions& options, RenderIo& io, const RenderPass& pass = {});

} // namespace render
