// The command line of a program that takes no arguments (the installer, the program
// manager): --help tells what it does; anything else is refused with the same text.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace plt::kernel {

// --help (or -h) prints `usage` on `out` (exit code 0); any other argument is reported on
// `err` as "PROGRAM: unknown argument 'ARG'" with the usage (exit code 2). nullopt without
// arguments: the program runs.
std::optional<int> AnswerBareCommandLine(std::string_view program, const std::string& usage,
    std::span<const std::string> args, std::ostream& out, std::ostream& err);

} // namespace plt::kernel
