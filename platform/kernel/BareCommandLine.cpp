/*
 * Looks only at the first argument to decide whether the program runs, prints its help or reports
 * an error, and returns the exit code to the caller.
 */
#include "platform/kernel/BareCommandLine.h"

namespace plt::kernel {

std::optional<int> AnswerBareCommandLine(std::string_view program, const std::string& usage,
    std::span<const std::string> args, std::ostream& out, std::ostream& err)
{
    if (args.empty())
        return std::nullopt;
    if (args.front() == "--help" || args.front() == "-h") {
        out << usage;
        return 0;
    }
    err << program << ": unknown argument '" << args.front() << "'\n\n" << usage;
    return 2;
}

} // namespace plt::kernel
