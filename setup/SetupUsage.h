// The installer's command line: it takes no arguments; --help prints what it does. The text
// is also the source of its manual page.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>

namespace setup {

// The text --help prints.
const std::string& UsageText();

// --help (or -h) prints the usage on `out` (exit code 0); any other argument is reported on
// `err` with the usage (exit code 2). nullopt without arguments: the installer runs.
std::optional<int> AnswerCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err);

} // namespace setup
