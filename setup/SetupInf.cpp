#include "setup/SetupInf.h"

#include "platform/kernel/Kernel.h"
#include "platform/kernel/PathLookup.h"
#include "platform/user/User.h"

#include <string_view>

namespace setup {

SETUPINFO SetupInfo;
std::array<DISKINFO, MAX_DISKS> DiskInfo;
std::array<DIRINFO, MAX_DIRS> DirInfo;
std::array<FILEINFO, MAX_FILES> FileInfo;
std::array<PMINFO, MAX_PMITEMS> PMInfo;

namespace {

using plt::kernel::equalsIgnoreCase;

enum class Section { None, Application, Disks, Dirs, Files, PMInfo, End };

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view stripped(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A display text cut to its field of `size` bytes (terminator included).
std::string cutText(std::string_view text, int size)
{
    return std::string(text.substr(0, std::size_t(size - 1)));
}

// The leading decimal digits of the text, wrapping at 16 bits; 0 without digits.
WORD number(std::string_view text)
{
    WORD value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = WORD(value * 10 + WORD(c - '0'));
    }
    return value;
}

Section sectionOf(std::string_view line)
{
    static constexpr std::pair<std::string_view, Section> kSections[] = {
        {"[Application]", Section::Application}, {"[Disks]", Section::Disks}, {"[Dirs]", Section::Dirs},
        {"[Files]", Section::Files}, {"[PM Info]", Section::PMInfo}, {"[End]", Section::End},
    };
    for (const auto& [name, section] : kSections) {
        if (equalsIgnoreCase(line, name))
            return section;
    }
    return Section::None;
}

// Splits `text` at its first `separator` into the stripped part before it (returned) and the
// rest after it; nullopt when there is no separator.
std::optional<std::string_view> splitAt(std::string_view& text, char separator)
{
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view head = stripped(text.substr(0, at));
    text.remove_prefix(at + 1);
    return head;
}

// The next field of a comma list: up to the next comma (consumed) or the end.
std::string_view nextField(std::string_view& text)
{
    if (const std::optional<std::string_view> head = splitAt(text, ','))
        return *head;
    const std::string_view last = stripped(text);
    text = {};
    return last;
}

void parseApplication(std::string_view key, std::string_view value)
{
    if (equalsIgnoreCase(key, "AppName")) {
        SetupInfo.szAppName = cutText(value, CB_APPNAME);
    } else if (equalsIgnoreCase(key, "DefDir")) {
        SetupInfo.szDefDir = std::string(value);
    } else if (equalsIgnoreCase(key, "SpaceNeeded")) {
        SetupInfo.nSpaceNeeded = number(value);
    } else if (equalsIgnoreCase(key, "DefPMGroup")) {
        const std::optional<std::string_view> file = splitAt(value, ',');
        if (!file)
            return;
        SetupInfo.szGroupFile = std::string(*file);
        SetupInfo.szGroupName = cutText(stripped(value), CB_GROUPNAME);
    }
}

void parseKeyLine(Section section, std::string_view line)
{
    const std::optional<std::string_view> key = splitAt(line, '=');
    if (!key)
        return;
    const std::string_view value = stripped(line);
    switch (section) {
    case Section::Application:
        parseApplication(*key, value);
        break;
    case Section::Disks:
        if (SetupInfo.nDisks < MAX_DISKS)
            DiskInfo[SetupInfo.nDisks++] = {number(*key), cutText(value, CB_LABEL)};
        break;
    case Section::Dirs:
        if (SetupInfo.nDirs < MAX_DIRS)
            DirInfo[SetupInfo.nDirs++] = {number(*key), std::string(value)};
        break;
    default:
        break;
    }
}

void parseFileLine(std::string_view line)
{
    if (SetupInfo.nFiles >= MAX_FILES)
        return;
    std::string_view fields[4];
    for (std::string_view& field : fields) {
        const std::optional<std::string_view> head = splitAt(line, ',');
        if (!head)
            return; // fewer than five fields
        field = *head;
    }
    const std::string_view flag = nextField(line);
    FILEINFO& file = FileInfo[SetupInfo.nFiles++];
    file.szDescription = cutText(fields[0], CB_DESCRIPTION);
    file.szName = std::string(fields[1]);
    file.nDir = number(fields[2]);
    file.nDisk = number(fields[3]);
    file.bSkip = !flag.empty() && (flag.front() == 'Y' || flag.front() == 'y');
}

void parsePMLine(std::string_view line)
{
    if (SetupInfo.nPMItems >= MAX_PMITEMS)
        return;
    const std::optional<std::string_view> cmdLine = splitAt(line, ',');
    if (!cmdLine)
        return;
    const bool hasIcon = line.find(',') != std::string_view::npos;
    const std::string_view title = nextField(line);
    const std::string_view iconFile = hasIcon ? nextField(line) : std::string_view();
    const std::string_view iconIndex = hasIcon ? nextField(line) : std::string_view();
    PMINFO& item = PMInfo[SetupInfo.nPMItems++];
    item.szCmdLine = std::string(*cmdLine);
    item.szTitle = cutText(title, CB_TITLE);
    item.szIconFile = std::string(iconFile);
    item.nIconIndex = number(iconIndex);
}

// Parses the text read (which ends at its first zero byte) into the tables.
void parse(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    Section section = Section::None;
    while (!text.empty() && section != Section::End) {
        // A line ends at CR (with the LF after it) or at a lone LF.
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view rawLine = text.substr(0, end);
        if (end == std::string_view::npos)
            text = {};
        else
            text.remove_prefix(end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1));
        const std::string_view line = stripped(rawLine);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            section = sectionOf(line);
            continue;
        }
        switch (section) {
        case Section::Application:
        case Section::Disks:
        case Section::Dirs:
            parseKeyLine(section, line);
            break;
        case Section::Files:
            parseFileLine(line);
            break;
        case Section::PMInfo:
            parsePMLine(line);
            break;
        default:
            break;
        }
    }
}

// Query 0. The read block has one byte more than is read, for the terminating zero.
LONG readInf(const std::string& path)
{
    const HCURSOR oldCursor = SetCursor(LoadCursor(0, IDC_WAIT));
    struct CursorRestore {
        HCURSOR cursor;
        ~CursorRestore() { SetCursor(cursor); }
    } restore{oldCursor};

    const HGLOBAL block = GlobalAlloc(GHND, CB_INFREAD + 1);
    if (!block)
        return 1;
    OFSTRUCT of;
    const HFILE file = OpenFile(path.c_str(), &of, OF_READ);
    if (file == HFILE_ERROR) {
        GlobalFree(block);
        return 2;
    }
    char* bytes = static_cast<char*>(GlobalLock(block));
    const UINT read = _lread(file, bytes, CB_INFREAD);
    _lclose(file);
    if (read == UINT(HFILE_ERROR)) {
        // A file that opens but cannot be read is reported as one that cannot be opened.
        GlobalUnlock(block);
        GlobalFree(block);
        return 2;
    }
    bytes[read] = '\0';
    SetupInfo = SETUPINFO{};
    DiskInfo = {};
    DirInfo = {};
    FileInfo = {};
    PMInfo = {};
    parse(std::string_view(bytes, read));
    GlobalUnlock(block);
    GlobalFree(block);
    return 0;
}

LONG findDisk(WORD nDisk)
{
    for (int i = SetupInfo.nDisks - 1; i >= 0; --i) {
        if (DiskInfo[std::size_t(i)].nDisk == nDisk)
            return i;
    }
    return -1;
}

LONG findDir(WORD nDir)
{
    for (int i = SetupInfo.nDirs - 1; i >= 0; --i) {
        if (DirInfo[std::size_t(i)].nDir == nDir)
            return i;
    }
    return -1;
}

LONG findFileDir(std::string_view name)
{
    for (int i = 0; i < SetupInfo.nFiles; ++i) {
        if (equalsIgnoreCase(FileInfo[std::size_t(i)].szName, name))
            return findDir(FileInfo[std::size_t(i)].nDir);
    }
    return -1;
}

bool inTable(int index, WORD count) { return index >= 0 && index < count; }

void give(std::string* lpBuffer, const std::string& text)
{
    if (lpBuffer)
        *lpBuffer = text;
}

} // namespace

std::string& STRIPENDBLANKS(std::string& lpText)
{
    lpText = std::string(stripped(lpText));
    return lpText;
}

LONG SETUPINFOSYS(int nQuery, int nIndex, std::string* lpBuffer)
{
    const auto i = std::size_t(nIndex);
    switch (nQuery) {
    case SI_READINF:
        return lpBuffer ? readInf(*lpBuffer) : 2;
    case SI_APPNAME:
        give(lpBuffer, SetupInfo.szAppName);
        return 0;
    case SI_DEFDIR:
        give(lpBuffer, SetupInfo.szDefDir);
        return 0;
    case SI_SPACENEEDED:
        return SetupInfo.nSpaceNeeded;
    case SI_NDISKS:
        return SetupInfo.nDisks;
    case SI_DISKLABEL:
        if (inTable(nIndex, SetupInfo.nDisks))
            give(lpBuffer, DiskInfo[i].szLabel);
        return 0;
    case SI_FINDDISK:
        return findDisk(WORD(nIndex));
    case SI_NDIRS:
        return SetupInfo.nDirs;
    case SI_DIRPATH:
        if (inTable(nIndex, SetupInfo.nDirs))
            give(lpBuffer, DirInfo[i].szPath);
        return 0;
    case SI_FINDDIR:
        return findDir(WORD(nIndex));
    case SI_NFILES:
        return SetupInfo.nFiles;
    case SI_FILEDESC:
    case SI_FILENAME:
    case SI_FILEDIR:
    case SI_FILEDISK:
    case SI_FILESKIP: {
        if (!inTable(nIndex, SetupInfo.nFiles))
            return 0;
        const FILEINFO& file = FileInfo[i];
        if (nQuery == SI_FILEDESC) {
            give(lpBuffer, file.szDescription);
        } else if (nQuery == SI_FILENAME) {
            give(lpBuffer, file.szName);
        } else if (nQuery == SI_FILEDIR) {
            const LONG dir = findDir(file.nDir);
            give(lpBuffer, dir >= 0 ? DirInfo[std::size_t(dir)].szPath : std::string());
            return file.nDir;
        } else if (nQuery == SI_FILEDISK) {
            const LONG disk = findDisk(file.nDisk);
            give(lpBuffer, disk >= 0 ? DiskInfo[std::size_t(disk)].szLabel : std::string());
            return file.nDisk;
        } else {
            return file.bSkip;
        }
        return 0;
    }
    case SI_FINDFILEDIR:
        return lpBuffer ? findFileDir(*lpBuffer) : -1;
    case SI_GROUPNAME:
        give(lpBuffer, SetupInfo.szGroupName);
        return 0;
    case SI_GROUPFILE:
        give(lpBuffer, SetupInfo.szGroupFile);
        return 0;
    case SI_NPMITEMS:
        return SetupInfo.nPMItems;
    case SI_PMCMDLINE:
        if (!inTable(nIndex, SetupInfo.nPMItems))
            return 0;
        give(lpBuffer, PMInfo[i].szCmdLine);
        return findFileDir(PMInfo[i].szCmdLine);
    case SI_PMTITLE:
        if (inTable(nIndex, SetupInfo.nPMItems))
            give(lpBuffer, PMInfo[i].szTitle);
        return 0;
    case SI_PMICON: {
        if (!inTable(nIndex, SetupInfo.nPMItems))
            return 0;
        const PMINFO& item = PMInfo[i];
        const std::string& icon = item.szIconFile.empty() ? item.szCmdLine : item.szIconFile;
        give(lpBuffer, icon);
        return LONG(MAKELONG(LOWORD(DWORD(findFileDir(icon))), item.nIconIndex));
    }
    default:
        return 0;
    }
}

} // namespace setup
