// The whole of peltrano-render behind its command line, callable from tests: parses the
// arguments, renders, prints a one-line message for anything but success, and returns the
// exit code (RenderResult.h).
#pragma once

#include "render/RenderSession.h"

#include <span>
#include <string>

namespace render {

// `args` without the program's name.
int runRender(std::span<const std::string> args, RenderIo& io);

} // namespace render
