/*
 * Parses the whole string before touching the program groups, then carries out its commands one by
 * one. The current group outlives a string, so a later one can add items to a group that an
 * earlier one made or showed. Nothing is rolled back: when a command fails, the changes made
 * before it stay.
 */
#include "tools/progman/CommandRunner.h"

#include "platform/kernel/PathLookup.h"
#include "tools/progman/ProgmanCommands.h"

#include <optional>
#include <vector>

namespace progman {

namespace {

std::string argumentOf(const Command& c, std::size_t i)
{
    return i < c.arguments.size() ? c.arguments[i] : std::string();
}

// Both bounds are inclusive. A known name with a wrong argument count matches no branch of runOne
// and fails like an unknown command.
bool is(const Command& c, std::string_view name, std::size_t fewest, std::size_t most)
{
    return plt::kernel::equalsIgnoreCase(c.name, name) && c.arguments.size() >= fewest && c.arguments.size() <= most;
}

} // namespace

RunResult CommandRunner::run(std::string_view text)
{
    RunResult result;
    const std::optional<std::vector<Command>> commands = parseCommands(text);
    if (!commands)
        return result;
    for (const Command& c : *commands)
        if (!runOne(c, result))
            return result;
    result.succeeded = true;
    return result;
}

bool CommandRunner::runOne(const Command& c, RunResult& result)
{
    const std::string first = argumentOf(c, 0);
    if (is(c, "CreateGroup", 1, 2)) {
        if (!groups_.createGroup(first))
            return false;
        current_ = first;
        return true;
    }
    if (is(c, "ShowGroup", 1, 3)) {
        if (!groups_.hasGroup(first))
            return false;
        current_ = first;
        return true;
    }
    if (is(c, "AddItem", 1, 10)) {
        ItemRequest item;
        item.commandLine = first;
        item.title = argumentOf(c, 1);
        item.iconPath = argumentOf(c, 2);
        item.defaultDirectory = argumentOf(c, 6);
        return groups_.addItem(current_, item);
    }
    if (is(c, "DeleteGroup", 1, 2)) {
        if (!groups_.deleteGroup(first))
            return false;
        // Compared without case, so deleting GAMES also clears a current Games, and a following
        // AddItem does not name the removed group.
        if (plt::kernel::equalsIgnoreCase(current_, first))
            current_.clear();
        return true;
    }
    if (is(c, "DeleteItem", 1, 1) || is(c, "ReplaceItem", 1, 1))
        return groups_.deleteItem(current_, first);
    if (is(c, "ExitProgman", 0, 1)) {
        // Only sets a flag: the commands after it still run.
        result.exitRequested = true;
        return true;
    }
    if (is(c, "Reload", 0, 1))
        return c.arguments.empty() || groups_.hasGroup(first);
    return false;
}

} // namespace progman
