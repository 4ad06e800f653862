// The command line of pltdemo: options are told from paths, --help, --version and bad
// options are answered on the standard streams before any window opens.
//
//   pltdemo [FOLDER-SHOW OPTIONS] [--] [PICTURE | FOLDER]...      pltdemo --help | --version
//
// An argument that begins with '-' is an option, unless a "--" came before it. The options
// of a show of pictures are those of demo/FolderShowOptions.h, which peltrano-render takes too.
#pragma once

#include "demo/FolderShow.h"

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace demo {

constexpr int kExitDone = 0;
constexpr int kExitNoPictures = 1;   // a path that does not exist, or paths that give no picture
constexpr int kExitBadArguments = 2; // an option pltdemo does not know, or a bad value

struct CommandLine {
    bool help = false;
    bool version = false;
    FolderShowOptions show;
    std::vector<std::string> paths; // none: the intro and the settings file's slide list
    std::string error;              // why the arguments are not usable; empty when they are
};

// --help, then --version, wins over every other problem.
CommandLine ParseCommandLine(std::span<const std::string> args);

// The text --help prints.
const std::string& UsageText();

// A command line that opens no window is answered here: --help prints the usage on `out`
// (exit code 0), --version "pltdemo VERSION" (exit code 0), bad arguments print the reason and the usage on `err` (exit code 2).
// nullopt when the program is to run.
std::optional<int> AnswerWithoutWindow(const CommandLine& line, std::ostream& out, std::ostream& err);

} // namespace demo
