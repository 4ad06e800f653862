// The slide list and its settings file: reading with defaults and completion of names,
// the write order, deleting removed slides, and what bad files and failing saves do.
#include "DemoTestSupport.h"

#include "demo/SlideList.h"
#include "tests/images/ImagesTestSupport.h"
#include "tests/support/DirectoryEvents.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <tuple>
#include <sstream>
#include <string>
#include <vector>

using namespace demotest;
using namespace demo;

namespace {

class SlideListTest : public MainWindowTest {
protected:
    // Opens the main window on a settings file with this text (loaded at WM_CREATE).
    void openWith(const std::string& ini)
    {
        TearDown();
        dir.write("PELTRANO.INI", ini);
        open(800, 600);
    }
    std::string file() const { return dir.path().string() + "/"; }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& box : plt::backend::headlessBackend()->messageBoxes())
            texts.push_back(box.text);
        return texts;
    }
    // The names of the file's sections, in file order.
    std::vector<std::string> sectionNames() const
    {
        std::ifstream in(dir / "PELTRANO.INI");
        std::vector<std::string> names;
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] == '[')
                names.push_back(line.substr(1, line.find(']') - 1));
        return names;
    }
    // The "KEY=value" lines of one section, in file order.
    std::vector<std::string> sectionLines(const std::string& section) const
    {
        std::ifstream in(dir / "PELTRANO.INI");
        std::vector<std::string> lines;
        std::string line;
        bool inside = false;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] == '[')
                inside = line == "[" + section + "]";
            else if (inside && !line.empty())
                lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(SlideListTest, KeysReadWithTheirDefaultsAndNamesCompleted)
{
    // NUMFILES=5 gives six slides, SLIDE0 to SLIDE5. The TCOLOR values probe the number parser:
    // 0xFF00FF stops at the x and gives 0, leading blanks and a sign are accepted, and +42x gives
    // 42.
    openWith("[Last Information]\nNUMFILES=5\n"
             "[SLIDE0]\nNAME=PIC1.BMP\nEFFECT=7\nGRAIN=3\nTCOLOR=16777215\n"
             "[SLIDE1]\nNAME=PICS\\A.BMP\nTCOLOR=0xFF00FF\nX=-20\nBEZ3Y=-5\n"
             "[SLIDE2]\nNAME=\\PICS\\A.BMP\nTCOLOR=  -1\nGRAIN=-1\n"
             "[SLIDE3]\nNAME=/pics/b.bmp\nTCOLOR= +42x\n"
             "[SLIDE4]\n"
             "[SLIDE5]\nNAME=C.BMP\nDELAY=twelve\nSIZEOPTION=2\n");
    ASSERT_EQ(nLastSlide, 5);
    EXPECT_EQ(nCurSlide, 0);
    EXPECT_TRUE(messages().empty());
    struct Expected {
        std::string name;
        COLORREF color;
    };
    const Expected expected[] = {
        {file() + "PIC1.BMP", 0xFFFFFF},
        {file() + "A.BMP", 0},            // a relative directory is dropped; only digits count
        {"\\PICS\\A.BMP", 0xFFFFFFFF},   // absolute: kept as written
        {"/pics/b.bmp", 42},
        {file(), 0xFFFFFF},               // no name at all, no colour: white
        {file() + "C.BMP", 0xFFFFFF},
    };
    for (int i = 0; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(SlideList[i].szName, expected[i].name);
        EXPECT_EQ(SlideList[i].crTransparent, expected[i].color);
    }
    EXPECT_EQ(SlideList[0].nEffect, 7);
    EXPECT_EQ(SlideList[0].nGrain, 3);
    // Keys are signed numbers; what holds no number reads as the key's default.
    const SLIDEINFO& s1 = SlideList[1];
    EXPECT_EQ(s1.nEffect, 1);
    EXPECT_EQ(s1.xPos, -20);
    EXPECT_EQ(s1.path.yEnd, -5);
    EXPECT_EQ(SlideList[2].nGrain, -1);
    // "twelve" has no leading digit, so the default 50 applies and not 0.
    EXPECT_EQ(SlideList[5].nDelay, 50);
    EXPECT_EQ(SlideList[5].nSizeOption, SIZE_STRETCHED);
    // SLIDE4 is a section without keys, so all the values compared here are defaults.
    const SLIDEINFO& d = SlideList[4];
    EXPECT_EQ(std::tuple(d.nSubGrain, d.bTransparent, d.nFileType, d.nPaletteOption, d.nSizeOption, d.nTimeInterval,
                  d.bUsePath, d.path.xMid1, d.path.cxEnd),
        std::tuple(8, 0, FILETYPE_DIB_FROM_FILE, 0, SIZE_OWN, 1000, 0, 50, 100));
}

TEST_F(SlideListTest, ListLengthFromNumFiles)
{
    struct Case {
        const char* ini;
        int last;
        size_t messageCount;
    };
    const Case cases[] = {
        {"", -1, 1},                                         // no file content: reported
        {"[Last Information]\nNUMFILES=-1\n", -1, 0},       // an empty list
        {"[Last Information]\nNUMFILES=-7\n", -1, 0},
        {"[Last Information]\nNUMFILES=1000\n", -1, 0},     // out of range, and no SLIDEn section
        {"[Last Information]\nNUMFILES=2\n[Last Information]\nNUMFILES=3\n", 2, 0},
        {"[Other]\nNUMFILES=4\n", -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        openWith(c.ini);
        EXPECT_EQ(nLastSlide, c.last);
        EXPECT_EQ(nCurSlide, c.last < 0 ? -1 : 0);
        EXPECT_EQ(messages().size(), c.messageCount);
        if (c.messageCount) {
            EXPECT_EQ(messages()[0], "Initialization file not found! '" + (dir / "PELTRANO.INI") + "'");
        }
    }
}

// NUMFILES from -1 to 49 is the index of the last slide. A number outside that range, how
// ever many digits it has, gives the SLIDEn sections the file holds, up to the last of them;
// a value without a number gives the empty list. Whatever the list, a save removes only
// sections the list was read from: once the user deleted every slide, the sections beyond
// the list read are still in the file.
TEST_F(SlideListTest, OutOfRangeNumFilesReadsTheSectionsThereAndNoUnreadSectionIsDeleted)
{
    const std::string sections = "[SLIDE0]\nNAME=A.BMP\n[SLIDE1]\nNAME=B.BMP\n[SLIDE3]\nNAME=D.BMP\n"
                                 "[slide4]\nNAME=E.BMP\n[SLIDE05]\nNAME=F.BMP\n[SLIDE50]\nNAME=G.BMP\n";
    const std::vector<std::string> all = {"SLIDE0", "SLIDE1", "SLIDE3", "slide4", "SLIDE05", "SLIDE50"};
    const std::vector<std::string> beyond1 = {"SLIDE3", "slide4", "SLIDE05", "SLIDE50"};
    const std::vector<std::string> notSlides = {"SLIDE05", "SLIDE50"}; // no slide of a list of 50 lives there
    struct Case {
        const char* numFiles;
        int last;
        std::vector<std::string> keptAfterDeletingAll;
    };
    const Case cases[] = {
        {"NUMFILES=1", 1, beyond1},
        {"NUMFILES=2", 2, beyond1},   // SLIDE2 is missing: a slide of default values
        {"NUMFILES=7", 7, notSlides}, // more than the sections there, but a list the file may give
        {"NUMFILES=49", 49, notSlides},
        {"NUMFILES=  +1x", 1, beyond1},
        {"NUMFILES=-1", -1, all},
        {"NUMFILES=-2", 4, notSlides},
        {"NUMFILES=50", 4, notSlides},
        {"NUMFILES=1000", 4, notSlides},
        {"NUMFILES=65537", 4, notSlides},              // 1 in 16 bits
        {"NUMFILES=4294967297", 4, notSlides},         // 1 in 32 bits
        {"NUMFILES=99999999999", 4, notSlides},        // negative in 16 bits
        {"NUMFILES=-99999999999999999999999", 4, notSlides},
        {"NUMFILES=many", -1, all},                    // no number: the profile reader's default
        {"NUMFILES=", -1, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numFiles);
        openWith(std::string("[Last Information]\n") + c.numFiles + "\n" + sections);
        ASSERT_EQ(nLastSlide, c.last);
        EXPECT_TRUE(messages().empty());
        if (c.last >= 4) {
            EXPECT_EQ(SlideList[0].szName, file() + "A.BMP");
            EXPECT_EQ(SlideList[2].szName, file()) << "a missing section reads as the defaults";
            EXPECT_EQ(SlideList[4].szName, file() + "E.BMP");
        }
        nLastSlide = -1;
        nCurSlide = -1;
        ASSERT_TRUE(SaveSlideList());
        std::vector<std::string> expected = {"Last Information"};
        expected.insert(expected.end(), c.keptAfterDeletingAll.begin(), c.keptAfterDeletingAll.end());
        EXPECT_EQ(sectionNames(), expected);
    }

    // Without NUMFILES the list is empty, as the user is told, and no section goes.
    openWith(sections);
    EXPECT_EQ(nLastSlide, -1);
    EXPECT_EQ(messages().size(), 1u);
    ASSERT_TRUE(SaveSlideList());
    std::vector<std::string> expected = all;
    expected.push_back("Last Information");
    EXPECT_EQ(sectionNames(), expected);

    // A list read out of range and saved as it is keeps every slide it was read with.
    openWith("[Last Information]\nNUMFILES=99999999999\n" + sections);
    ASSERT_TRUE(SaveSlideList());
    openWith(dir.read("PELTRANO.INI"));
    ASSERT_EQ(nLastSlide, 4);
    EXPECT_EQ(SlideList[3].szName, file() + "D.BMP");
}

TEST_F(SlideListTest, SavedKeysInOrderAndRemovedSlidesDeleted)
{
    // SLIDE50 lies just past the highest possible index, 49, so saving must not take it for a
    // removed slide.
    openWith("[Last Information]\nNUMFILES=2\n[SLIDE0]\nNAME=A.BMP\n[SLIDE1]\nNAME=B.BMP\n"
             "[SLIDE2]\nNAME=C.BMP\n[SLIDE50]\nNAME=KEEP.BMP\n[Options]\nmine=1\n");
    // The top byte is set on purpose: all 32 bits must survive, and 0x02FF00FF is written as
    // decimal 50266367.
    SlideList[0].crTransparent = 0x02FF00FF;
    SlideList[0].nGrain = -1;
    SlideList[0].path.xEnd = -3;
    SlideList[1].szName = file() + std::string(300, 'n') + ".BMP"; // longer than any old buffer
    nLastSlide = 1;                                              // the options dialog removed C
    ASSERT_TRUE(SaveSlideList());

    // The comparison covers order as well as values. Keys not edited above appear with their
    // defaults, and NAME has lost the folder that loading had put before it.
    const std::vector<std::string> expected = {"NAME=A.BMP", "EFFECT=1", "GRAIN=-1", "SUBGRAIN=8",
        "DELAY=50", "TRANSPARENT=0", "TCOLOR=50266367", "PALETTEOPTION=0", "X=0", "Y=0", "SIZEOPTION=1",
        "FILETYPE=3", "TIMEINTERVAL=1000", "USEPATH=0", "BEZ0X=0", "BEZ0Y=0", "BEZ1X=50", "BEZ1Y=50", "BEZ2X=100",
        "BEZ2Y=100", "BEZ3X=-3", "BEZ3Y=150", "STARTWIDTH=50", "STARTHEIGHT=50", "ENDWIDTH=100", "ENDHEIGHT=100"};
    EXPECT_EQ(sectionLines("SLIDE0"), expected);
    EXPECT_EQ(sectionLines("Last Information"), std::vector<std::string>{"NUMFILES=1"});
    EXPECT_TRUE(sectionLines("SLIDE2").empty());
    EXPECT_EQ(sectionLines("SLIDE50"), std::vector<std::string>{"NAME=KEEP.BMP"}) << "beyond the list: untouched";
    EXPECT_EQ(sectionLines("Options"), std::vector<std::string>{"mine=1"});
    EXPECT_EQ(std::filesystem::directory_iterator(dir.path())->path().filename(), "PELTRANO.INI")
        << "no staging copy is left behind";

    // Loaded again, the list is the same.
    const std::string longName = SlideList[1].szName;
    // The argument is read completely before openWith runs, so neither the closing window's save
    // nor the rewriting of the file can affect it.
    openWith(std::string(std::istreambuf_iterator<char>(std::ifstream(dir / "PELTRANO.INI").rdbuf()), {}));
    EXPECT_EQ(nLastSlide, 1);
    EXPECT_EQ(SlideList[1].szName, longName);
    EXPECT_EQ(SlideList[0].crTransparent, 0x02FF00FFu);
    EXPECT_EQ(SlideList[0].nGrain, -1);
    EXPECT_EQ(SlideList[0].path.xEnd, -3);
}

// Every value the list can hold reads back as it was saved, and a copied program folder
// finds the pictures beside it, not those of the folder it was copied from.
TEST_F(SlideListTest, ASavedListReadsBackTheSameAndNamesNoFolderOfTheProgram)
{
    openWith("[Last Information]\nNUMFILES=2\n[SLIDE0]\nNAME=A.BMP\n[SLIDE1]\nNAME=sub/B.BMP\n"
             "[SLIDE2]\nNAME=/elsewhere/C.BMP\n");
    SLIDEINFO& s = SlideList[0];
    // -1 and the other negative values must come back as numbers and not be mistaken for a missing
    // key, which would bring the default, such as 50 for the delay.
    s.nGrain = -1;
    s.nSubGrain = -1;
    s.nDelay = -1;
    s.xPos = -32768;
    s.yPos = -7;
    s.path = path::PATHINFO{};
    s.path.xStart = -100;
    s.path.yMid2 = -1;
    s.path.cxEnd = 32767;
    // Copied by value, because loading again overwrites SlideList; three elements match
    // NUMFILES=2.
    const std::vector<SLIDEINFO> saved(SlideList.begin(), SlideList.begin() + 3);
    ASSERT_TRUE(SaveSlideList());
    EXPECT_EQ(sectionLines("SLIDE1")[0], "NAME=B.BMP");
    EXPECT_EQ(sectionLines("SLIDE2")[0], "NAME=/elsewhere/C.BMP");

    // The file names no folder of this copy of the program: loaded in another folder, the
    // names are completed to that folder.
    const std::string ini = std::string(std::istreambuf_iterator<char>(std::ifstream(dir / "PELTRANO.INI").rdbuf()), {});
    // With no folder in the text, the full names expected below can come only from completion
    // during loading.
    EXPECT_EQ(ini.find(dir.path().string()), std::string::npos);
    openWith(ini);
    ASSERT_EQ(nLastSlide, 2);
    EXPECT_EQ(SlideList[0].szName, file() + "A.BMP");
    EXPECT_EQ(SlideList[1].szName, file() + "B.BMP");
    EXPECT_EQ(SlideList[2].szName, "/elsewhere/C.BMP");
    const SLIDEINFO& r = SlideList[0];
    const SLIDEINFO& w = saved[0];
    EXPECT_EQ(std::tuple(r.nGrain, r.nSubGrain, r.nDelay, r.xPos, r.yPos),
        std::tuple(w.nGrain, w.nSubGrain, w.nDelay, w.xPos, w.yPos));
    EXPECT_EQ(std::tuple(r.path.xStart, r.path.yMid2, r.path.cxEnd),
        std::tuple(w.path.xStart, w.path.yMid2, w.path.cxEnd));
}

// A slide's transition time: read when it is a number of ms in range, written after the
// slide's other keys only when set, removed from a section whose slide has none. A file
// without it is saved again byte for byte.
TEST_F(SlideListTest, TheTransitionTimeIsKeptOnlyWhereSetAndAFileWithoutItIsSavedAsItWas)
{
    const auto text = [&] {
        return std::string(std::istreambuf_iterator<char>(std::ifstream(dir / "PELTRANO.INI").rdbuf()), {});
    };
    openWith("[Last Information]\nNUMFILES=1\n[SLIDE0]\nNAME=A.BMP\nGRAIN=-1\n[SLIDE1]\nNAME=B.BMP\n[Options]\nmine=1\n");
    ASSERT_TRUE(SaveSlideList());
    const std::string written = text();
    EXPECT_EQ(written.find("DURATION"), std::string::npos);
    openWith(written);
    EXPECT_EQ(SlideList[0].dwDuration, 0u);
    ASSERT_TRUE(SaveSlideList());
    EXPECT_EQ(text(), written) << "loaded and saved: the same bytes";

    const std::pair<const char*, DWORD> values[] = {{"1500", 1500}, {" 250 ms", 250}, {"3600000", 3600000},
        {"0", 0}, {"-5", 0}, {"abc", 0}, {"3600001", 0}, {"99999999999", 0}};
    for (const auto& [value, ms] : values) {
        openWith(std::string("[Last Information]\nNUMFILES=0\n[SLIDE0]\nNAME=A.BMP\nDURATION=") + value + "\n");
        EXPECT_EQ(SlideList[0].dwDuration, ms) << value;
    }

    openWith("[Last Information]\nNUMFILES=1\n[SLIDE0]\nNAME=A.BMP\nDURATION=1500\n[SLIDE1]\nNAME=B.BMP\n");
    SlideList[1].dwDuration = 800;
    ASSERT_TRUE(SaveSlideList());
    const std::vector<std::string> first = sectionLines("SLIDE0");
    EXPECT_EQ(std::count(first.begin(), first.end(), "DURATION=1500"), 1) << "kept where the file had it";
    EXPECT_EQ(sectionLines("SLIDE1").back(), "DURATION=800") << "new: after the slide's other keys";
    openWith(text());
    EXPECT_EQ(SlideList[0].dwDuration, 1500u);
    // The first slide removed: the second takes its section, with its own time.
    SlideList[0] = SlideList[1];
    nLastSlide = 0;
    nCurSlide = 0;
    ASSERT_TRUE(SaveSlideList());
    const std::vector<std::string> moved = sectionLines("SLIDE0");
    EXPECT_EQ(moved.front(), "NAME=B.BMP");
    EXPECT_EQ(std::count(moved.begin(), moved.end(), "DURATION=800"), 1);
    EXPECT_EQ(text().find("DURATION=1500"), std::string::npos);
    // And a slide without a time that takes the section of one with it: the key goes.
    SlideList[0].dwDuration = 0;
    ASSERT_TRUE(SaveSlideList());
    EXPECT_EQ(text().find("DURATION"), std::string::npos);
}

TEST_F(SlideListTest, EmptyListSavedAndLoadedStaysEmpty)
{
    openWith("[Last Information]\nNUMFILES=0\n[SLIDE0]\nNAME=A.BMP\n");
    // Both indices are set to -1, the state that loading an empty list also produces.
    nLastSlide = -1;
    nCurSlide = -1;
    ASSERT_TRUE(SaveSlideList());
    EXPECT_EQ(sectionLines("Last Information"), std::vector<std::string>{"NUMFILES=-1"});
    EXPECT_TRUE(sectionLines("SLIDE0").empty());
    openWith(std::string(std::istreambuf_iterator<char>(std::ifstream(dir / "PELTRANO.INI").rdbuf()), {}));
    EXPECT_EQ(nLastSlide, -1);
    // A stored -1 is a valid empty list and stays silent, unlike a file without NUMFILES, which is
    // reported.
    EXPECT_TRUE(messages().empty());
}

// A list of fifty slides, read and saved: the settings file is opened once for the reading,
// and once for the save, which writes one temporary file and renames it over the old one.
TEST_F(SlideListTest, AFullListReadsTheFileOnceAndWritesItOnce)
{
    std::string ini = "[Last Information]\nNUMFILES=49\n";
    for (int i = 0; i < MAX_SLIDES; ++i)
        ini += "[SLIDE" + std::to_string(i) + "]\nNAME=P" + std::to_string(i) + ".BMP\n";
    TearDown();
    dir.write("PELTRANO.INI", ini);
    {
        testsupport::DirectoryEvents events(dir.path());
        open(800, 600);
        ASSERT_EQ(nLastSlide, 49);
        EXPECT_EQ(events.of("PELTRANO.INI").opened, 1);
        EXPECT_EQ(events.total().created, 0);
    }
    for (int i = 0; i < MAX_SLIDES; ++i)
        SlideList[std::size_t(i)].nEffect = std::int16_t(i + 2);
    testsupport::DirectoryEvents events(dir.path());
    ASSERT_TRUE(SaveSlideList());
    EXPECT_FALSE(events.overflowed());
    EXPECT_EQ(events.of("PELTRANO.INI").opened, 1);
    EXPECT_EQ(events.of("PELTRANO.INI").renamedOnto, 1);
    EXPECT_EQ(events.total().created, 1);
    EXPECT_EQ(events.total().renamedOnto, 1);
    EXPECT_EQ(sectionLines("SLIDE49")[1], "EFFECT=51");
}

// What saves killed in the middle left next to the settings file goes at the next save, even
// one that has nothing to write: the temporary file of a replacement whose process has ended,
// and the staging copy of earlier versions with its own temporary file. Nothing else goes.
TEST_F(SlideListTest, ASaveRemovesWhatKilledSavesLeftAndNothingElse)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string ended = std::to_string(child);
    const std::vector<std::string> leftovers = {"PELTRANO.INI.saving", "PELTRANO.INI.saving.tmp" + ended + "-3",
        "PELTRANO.INI.tmp" + ended + "-12"};
    std::vector<std::string> kept = {"PELTRANO.INI", "PELTRANO.INI.tmp" + std::to_string(::getppid()) + "-1",
        "PELTRANO.INI.saving.bak", "PELTRANO.INI.savings", "OTHER.INI.saving", "sub"};
    for (const std::string& name : leftovers)
        dir.write(name, "half a file");
    for (const std::string& name : kept)
        if (name != "PELTRANO.INI" && name != "sub")
            dir.write(name, "keep");
    dir.write("sub/PELTRANO.INI.saving", "another folder");
    const std::string before = dir.read("PELTRANO.INI");

    ASSERT_TRUE(SaveSlideList());
    EXPECT_EQ(dir.read("PELTRANO.INI"), before) << "an empty list saved over an empty list";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(names, kept);
    EXPECT_EQ(dir.read("sub/PELTRANO.INI.saving"), "another folder");
}

TEST_F(SlideListTest, FailedSaveKeepsTheOldFileAndSaysSo)
{
    const std::string ini = "[Last Information]\nNUMFILES=0\n[SLIDE0]\nNAME=A.BMP\n";
    openWith(ini);
    // A read-only settings file makes the save fail. The list is emptied as well, so a save that
    // did get through would change the text compared below.
    std::filesystem::permissions(dir / "PELTRANO.INI", std::filesystem::perms::owner_read);
    nLastSlide = -1;
    EXPECT_FALSE(SaveSlideList());
    std::filesystem::permissions(dir / "PELTRANO.INI", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::stringstream text;
    text << std::ifstream(dir / "PELTRANO.INI").rdbuf();
    EXPECT_EQ(text.str(), ini);
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().back(), "Cannot save the slide list in '" + (dir / "PELTRANO.INI") + "'!");
    // One entry in the folder means that the failed save left no second file beside the settings.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    nLastSlide = 0; // the window's own save at the end may fail the same way; the file stays
}

TEST_F(SlideListTest, FileTypeFromTheExtensionAndPicturesKeptInMemory)
{
    imagestest::Bmp bmp;
    bmp.width = 4;
    bmp.height = 2;
    bmp.bitCount = 24;
    // A row takes 4 x 3 = 12 bytes, already a multiple of four, so two rows need 24 bytes and no
    // padding.
    bmp.bits = imagestest::counting(24);
    const auto bytes = bmp.bytes();
    // The picture must be on disk before openWith, since slides kept in memory are read while the
    // list loads. The temporary stream closes at the end of this statement.
    std::ofstream(dir / "PIC.BMP", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // FILETYPE 2 asks for a picture kept in memory, 3 for one read from its file. The first two
    // slides carry these values to show that a metafile extension overrides them.
    openWith("[Last Information]\nNUMFILES=4\n"
             "[SLIDE0]\nNAME=LOGO.WMF\nFILETYPE=2\n"
             "[SLIDE1]\nNAME=logo.clp\nFILETYPE=3\n"
             "[SLIDE2]\nNAME=PIC.BMP\nFILETYPE=2\n"
             "[SLIDE3]\nNAME=GONE.BMP\nFILETYPE=2\n"
             "[SLIDE4]\nNAME=PIC.BMP\nFILETYPE=3\n");
    EXPECT_EQ(SlideList[0].nFileType, FILETYPE_METAFILE);
    EXPECT_EQ(SlideList[1].nFileType, FILETYPE_METAFILE) << "extensions are compared in any case";
    EXPECT_NE(hSlideDib[2], 0);
    EXPECT_EQ(hSlideDib[3], 0);
    EXPECT_EQ(SlideList[3].nFileType, FILETYPE_DIB_IN_MEMORY) << "the slide stays in the list";
    EXPECT_EQ(hSlideDib[4], 0) << "read at every showing, not kept";
    // Only GONE.BMP is reported: the two metafiles do not exist either, but loading the list
    // raises no message for them.
    EXPECT_EQ(messages(), std::vector<std::string>{"File Not Found: '" + file() + "GONE.BMP'"});
    FreeSlidePictures();
    // The handle is cleared along with the picture, so no stale value remains in the array.
    EXPECT_EQ(hSlideDib[2], 0);
}

} // namespace
