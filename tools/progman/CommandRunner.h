// Runs the program manager's commands (ProgmanCommands.h) on the program groups.
//
// Commands and their arguments (the ones after those named are accepted and not used):
//   CreateGroup(name[, group file])  makes the group unless it exists; it becomes current
//   ShowGroup(name, show command)     the group becomes current; fails for a missing group
//   AddItem(command line[, title[, icon file[, icon index[, x, y[, start folder]]]]])
//                                     adds an item to the current group
//   DeleteGroup(name)                 removes the group and its items
//   DeleteItem(title)                 removes an item of the current group
//   ReplaceItem(title)                removes it so that the next AddItem takes its place
//   ExitProgman([save])               ends the server once the commands are acknowledged
//   Reload([name])                    the groups live on disk, so there is nothing to
//                                     re-read; fails for a named group that is missing
// A string's commands run in order and stop at the first that fails; the string succeeds
// when all of them did. An invalid string runs nothing and fails.
#pragma once

#include "tools/progman/ProgramGroups.h"

#include <string>
#include <string_view>

namespace progman {

struct Command;

struct RunResult {
    bool succeeded = false;
    bool exitRequested = false;
};

class CommandRunner {
public:
    explicit CommandRunner(ProgramGroups& groups) : groups_(groups) {}

    RunResult run(std::string_view commands);
    const std::string& currentGroup() const { return current_; }

private:
    bool runOne(const Command& command, RunResult& result);

    ProgramGroups& groups_;
    std::string current_;
};

} // namespace progman
