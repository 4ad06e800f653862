// Writing freedesktop desktop entries (Desktop Entry Specification, version 1.0 of the format): the text of an
// application entry and of a menu directory entry, with values escaped as that format
// asks.
//
// Rules:
// - String values escape backslash, newline, tab and carriage return (\\ \n \t \r); other
//   control characters are dropped, since no value may hold them.
// - Exec is the program and its arguments, each quoted in double quotes when it holds a
//   blank or one of the reserved characters, with ", `, $ and \ escaped by a backslash
//   inside the quotes; % is written %% (no field codes are used); and then the whole value
//   is escaped as a string, so one backslash of an argument becomes four in the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace progman {

struct ApplicationEntry {
    std::string name;
    std::vector<std::string> exec; // the program, then its arguments
    std::string icon;              // an icon file's absolute path, or an icon name
    std::string workingDirectory;  // may be empty
};

std::string escapeString(std::string_view value);
// One Exec argument, quoted when it needs it (before escapeString).
std::string quoteExecArgument(std::string_view argument);

std::string applicationEntryText(const ApplicationEntry& entry);
std::string directoryEntryText(std::string_view name);

} // namespace progman
