/*
 * Supplies the installer's usage text and hands it, with the program's name, to the platform's
 * shared handler for programs that take no arguments.
 */
#include "setup/SetupUsage.h"

#include "platform/kernel/BareCommandLine.h"

namespace setup {

const std::string& UsageText()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Line breaks and indentation are printed as they stand here. The default directory is
    // repeated by hand: a change in SETUP.INF does not reach this text.
    static const std::string text = R"(Usage:
  setup
  setup --help

Installs the programs of the distribution disks it is started from. It reads SETUP.INF
beside itself (the first disk, DISK1), asks for the destination directory (SETUP.INF's
DefDir: ~/Peltrano on the project's disks), makes the directory tree, copies every file (asking for the next disk,
DISK2, when its files are not found beside the first) with a progress bar, and makes the
program group "Peltrano" in the program manager, which it starts when none runs. The
programs look for their files in the destination directory itself. Only one installer of
a user runs at a time; a second one ends at once.

  --help, -h           this text

Exit codes: 0 installed, cancelled or already running, 2 an argument (it takes none).
)";
    return text;
}

std::optional<int> AnswerCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err)
{
    return plt::kernel::AnswerBareCommandLine("setup", UsageText(), args, out, err);
}

} // namespace setup
