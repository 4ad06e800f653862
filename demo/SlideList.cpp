#include "demo/SlideList.h"

#include "demo/MainWindow.h"
#include "demo/SettingsFile.h"
#include "demo/SlidePictureBudget.h"
#include "images/ShowMessage.h"
#include "images/DibFile.h"
#include "images/DibPalette.h"
#include "images/FileExtension.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/PathLookup.h"
#include "platform/kernel/ProfileBatch.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace demo {

std::array<SLIDEINFO, MAX_SLIDES> SlideList;
int nLastSlide = -1;
int nCurSlide = -1;
std::array<HGLOBAL, MAX_SLIDES> hSlideDib{};
std::string szFileBuf;

namespace {

constexpr const char* kListSection = "Last Information";
constexpr const char* kNumFilesKey = "NUMFILES";
// The slide's transition time: after the keys of the slide's section, written only when set,
// so a file without it is saved as it was read.
constexpr const char* kDurationKey = "DURATION";

// The sections SLIDE0 up to this one are the list's own: it was read from them, or saved
// into them. A save removes those of them beyond the list, and never another one.
int nLastSectionOfList = -1;

std::string SlideSection(int i)
{
    char section[16];
    wsprintf(section, "SLIDE%i", i);
    return section;
}

// A name without a directory, or a relative one, is taken to lie next to the program; its
// directory part, if any, is dropped. '\' separates as '/' does.
std::string CompleteSlideName(const std::string& name)
{
    const std::size_t lastSeparator = name.find_last_of("/\\");
    const bool absoluteWithDirectory = lastSeparator != std::string::npos && (name[0] == '/' || name[0] == '\\');
    if (absoluteWithDirectory)
        return name;
    const std::string fileName = lastSeparator == std::string::npos ? name : name.substr(lastSeparator + 1);
    return program().programDirectory + fileName;
}

// The name a slide is saved under: a picture next to the program is saved without the
// program's directory, so that a moved or copied program folder still finds it (loading
// completes the name again).
std::string StoredSlideName(const std::string& name)
{
    const std::string& directory = program().programDirectory;
    const bool nextToProgram = !directory.empty() && name.size() > directory.size()
        && name.compare(0, directory.size(), directory) == 0
        && name.find_first_of("/\\", directory.size()) == std::string::npos;
    return nextToProgram ? name.substr(directory.size()) : name;
}

// The settings of slide i from its section.
void ReadSlide(int i, const char* ini)
{
    const std::string sectionName = SlideSection(i);
    const char* section = sectionName.c_str();
    SLIDEINFO& s = SlideList[std::size_t(i)];
    s = SLIDEINFO{};
    s.szName = CompleteSlideName(ReadSettingsString(section, "NAME", ini).value_or(""));
    s.nEffect = ReadSettingsInt(section, "EFFECT", 1, ini);
    s.nGrain = ReadSettingsInt(section, "GRAIN", 8, ini);
    s.nSubGrain = ReadSettingsInt(section, "SUBGRAIN", 8, ini);
    s.nDelay = ReadSettingsInt(section, "DELAY", 50, ini);
    s.bTransparent = ReadSettingsInt(section, "TRANSPARENT", 0, ini);
    s.nFileType = ReadSettingsInt(section, "FILETYPE", FILETYPE_DIB_FROM_FILE, ini);
    s.nPaletteOption = ReadSettingsInt(section, "PALETTEOPTION", 0, ini);
    s.xPos = ReadSettingsInt(section, "X", 0, ini);
    s.yPos = ReadSettingsInt(section, "Y", 0, ini);
    s.nSizeOption = ReadSettingsInt(section, "SIZEOPTION", SIZE_OWN, ini);
    s.nTimeInterval = ReadSettingsInt(section, "TIMEINTERVAL", 1000, ini);
    s.bUsePath = ReadSettingsInt(section, "USEPATH", 0, ini);
    const path::PATHINFO d = path::DefaultPath();
    s.path.xStart = ReadSettingsInt(section, "BEZ0X", d.xStart, ini);
    s.path.yStart = ReadSettingsInt(section, "BEZ0Y", d.yStart, ini);
    s.path.xMid1 = ReadSettingsInt(section, "BEZ1X", d.xMid1, ini);
    s.path.yMid1 = ReadSettingsInt(section, "BEZ1Y", d.yMid1, ini);
    s.path.xMid2 = ReadSettingsInt(section, "BEZ2X", d.xMid2, ini);
    s.path.yMid2 = ReadSettingsInt(section, "BEZ2Y", d.yMid2, ini);
    s.path.xEnd = ReadSettingsInt(section, "BEZ3X", d.xEnd, ini);
    s.path.yEnd = ReadSettingsInt(section, "BEZ3Y", d.yEnd, ini);
    s.path.cxStart = ReadSettingsInt(section, "STARTWIDTH", d.cxStart, ini);
    s.path.cyStart = ReadSettingsInt(section, "STARTHEIGHT", d.cyStart, ini);
    s.path.cxEnd = ReadSettingsInt(section, "ENDWIDTH", d.cxEnd, ini);
    s.path.cyEnd = ReadSettingsInt(section, "ENDHEIGHT", d.cyEnd, ini);
    const std::optional<std::string> color = ReadSettingsString(section, "TCOLOR", ini);
    s.crTransparent = color ? LeadingSignedDecimal(color->substr(0, 127)).value_or(0) : 0xFFFFFF;
    // A value that is no number, not positive or beyond the limit asks for nothing.
    if (const std::optional<std::string> duration = ReadSettingsString(section, kDurationKey, ini))
        s.dwDuration = DWORD(LeadingSignedDecimalIn(*duration, 0, int(kMaxSlideDurationMs)).value_or(0));
}

// The slide whose section a section name is ("SLIDE7", in any case), or -1.
int SlideOfSection(std::string_view name)
{
    constexpr std::string_view kPrefix = "SLIDE";
    if (name.size() <= kPrefix.size() || name.size() > kPrefix.size() + 2
        || !plt::kernel::equalsIgnoreCase(name.substr(0, kPrefix.size()), kPrefix))
        return -1;
    int i = -1;
    const char* end = name.data() + name.size();
    const auto [last, error] = std::from_chars(name.data() + kPrefix.size(), end, i);
    // Only the name the program writes: SLIDE07 is another section.
    if (error != std::errc() || last != end || i < 0 || i >= MAX_SLIDES
        || !plt::kernel::equalsIgnoreCase(name, SlideSection(i)))
        return -1;
    return i;
}

// The index of the last SLIDEn section (n from 0 to 49) that the file holds, or -1.
int LastSlideSection(const char* ini)
{
    std::vector<char> names(4096);
    // A list that does not fit comes back cut, its length two less than the buffer.
    while (GetPrivateProfileString(nullptr, nullptr, "", names.data(), int(names.size()), ini)
        == int(names.size()) - 2)
        names.resize(names.size() * 2);
    int last = -1;
    for (const char* name = names.data(); *name; name += std::strlen(name) + 1)
        last = std::max(last, SlideOfSection(name));
    return last;
}

// The index of the last slide, from NUMFILES as it is written. A number from -1 to 49 is that
// index, and a value without a number reads as the profile reader's default, -1. A number
// outside the range (an edit by hand, perhaps of more digits than any integer holds) says
// nothing about the list, whose slides are then the sections the file holds: up to its last
// SLIDEn section.
int LastSlideIndex(const std::string& numFiles, const char* ini)
{
    if (const std::optional<int> last = LeadingSignedDecimalIn(numFiles, -1, MAX_SLIDES - 1))
        return *last;
    if (!LeadingSignedDecimal(numFiles))
        return -1;
    return LastSlideSection(ini);
}

// The transition time of a slide: written when set, else removed (the section may be one
// that held another slide's before the list was edited; removing a key the section does not
// hold changes nothing in the file).
bool WriteDuration(const char* section, DWORD dwDuration, const char* file)
{
    if (dwDuration == 0)
        return WritePrivateProfileString(section, kDurationKey, nullptr, file) != FALSE;
    char text[16];
    wsprintf(text, "%lu", dwDuration);
    return WritePrivateProfileString(section, kDurationKey, text, file) != FALSE;
}

// The keys of one slide, in the order the file keeps them.
bool WriteSlide(int i, const char* file)
{
    const SLIDEINFO& s = SlideList[std::size_t(i)];
    const std::string sectionName = SlideSection(i);
    const char* section = sectionName.c_str();
    auto put = [&](const char* key, int value) {
        char text[16];
        wsprintf(text, "%i", value);
        return WritePrivateProfileString(section, key, text, file) != FALSE;
    };
    char color[16];
    wsprintf(color, "%li", LONG(s.crTransparent));
    const path::PATHINFO& p = s.path;
    return WritePrivateProfileString(section, "NAME", StoredSlideName(s.szName).c_str(), file)
        && put("EFFECT", s.nEffect)
        && put("GRAIN", s.nGrain) && put("SUBGRAIN", s.nSubGrain) && put("DELAY", s.nDelay)
        && put("TRANSPARENT", s.bTransparent) && WritePrivateProfileString(section, "TCOLOR", color, file)
        && put("PALETTEOPTION", s.nPaletteOption) && put("X", s.xPos) && put("Y", s.yPos)
        && put("SIZEOPTION", s.nSizeOption) && put("FILETYPE", s.nFileType) && put("TIMEINTERVAL", s.nTimeInterval)
        && put("USEPATH", s.bUsePath) && put("BEZ0X", p.xStart) && put("BEZ0Y", p.yStart) && put("BEZ1X", p.xMid1)
        && put("BEZ1Y", p.yMid1) && put("BEZ2X", p.xMid2) && put("BEZ2Y", p.yMid2) && put("BEZ3X", p.xEnd)
        && put("BEZ3Y", p.yEnd) && put("STARTWIDTH", p.cxStart) && put("STARTHEIGHT", p.cyStart)
        && put("ENDWIDTH", p.cxEnd) && put("ENDHEIGHT", p.cyEnd) && WriteDuration(section, s.dwDuration, file);
}

bool WriteList(const char* file)
{
    char count[16];
    wsprintf(count, "%i", nLastSlide);
    if (!WritePrivateProfileString(kListSection, kNumFilesKey, count, file))
        return false;
    for (int i = 0; i <= nLastSlide; ++i)
        if (!WriteSlide(i, file))
            return false;
    // Only sections that the list stands for are removed: one the list was not read from
    // (beyond a NUMFILES edited by hand) holds a slide of the user's that this list never had.
    for (int i = nLastSlide + 1; i <= nLastSectionOfList && i < MAX_SLIDES; ++i)
        if (!WritePrivateProfileString(SlideSection(i).c_str(), nullptr, nullptr, file))
            return false;
    return true;
}

} // namespace

void LoadSlideList(HWND hwnd)
{
    const char* ini = program().szIniFile.c_str();
    nLastSlide = -1;
    nCurSlide = -1;
    bool listFound = false;
    {
        // One reading of the file for the whole list. The pictures are looked at after it, as
        // loading one may show a message box, whose loop may run code that writes the file.
        plt::kernel::ProfileBatch batch(ini);
        if (const std::optional<std::string> count = ReadSettingsString(kListSection, kNumFilesKey, ini)) {
            listFound = true;
            nLastSlide = LastSlideIndex(*count, ini);
        }
        for (int i = 0; i <= nLastSlide; ++i)
            ReadSlide(i, ini);
    }
    nLastSectionOfList = nLastSlide;
    if (!listFound)
        images::ShowMessage("Initialization file not found! '%ls'", ini);
    for (int i = 0; i <= nLastSlide; ++i) {
        szFileBuf = SlideList[std::size_t(i)].szName;
        nCurSlide = i;
        CheckSlideFile(hwnd);
    }
    nCurSlide = nLastSlide < 0 ? -1 : 0;
}

BOOL SaveSlideList()
{
    const std::string& ini = program().szIniFile;
    const bool ok = EditSettingsFile(ini, WriteList);
    if (ok)
        nLastSectionOfList = nLastSlide;
    else
        images::ShowMessage("Cannot save the slide list in '%ls'!", ini.c_str());
    return ok;
}

int CheckSlideFile(HWND)
{
    SLIDEINFO& s = SlideList[std::size_t(nCurSlide)];
    if (images::HasExtension(szFileBuf, ".WMF") || images::HasExtension(szFileBuf, ".CLP")) {
        s.nFileType = FILETYPE_METAFILE;
    } else if (s.nFileType == FILETYPE_DIB_IN_MEMORY) {
        HGLOBAL& picture = hSlideDib[std::size_t(nCurSlide)];
        if (picture)
            GlobalFree(picture);
        picture = 0;
        if (FitsSlidePictureBudget(images::DibFileBlockBytes(szFileBuf.c_str())))
            picture = images::LoadDibFile(szFileBuf.c_str(), TRUE);
        else
            images::ShowMessage("Out Of Memory On '%ls'!", szFileBuf.c_str());
    }
    return 1;
}

void FreeSlidePictures()
{
    for (int i = 0; i <= nLastSlide && i < MAX_SLIDES; ++i) {
        if (hSlideDib[std::size_t(i)])
            GlobalFree(hSlideDib[std::size_t(i)]);
        hSlideDib[std::size_t(i)] = 0;
    }
    images::DeletePicturePalette();
}

} // namespace demo
