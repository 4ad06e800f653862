// The command strings a DDE client sends the program manager with WM_DDE_EXECUTE:
//
//   [CreateGroup(Games,games.grp)][ShowGroup(Games,1)]
//   [AddItem("/opt/my app/run", "Run, fast",,0)]
//
// Rules:
// - A string holds one or more commands, each in square brackets, with blanks allowed
//   between and around them.
// - A command is a name, then optionally its arguments in parentheses, separated by commas.
//   Names compare without regard to case.
// - An argument loses its surrounding blanks. An argument in double quotes is taken as
//   written, commas, brackets and parentheses included; two double quotes in a row inside
//   it stand for one. An empty argument (",,") is an empty text.
// - Anything else (an unclosed bracket, parenthesis or quote, text outside brackets, a
//   character after a closing quote) makes the whole string invalid: none of its commands
//   is run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace progman {

struct Command {
    std::string name;
    std::vector<std::string> arguments;
};

// The commands of `text`, or nullopt when it is invalid.
std::optional<std::vector<Command>> parseCommands(std::string_view text);

} // namespace progman
