/*
 * Turns group and item names into file names and keeps the desktop files behind them. The object
 * holds only the two base folders: each query reads the disk again, so the files themselves are
 * the state. Adding or deleting an item changes its .desktop file first and then rebuilds the
 * group's menu from the files found. A command line passes through execOfCommandLine, which splits
 * off the program and resolves its path, before it becomes an entry.
 */
#include "tools/progman/ProgramGroups.h"

#include "platform/kernel/AtomicFile.h"
#include "platform/kernel/PathLookup.h"
#include "platform/kernel/ProgramStart.h"
#include "tools/progman/DesktopEntry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace progman {

namespace fs = std::filesystem;

namespace {

// Starts each file name made here, and groups() filters by it, so directory files of other
// programs stay out of the list.
constexpr std::string_view kPrefix = "progman-";
constexpr const char* kGenericIcon = "application-x-executable";

// Changes ASCII letters only and ignores the locale, so a name gives the same file name under any
// language setting; the bytes of other UTF-8 characters pass unchanged.
char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// Lower-case letters and digits, runs of anything else as one '-', then '-' and a hash of
// the upper-case name.
std::string idOf(std::string_view name)
{
    // The readable part. "My  Games!" gives "my-games-": the second blank adds nothing after a
    // '-', and the '!' becomes the last one. Characters ahead of the first letter or digit are
    // dropped.
    std::string slug;
    for (char c : name) {
        const char l = lower(c);
        if ((l >= 'a' && l <= 'z') || (l >= '0' && l <= '9'))
            slug += l;
        else if (!slug.empty() && slug.back() != '-')
            slug += '-';
        // The cut shortens only the readable part. The hash below still covers the whole name, so
        // long names with the same start stay apart.
        if (slug.size() >= 40)
            break;
    }
    // Unsigned arithmetic wraps at 32 bits, which the hash relies on. Any change to these
    // constants or to the upper-casing would give existing groups and items new file names, and
    // their present files would no longer be found.
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(upper(c));
        h *= 16777619u;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hash;
    // Eight digits, highest first, with leading zeros kept, so the hash part has a fixed length.
    for (int shift = 28; shift >= 0; shift -= 4)
        hash += kHex[(h >> shift) & 0xF];
    // A slug that already ends in '-' gets no second one, and a name without letters or digits is
    // left with the hash alone.
    return slug + (slug.empty() || slug.back() == '-' ? "" : "-") + hash;
}

std::string groupId(std::string_view group)
{
    return std::string(kPrefix) + idOf(group);
}

// Works character by character on the input, so the '&' of an inserted entity is not escaped
// again.
std::string escapeXml(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

bool write(const fs::path& file, std::string_view text)
{
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    return plt::kernel::writeFileAtomically(file, text);
}

// The Name= value of a desktop entry file (escapes undone), or empty.
std::string nameIn(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Matches the plain key only: a translated "Name[de]=" has another character in fifth
        // place and is passed over.
        if (line.rfind("Name=", 0) != 0)
            continue;
        std::string name;
        for (std::size_t i = 5; i < line.size(); ++i) {
            if (line[i] != '\\' || i + 1 == line.size()) {
                name += line[i];
                continue;
            }
            const char e = line[++i];
            // Any other escaped character stands for itself, which is how a doubled backslash
            // becomes one. A single backslash at the very end of the line is kept by the test
            // above.
            name += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == 's' ? ' ' : e;
        }
        return name;
    }
    return {};
}

bool endsWithIgnoreCase(std::string_view text, std::string_view ending)
{
    // The size is compared first because the subtraction would wrap around for a text shorter than
    // the ending.
    return text.size() >= ending.size()
        && plt::kernel::equalsIgnoreCase(text.substr(text.size() - ending.size()), ending);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The words of a command line: separated by blanks; inside double quotes blanks belong to
// the word, and two double quotes stand for one.
std::vector<std::string> wordsOf(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    // Kept apart from word.empty() so that a pair of quotes makes an empty word: a "" "b c" gives
    // three words, the second of them empty.
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"')
                word += c;
            else if (i + 1 < text.size() && text[i + 1] == '"')
                word += text[++i];
            else
                quoted = false;
        } else if (isBlank(c)) {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            inWord = true;
            if (c == '"')
                quoted = true;
            else
                word += c;
        }
    }
    // The last word has no blank after it. A quote left open also ends here, with the rest of the
    // text in the word.
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

bool isFile(const std::string& name)
{
    if (name.empty())
        return false;
    const std::optional<fs::path> found = plt::kernel::findExisting(plt::kernel::toPosixSeparators(name));
    std::error_code error;
    return found && fs::is_regular_file(*found, error);
}

} // namespace

std::optional<XdgFolders> XdgFolders::fromEnvironment()
{
    // A relative value counts as unset, so the files never depend on the current folder.
    const auto absolute = [](const char* name) -> std::optional<fs::path> {
        const char* value = std::getenv(name);
        if (value && value[0] == '/')
            return fs::path(value);
        return std::nullopt;
    };
    const std::optional<fs::path> home = absolute("HOME");
    std::optional<fs::path> data = absolute("XDG_DATA_HOME");
    std::optional<fs::path> config = absolute("XDG_CONFIG_HOME");
    // HOME is needed only for a folder that its own variable does not give; with both XDG
    // variables set it may be missing.
    if (!data && home)
        data = *home / ".local" / "share";
    if (!config && home)
        config = *home / ".config";
    if (!data || !config)
        return std::nullopt;
    return XdgFolders{*data, *config};
}

std::vector<std::string> execOfCommandLine(std::string_view commandLine)
{
    std::string line(commandLine);
    while (!line.empty() && isBlank(line.back()))
        line.pop_back();
    line.erase(0, line.find_first_not_of(" \t"));
    std::vector<std::string> exec;
    if (!line.empty() && line.front() == '"') {
        // A quoted program is the first word.
        exec = wordsOf(line);
    } else {
        // The program is the shortest start of the line, ending at a blank or at the end,
        // that names an existing file: a folder's name may hold blanks. Otherwise it ends at
        // the first blank, as on the platform.
        std::size_t end = line.find(' ');
        // For "/opt/my app/run -x" this tries "/opt/my", then "/opt/my app", which is a folder and
        // so not a match, then "/opt/my app/run"; if that is a file, "-x" is left as the argument.
        // If nothing matches, end keeps the first blank. Without a blank, the whole line is the
        // program.
        for (std::size_t at = end;; at = line.find(' ', at + 1)) {
            if (isFile(line.substr(0, at))) {
                end = at;
                break;
            }
            if (at == std::string::npos)
                break;
        }
        exec.push_back(line.substr(0, end));
        if (end != std::string::npos)
            for (std::string& w : wordsOf(std::string_view(line).substr(end)))
                exec.push_back(std::move(w));
    }
    if (exec.empty())
        exec.emplace_back();
    std::string& program = exec.front();
    // Separators are converted before the lookup. A program that is not found stays in the line as
    // converted, so an item can be made for it all the same.
    program = plt::kernel::toPosixSeparators(program);
    if (const std::optional<fs::path> found = plt::kernel::findProgramFile(program))
        program = fs::absolute(*found).string();
    return exec;
}

std::string iconOf(std::string_view iconPath)
{
    const std::string path = plt::kernel::toPosixSeparators(iconPath);
    // Only an absolute path is taken; a relative one, like a picture in another format, gives the
    // generic icon.
    if (!path.empty() && path[0] == '/'
        && (endsWithIgnoreCase(path, ".png") || endsWithIgnoreCase(path, ".svg") || endsWithIgnoreCase(path, ".xpm")))
        return path;
    return kGenericIcon;
}

fs::path ProgramGroups::applications() const
{
    return folders_.dataHome / "applications";
}

fs::path ProgramGroups::directoryFile(std::string_view group) const
{
    return folders_.dataHome / "desktop-directories" / (groupId(group) + ".directory");
}

fs::path ProgramGroups::menuFile(std::string_view group) const
{
    return folders_.configHome / "menus" / "applications-merged" / (groupId(group) + ".menu");
}

fs::path ProgramGroups::itemFile(std::string_view group, std::string_view title) const
{
    return applications() / (groupId(group) + "-" + idOf(title) + ".desktop");
}

bool ProgramGroups::hasGroup(std::string_view name) const
{
    std::error_code error;
    return !name.empty() && fs::is_regular_file(directoryFile(name), error);
}

bool ProgramGroups::createGroup(std::string_view name)
{
    if (name.empty())
        return false;
    // An existing group keeps its file and with it the spelling it was first given, but its menu
    // is rebuilt either way.
    if (!hasGroup(name) && !write(directoryFile(name), directoryEntryText(name)))
        return false;
    return writeMenu(name);
}

bool ProgramGroups::deleteGroup(std::string_view name)
{
    if (!hasGroup(name))
        return false;
    std::error_code error;
    // The directory file goes last because it is what makes the group exist: if the deletion stops
    // halfway, the group can still be named and deleted again. Only that last removal decides the
    // result.
    for (const fs::path& item : itemFiles(name))
        fs::remove(item, error);
    fs::remove(menuFile(name), error);
    return fs::remove(directoryFile(name), error);
}

bool ProgramGroups::addItem(std::string_view group, const ItemRequest& item)
{
    if (!hasGroup(group) || item.commandLine.empty())
        return false;
    ApplicationEntry entry;
    entry.exec = execOfCommandLine(item.commandLine);
    // Must come before the test of the program's first character below, which needs a program that
    // is not empty.
    if (entry.exec.front().empty())
        return false; // a line of blanks or an empty quoted program names nothing to run
    entry.name = item.title;
    if (entry.name.empty())
        entry.name = fs::path(entry.exec.front()).stem().string();
    entry.icon = iconOf(item.iconPath);
    entry.workingDirectory = plt::kernel::toPosixSeparators(item.defaultDirectory);
    if (entry.workingDirectory.empty() && entry.exec.front().front() == '/')
        entry.workingDirectory = fs::path(entry.exec.front()).parent_path().string();
    // The item file comes first, since writeMenu lists what is on disk. A title already in the
    // group, in any case, gives the same file and so replaces that item.
    return write(itemFile(group, entry.name), applicationEntryText(entry)) && writeMenu(group);
}

bool ProgramGroups::deleteItem(std::string_view group, std::string_view title)
{
    std::error_code error;
    // Removing a file that does not exist returns false, so an unknown title fails and leaves the
    // menu alone.
    if (!hasGroup(group) || !fs::remove(itemFile(group, title), error))
        return false;
    return writeMenu(group);
}

std::vector<fs::path> ProgramGroups::itemFiles(std::string_view group) const
{
    const std::string prefix = groupId(group) + "-";
    std::vector<fs::path> files;
    std::error_code error;
    // With the error argument a missing folder gives an empty range, so a group without items is
    // no failure.
    for (const auto& entry : fs::directory_iterator(applications(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name.size() > 8 && name.compare(name.size() - 8, 8, ".desktop") == 0)
            files.push_back(entry.path());
    }
    // Folder order is unspecified; sorting keeps the menu text and the window's list the same from
    // one run to the next.
    std::sort(files.begin(), files.end());
    return files;
}

bool ProgramGroups::writeMenu(std::string_view group) const
{
    const std::string id = groupId(group);
    std::string menu = "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
                       "<Menu>\n"
                       "  <Name>Applications</Name>\n"
                       "  <Menu>\n";
    // The outer menu bears the name of the desktop's own applications menu, so merging puts this
    // inner one inside it as a submenu.
    menu += "    <Name>" + escapeXml(id) + "</Name>\n";
    menu += "    <Directory>" + escapeXml(id) + ".directory</Directory>\n";
    menu += "    <Include>\n";
    for (const fs::path& item : itemFiles(group))
        menu += "      <Filename>" + escapeXml(item.filename().string()) + "</Filename>\n";
    menu += "    </Include>\n"
            "  </Menu>\n"
            "</Menu>\n";
    return write(menuFile(group), menu);
}

std::vector<std::string> ProgramGroups::groups() const
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folders_.dataHome / "desktop-directories", error)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind(kPrefix, 0) == 0 && entry.path().extension() == ".directory")
            names.push_back(nameIn(entry.path()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ProgramGroups::items(std::string_view group) const
{
    std::vector<std::string> titles;
    for (const fs::path& file : itemFiles(group))
        titles.push_back(nameIn(file));
    // In the order of the file names, not sorted again by title.
    return titles;
}

} // namespace progman
