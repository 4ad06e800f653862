/*
 * Supplies the help text and passes it, with the program's arguments, to the shared handler for
 * programs that take none. A returned number is the exit code main ends with; an empty optional
 * lets main go on and open the window.
 */
#include "tools/progman/ProgmanUsage.h"

#include "platform/kernel/BareCommandLine.h"

namespace progman {

const std::string& UsageText()
{
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const std::string text = R"(Usage:
  progman
  progman --help

The program manager that installers reach by DDE (service and topic PROGMAN). It keeps the
program groups and items it is given as freedesktop menu entries, so that they appear in
the desktop's application menu, and lists them in its window:

  $XDG_DATA_HOME/desktop-directories/   one .directory file a group
  $XDG_CONFIG_HOME/menus/applications-merged/
                       one .menu file a group, listing its items
  $XDG_DATA_HOME/applications/          one .desktop file an item

XDG_DATA_HOME defaults to ~/.local/share, XDG_CONFIG_HOME to ~/.config.

  --help, -h           this text

Exit codes: 0 closed, 1 neither XDG_DATA_HOME nor HOME is set or the window could not be
made, 2 an argument (it takes none).
)";
    return text;
}

std::optional<int> AnswerCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err)
{
    return plt::kernel::AnswerBareCommandLine("progman", UsageText(), args, out, err);
}

} // namespace progman
