/*
 * Turns pltdemo's arguments into a CommandLine and answers those that need no window.
 * ParseCommandLine neither prints nor exits: it collects flags, paths and show options, and keeps
 * the first error found. AnswerWithoutWindow turns that result into output and an exit code, or
 * into nullopt when the show is to run. An error can stand beside help or version, so the order of
 * its tests decides which one counts.
 */
#include "demo/CommandLine.h"

#include "PeltranoVersion.h"

#include <algorithm>
#include <string_view>

namespace demo {

CommandLine ParseCommandLine(std::span<const std::string> args)
{
    CommandLine line;
    std::vector<std::string> given;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || !arg.starts_with('-')) {
            line.paths.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            line.help = true;
            continue;
        }
        if (arg == "--version") {
            line.version = true;
            continue;
        }
        const ShowFlagReading flag = readFolderShowFlag(args, i, line.show);
        if (!line.error.empty())
            continue; // keep looking for --help only
        if (!flag.matched) {
            line.error = "unknown option '" + arg + "'";
            continue;
        }
        // The name is looked up before it is added, so a first use is no repeat. Otherwise
        // flag.error is taken as it is, and an empty one leaves the line usable.
        if (std::find(given.begin(), given.end(), flag.name) != given.end())
            line.error = flag.name + " is given twice";
        else
            line.error = flag.error;
        given.push_back(flag.name);
    }
    // The options are checked as a set only when each was accepted by itself, so an earlier
    // message is not replaced.
    if (line.error.empty())
        line.error = checkFolderShowFlags(given);
    if (line.error.empty() && !given.empty() && line.paths.empty())
        line.error = given.front() + " goes with pictures or folders to show";
    return line;
}

const std::string& UsageText()
{
    // Built once, on the first call. The literal after folderShowFlagsHelp() starts without a line
    // break, so that help text has to end with one.
    static const std::string text = std::string(R"(Usage:
  pltdemo [OPTIONS] [--] [PICTURE | FOLDER]...
  pltdemo --help | --version

Without paths, plays the intro and then the slide list of PELTRANO.INI next to the program.
With paths, plays their pictures in a loop instead, without the intro, each fitted to the
window and brought in with the next effect of the catalogue; PELTRANO.INI is neither read
nor written.

  PICTURE              a picture file (.BMP, .DIB, .WMF, .CLP, .JPG, .PNG, .WEBP), taken
                       whatever its name
  FOLDER               the folder's pictures (its sub-folders with --recursive)
)") + std::string(folderShowFlagsHelp()) + R"(  --                   the arguments after it are paths, also those that begin with '-'
  --help, -h           this text
  --version            the program's name and version

The options above are those of peltrano-render --show FOLDER too. A value may also be given
as --OPTION=VALUE.

Keys while a show runs: Escape stops it, F11 turns full screen on or off, P pauses and
resumes it; Right, Space, PageDown, a click or the wheel towards you show the next slide,
Left, PageUp or the wheel away the previous one.

Exit codes: 0 done, 1 a path that does not exist or paths without pictures,
2 an unknown option or a bad value.
)";
    return text;
}

std::optional<int> AnswerWithoutWindow(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    // Tested before the error: "--bogus --help" prints the usage on out and gives 0, not 2.
    if (line.help) {
        out << UsageText();
        return kExitDone;
    }
    if (line.version) {
        out << "pltdemo " << peltrano::kVersion << '\n';
        return kExitDone;
    }
    if (!line.error.empty()) {
        err << "pltdemo: " << line.error << "\n\n" << UsageText();
        return kExitBadArguments;
    }
    return std::nullopt;
}

} // namespace demo
