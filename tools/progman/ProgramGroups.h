// The program groups and their items, kept as freedesktop files in the user's folders so
// that the desktop's application menu shows them:
//
//   $XDG_DATA_HOME/desktop-directories/<group>.directory    the group's name and icon
//   $XDG_CONFIG_HOME/menus/applications-merged/<group>.menu  a submenu of the applications
//                                                            menu listing the group's items
//   $XDG_DATA_HOME/applications/<group>-<item>.desktop       one entry per item
//
// (XDG_DATA_HOME defaults to ~/.local/share, XDG_CONFIG_HOME to ~/.config.)
//
// Rules:
// - <group> is "progman-", the group's name in lower-case letters and digits (other
//   characters become '-'), '-' and a hash of the name's upper-case form; <item> likewise
//   from the item's title. So names compare without regard to case, as the platform's
//   group and item names did, and any name gives a file name that is safe to use.
// - The group's .directory file is what makes it exist; the .menu file is written anew from
//   the items on disk after every change, so it never lists a missing item.
// - Files are replaced atomically.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace progman {

struct XdgFolders {
    std::filesystem::path dataHome;
    std::filesystem::path configHome;

    // From XDG_DATA_HOME, XDG_CONFIG_HOME and HOME; nullopt when none can be known.
    static std::optional<XdgFolders> fromEnvironment();
};

// What AddItem gives: the item's command line (program, a blank, its arguments), title,
// icon file and the folder it starts in (may be empty).
struct ItemRequest {
    std::string commandLine;
    std::string title;
    std::string iconPath;
    std::string defaultDirectory;
};

class ProgramGroups {
public:
    explicit ProgramGroups(XdgFolders folders) : folders_(std::move(folders)) {}

    bool createGroup(std::string_view name);
    bool hasGroup(std::string_view name) const;
    bool deleteGroup(std::string_view name);
    bool addItem(std::string_view group, const ItemRequest& item);
    bool deleteItem(std::string_view group, std::string_view title);

    // Names of the groups and titles of a group's items, as stored.
    std::vector<std::string> groups() const;
    std::vector<std::string> items(std::string_view group) const;

    std::filesystem::path directoryFile(std::string_view group) const;
    std::filesystem::path menuFile(std::string_view group) const;
    std::filesystem::path itemFile(std::string_view group, std::string_view title) const;

private:
    std::filesystem::path applications() const;
    std::vector<std::filesystem::path> itemFiles(std::string_view group) const;
    bool writeMenu(std::string_view group) const;

    XdgFolders folders_;
};

// The words of an item's Exec line for its command line: the program (looked up as WinExec
// looks it up when the line does not name an existing file) and its arguments. Words are
// separated by blanks; a part in double quotes keeps its blanks, with two double quotes in it
// standing for one, so a quoted program or document path stays one word.
std::vector<std::string> execOfCommandLine(std::string_view commandLine);
// The Icon value: the icon file when it is a PNG, SVG or XPM picture, else a generic name.
std::string iconOf(std::string_view iconPath);

} // namespace progman
