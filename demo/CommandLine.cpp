#include "demo/CommandLine.h"

#include <string_view>

namespace demo {

CommandLine ParseCommandLine(std::span<const std::string> args)
{
    CommandLine line;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (optionsEnded || !arg.starts_with('-')) {
            line.paths.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--random") {
            line.order = EffectOrder::Random;
        } else if (line.error.empty()) {
            line.error = "unknown option '" + arg + "'";
        }
    }
    return line;
}

const char* UsageText()
{
    return R"(Usage:
  pltdemo [--random] [--] [PICTURE | FOLDER]...
  pltdemo --help

Without paths, plays the intro and then the slide list of PELTRANO.INI next to the program.
With paths, plays their pictures in a loop instead, without the intro, each fitted to the
window for three seconds and brought in with the next effect of the catalogue; PELTRANO.INI
is neither read nor written.

  PICTURE     a picture file (.BMP, .DIB, .WMF, .CLP, .JPG, .PNG, .WEBP), taken whatever
              its name
  FOLDER      the folder's pictures, sorted by name (its subfolders are not entered)
  --random    each picture with an effect chosen at random, not the next in turn
  --          the arguments after it are paths, also those that begin with '-'
  --help, -h  this text

Keys while a show runs: Escape stops it, F11 turns full screen on or off, Right or Space
shows the next slide, Left the previous one.

Exit codes: 0 done, 1 a path that does not exist or paths without pictures,
2 an unknown option.
)";
}

std::optional<int> AnswerWithoutWindow(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    if (line.help) {
        out << UsageText();
        return kExitDone;
    }
    if (!line.error.empty()) {
        err << "pltdemo: " << line.error << "\n\n" << UsageText();
        return kExitBadArguments;
    }
    return std::nullopt;
}

} // namespace demo
