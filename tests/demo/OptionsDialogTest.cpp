// The options dialog driven as a user drives it (list, combo box, edits and buttons on the
// headless backend): showing and storing a slide's settings, adding, deleting and reloading
// slides, the effect defaults and custom values, and the main window's loop around the
// dialog with its test showing and the path editor.
#include "DemoTestSupport.h"

#include "demo/OptionsDialog.h"
#include "demo/SlideList.h"
#include "demo/SlideShow.h"
#include "engine/EffectCatalogue.h"
#include "engine/Pacing.h"
#include "images/DibPalette.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/user/NativeEvents.h"
#include "tests/images/ImagesTestSupport.h"
#include "tests/support/PhotoEncoders.h"
#include "tools/metafile-writer/MetafileWriter.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace demotest;
using namespace demo;
using namespace resources;

namespace {

// The list box ends with this line of 19 spaces, one position after the last slide. The tests
// compare complete list texts, so the width has to match the dialog's exactly. An empty slide list
// shows this line alone.
const std::string kBlankLine(19, ' ');

// Runs what the user's actions posted (notifications), as the dialog's loop would.
void settle(HWND dlg)
{
    MSG msg;
    // The window filter is 0, so messages of the main window and of other windows are handled here
    // too, not just those of the dialog.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        // The window is checked again for each message, since handling one may destroy the dialog
        // while others still wait. IsDialogMessage handles what it accepts itself, and only the
        // rest is translated and dispatched.
        if (!IsWindow(dlg) || !IsDialogMessage(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

// Enters the click where the backend reports real ones, then runs the posted notification. When
// this returns the dialog has reacted, so a test can check the outcome on its next line.
void click(HWND dlg, int id)
{
    plt::user::nativeButtonClicked(GetDlgItem(dlg, id));
    settle(dlg);
}

void selectLine(HWND dlg, int line)
{
    plt::user::nativeListSelected(GetDlgItem(dlg, IDC_IMAGELIST), line);
    settle(dlg);
}

// The combo box index is the effect's number in the catalogue as well: choosing entry 9 ends up as
// nEffect 9.
void chooseEffect(HWND dlg, int effect)
{
    plt::user::nativeComboSelected(GetDlgItem(dlg, IDC_EFFECT), effect);
    settle(dlg);
}

// The text replaces what the edit held and is not appended: "12" typed over "-1" is stored as 12.
void type(HWND dlg, int id, const std::string& text)
{
    plt::user::nativeEditChanged(GetDlgItem(dlg, id), text);
    settle(dlg);
}

std::string textOf(HWND dlg, int id)
{
    // The buffer takes 63 characters and the terminator, and longer text is cut. Starting it as
    // zeros gives an empty string when nothing is copied.
    char text[64] = {};
    GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

// The order is grain, subgrain, delay, and the expected lists in the tests rely on it.
std::vector<std::string> effectEdits(HWND dlg)
{
    return {textOf(dlg, IDC_GRAIN), textOf(dlg, IDC_SUBGRAIN), textOf(dlg, IDC_DELAY)};
}

std::vector<std::string> listLines(HWND dlg)
{
    std::vector<std::string> lines;
    const int count = int(SendDlgItemMessage(dlg, IDC_IMAGELIST, LB_GETCOUNT, 0, 0L));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXTLEN leaves out the terminating zero, which LB_GETTEXT writes, hence the extra
        // byte.
        std::vector<char> buffer(std::size_t(SendDlgItemMessage(dlg, IDC_IMAGELIST, LB_GETTEXTLEN, WPARAM(i), 0L)) + 1);
        SendDlgItemMessage(dlg, IDC_IMAGELIST, LB_GETTEXT, WPARAM(i), buffer.data());
        lines.emplace_back(buffer.data());
    }
    return lines;
}

// LB_GETCURSEL gives -1 when no line is selected. That is the expected state of an empty slide
// list, although its blank line is there.
int selectedLine(HWND dlg)
{
    return int(SendDlgItemMessage(dlg, IDC_IMAGELIST, LB_GETCURSEL, 0, 0L));
}

// The user acted from the dialog's loop, which waits for the next message before it sees
// that the dialog has ended. A user that stopped at a failed assertion has it closed.
void wakeDialogLoop(HWND dlg)
{
    // WM_NULL does nothing except wake the loop. HasFailure also counts EXPECT failures from
    // earlier in the test, so after one of those WM_CLOSE is posted even if the user went on to
    // press Done.
    PostMessage(dlg, ::testing::Test::HasFailure() ? WM_CLOSE : WM_NULL, 0, 0L);
}

// The on-show hook is called for other windows too, such as the path editor, and the caption tells
// them apart. A longer caption is cut to 31 characters and still does not compare equal.
bool isOptionsDialog(HWND window)
{
    char caption[32] = {};
    GetWindowText(window, caption, sizeof caption);
    return std::string(caption) == "Peltrano Options";
}

class OptionsDialogTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        settleProgram();
    }
    // The order matters: the window goes first because it owns the list and the kept pictures,
    // then the messages left over are run and the palettes deleted, and only then are live objects
    // counted. openWith calls this too, so each window a test opens goes through the same leak
    // checks.
    void TearDown() override
    {
        if (IsWindow(main))
            DestroyWindow(main); // saves the list and frees its pictures
        pump(std::chrono::milliseconds(0));
        DeleteFilePalette();
        images::DeletePicturePalette();
        EXPECT_EQ(plt::user::liveUserObjects(plt::ObjectKind::Window), 0u);
        EXPECT_EQ(plt::kernel::liveGlobalBlocks(), 0u) << "every kept picture freed";
        MainWindowTest::TearDown();
    }
    // No intro: the tests start where the user opens the dialog.
    void settleProgram()
    {
        program().introCounter = INTRO_DONE;
        engine::SetPacingMode(engine::PACING_NONE, 0);
        pump(std::chrono::milliseconds(0));
    }
    // The main window again, with this settings file.
    void openWith(const std::string& settings)
    {
        // The old window must be gone before the file is written, because its destruction saves
        // its own list and would overwrite the new settings. Pictures the test wrote into the
        // directory earlier stay, so slides can refer to them when the window opens.
        TearDown();
        dir.write("PELTRANO.INI", settings);
        open(800, 600);
        settleProgram();
    }
    // A list of slides, each section given its name and the extra lines.
    static std::string slides(const std::vector<std::string>& sections)
    {
        // NUMFILES is the index of the last slide, not the count: two sections give NUMFILES=1. A
        // section is the name followed by its own lines, so "B.BMP\nPALETTEOPTION=7" becomes
        // NAME=B.BMP and then PALETTEOPTION=7.
        std::string text = "[Last Information]\nNUMFILES=" + std::to_string(int(sections.size()) - 1) + "\n";
        for (std::size_t i = 0; i < sections.size(); ++i)
            text += "[SLIDE" + std::to_string(i) + "]\nNAME=" + sections[i] + "\n";
        return text;
    }
    // The settings in these tests hold bare file names, while the dialog and SlideList hold them
    // with the directory in front. Expected names are therefore built here.
    std::string path(const std::string& name) const { return dir / name; }

    // A 24-bit picture; without bits only its header is whole (enough for its size).
    std::string writePicture(const std::string& name, int width, int height, bool withBits = true)
    {
        imagestest::Bmp bmp;
        bmp.width = width;
        bmp.height = height;
        bmp.bitCount = 24;
        // Bitmap rows are padded to a multiple of 4 bytes: a width of 4 needs 12 bytes and gets
        // 12, a width of 5 needs 15 and gets 16. A negative height means rows stored from the top
        // down, so its absolute value counts them. With 0x40 in every byte each pixel is the grey
        // RGB(0x40, 0x40, 0x40).
        if (withBits)
            bmp.bits.assign(std::size_t(((std::abs(width) * 3 + 3) & ~3) * std::abs(height)), 0x40);
        return dir.write(name, std::span<const std::uint8_t>(bmp.bytes()));
    }
    std::string writeMetafile(const std::string& name)
    {
        plt::metafile::MetafileWriter w;
        w.rectangle(0, 0, 20, 20);
        const auto bytes = w.standard();
        return dir.write(name, std::span<const std::uint8_t>(bytes));
    }
    std::string settingsText() const
    {
        // Read in binary so the text compares byte for byte with what was written, line ends
        // included.
        std::ifstream in(dir / "PELTRANO.INI", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Runs the dialog with `user` in front of it; its result. The user ends it; a user that
    // stopped at a failed assertion has it closed.
    int runDialog(const std::function<void(HWND)>& user)
    {
        // RunDialog returns only when the dialog has ended, so the user's actions have to run
        // inside it. The hook gives them that place: it is called with the dialog as it is shown.
        headless().setOnShow([&](HWND window) {
            if (!isOptionsDialog(window))
                return;
            user(window);
            wakeDialogLoop(window);
        });
        const int result = RunDialog(IDD_OPTIONS, main, OptionsDlgProc);
        // The hook refers to `user`, which belongs to this call, so it must not stay set after the
        // return.
        headless().setOnShow(nullptr);
        return result;
    }

    // The text of the latest box, or an empty string if there was none. The boxes add up, so after
    // an action that shows none this still gives an older one.
    std::string lastMessage() const
    {
        const auto& boxes = plt::backend::headlessBackend()->messageBoxes();
        return boxes.empty() ? std::string() : boxes.back().text;
    }
};

TEST_F(OptionsDialogTest, ShowsTheCurrentSlideAndStoresItWhenAnotherLineIsChosen)
{
    // TCOLOR 35525642 is 0x021E140A: the palette flag 0x02 on top, then blue 30, green 20 and red
    // 10. TIMEINTERVAL -25536 has the same 16 bits as 65536 - 25536 = 40000, which is what the
    // edit shows.
    openWith(slides({"A.BMP\nEFFECT=84\nGRAIN=-1\nSUBGRAIN=3\nDELAY=20\nTRANSPARENT=1\nTCOLOR=35525642\n"
                     "PALETTEOPTION=1\nX=5\nY=6\nTIMEINTERVAL=-25536\nUSEPATH=1",
        "B.BMP\nPALETTEOPTION=7"}));
    const int result = runDialog([&](HWND dlg) {
        EXPECT_EQ(listLines(dlg), (std::vector<std::string>{path("A.BMP"), path("B.BMP"), kBlankLine}));
        EXPECT_EQ(selectedLine(dlg), 0);
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDC_EFFECT)) << "not a push button: Enter means Done";
        EXPECT_GT(SendDlgItemMessage(dlg, IDC_IMAGELIST, LB_GETHORIZONTALEXTENT, 0, 0L), 0)
            << "the list scrolls to its widest line";
        ASSERT_EQ(SendDlgItemMessage(dlg, IDC_EFFECT, CB_GETCOUNT, 0, 0L), engine::kEffectCount);
        char name[64] = {};
        SendDlgItemMessage(dlg, IDC_EFFECT, CB_GETLBTEXT, 84, name);
        EXPECT_STREQ(name, "Rain drops ");
        EXPECT_EQ(SendDlgItemMessage(dlg, IDC_EFFECT, CB_GETCURSEL, 0, 0L), 84);
        EXPECT_EQ(effectEdits(dlg), (std::vector<std::string>{"-1", "3", "20"}));
        EXPECT_EQ(textOf(dlg, IDC_RED) + "," + textOf(dlg, IDC_GREEN) + "," + textOf(dlg, IDC_BLUE), "10,20,30");
        EXPECT_EQ(textOf(dlg, IDC_XPOS) + "," + textOf(dlg, IDC_YPOS), "5,6");
        EXPECT_EQ(textOf(dlg, IDC_TIMEINTERVAL), "40000") << "an unsigned 16-bit number";
        EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_USETRANSPARENT), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_USEPATH), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_FITTOWINDOW), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_LOADINTOMEMORY), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_FILESPALETTE), BST_CHECKED);

        type(dlg, IDC_GRAIN, "12");
        // The slide came with X=5 and Y=6. Fitting it to the window makes both zero when the slide
        // is stored, as checked after the dialog.
        click(dlg, IDC_FITTOWINDOW);
        click(dlg, IDC_UNIVERSALPALETTE);
        EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_FILESPALETTE), BST_UNCHECKED) << "one radio group";
        // Moving to another line first stores the controls into the slide being left, then fills
        // them from the new one. That is how the changes to slide 0 survive without Done.
        selectLine(dlg, 1);
        // Slide 1's palette option 7 checks no radio button.
        for (int id : {IDC_NEARPALETTE, IDC_FILESPALETTE, IDC_UNIVERSALPALETTE})
            EXPECT_EQ(IsDlgButtonChecked(dlg, id), BST_UNCHECKED) << id;
        // Slide 1 has no EFFECT line in the settings, and 1 is what a missing one reads as. A
        // slide added in the dialog starts with effect 0 instead.
        EXPECT_EQ(SendDlgItemMessage(dlg, IDC_EFFECT, CB_GETCURSEL, 0, 0L), 1);
        click(dlg, IDOK);
    });
    EXPECT_EQ(result, OPTIONS_DONE);
    const SLIDEINFO& a = SlideList[0];
    EXPECT_EQ(a.nEffect, 84);
    EXPECT_EQ(a.nGrain, 12);
    EXPECT_EQ(a.nSubGrain, 3);
    EXPECT_EQ(a.nSizeOption, SIZE_STRETCHED);
    EXPECT_EQ(a.xPos, 0) << "a fitted picture has no position";
    EXPECT_EQ(a.yPos, 0);
    EXPECT_EQ(a.nPaletteOption, 2);
    EXPECT_EQ(a.crTransparent, PALETTERGB(10, 20, 30));
    EXPECT_EQ(std::uint16_t(a.nTimeInterval), 40000);
    EXPECT_EQ(a.bUsePath, 1);
    EXPECT_EQ(nCurSlide, 1);
    EXPECT_EQ(SlideList[1].nPaletteOption, 2) << "no radio checked stores the universal palette";
    EXPECT_EQ(SlideList[1].crTransparent, PALETTERGB(255, 255, 255));
}

TEST_F(OptionsDialogTest, EditsAreStoredByTheRulesOfSignedAndUnsignedNumbers)
{
    openWith(slides({"A.BMP"}));
    // Each case types one text into one edit and names the field it must reach by a member
    // pointer. Grain, subgrain and delay are read as signed numbers, position and interval as
    // unsigned ones. Text that is no number of its kind, or lies out of range, is stored as 0:
    // 70000 exceeds 65535, and "-5" has no unsigned reading. 65535 fits, and its bits in a signed
    // 16-bit field read -1.
    struct Case {
        int id;
        const char* text;
        std::int16_t SLIDEINFO::*field;
        int stored;
    };
    const Case cases[] = {
        {IDC_GRAIN, "-7", &SLIDEINFO::nGrain, -7},
        {IDC_GRAIN, "12abc", &SLIDEINFO::nGrain, 0},
        {IDC_SUBGRAIN, "40000", &SLIDEINFO::nSubGrain, 0}, // beyond a signed number
        {IDC_DELAY, " 25 ", &SLIDEINFO::nDelay, 25},
        {IDC_DELAY, "", &SLIDEINFO::nDelay, 0},
        {IDC_XPOS, "-5", &SLIDEINFO::xPos, 0},
        {IDC_YPOS, "65535", &SLIDEINFO::yPos, -1}, // kept bit for bit
        {IDC_TIMEINTERVAL, "70000", &SLIDEINFO::nTimeInterval, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.id));
        // A value that no case expects, so a stored 0 is known to have been written and is not
        // left over from the case before.
        SlideList[0].*c.field = 99;
        runDialog([&](HWND dlg) {
            type(dlg, c.id, c.text);
            click(dlg, IDOK);
        });
        EXPECT_EQ(SlideList[0].*c.field, c.stored);
    }
    runDialog([&](HWND dlg) {
        type(dlg, IDC_RED, "300");
        type(dlg, IDC_GREEN, "x");
        type(dlg, IDC_BLUE, "255");
        click(dlg, IDOK);
    });
    // 300 is 256 + 44, so its low 8 bits are 44. "x" is not a number and gives 0.
    EXPECT_EQ(SlideList[0].crTransparent, PALETTERGB(44, 0, 255)) << "each colour cut to 8 bits";
}

TEST_F(OptionsDialogTest, ClosingDropsOnlyTheChangesOfTheCurrentSlide)
{
    openWith(slides({"A.BMP", "B.BMP"}));
    const int result = runDialog([&](HWND dlg) {
        type(dlg, IDC_GRAIN, "11");
        selectLine(dlg, 1);
        type(dlg, IDC_GRAIN, "22");
        selectLine(dlg, 2); // the blank line: slide 1 keeps 22
        // While the dialog is open the current slide may be the blank line's index, one past the
        // last slide. That record takes controls like any other, but it is not part of the list.
        EXPECT_EQ(nCurSlide, 2);
        type(dlg, IDC_GRAIN, "33");
        // Done would store the controls before ending. Closing skips that step, so only the value
        // typed last, 33, is lost; 11 and 22 were stored when their lines were left.
        SendMessage(dlg, WM_CLOSE, 0, 0L);
    });
    EXPECT_EQ(result, OPTIONS_DONE);
    EXPECT_EQ(SlideList[0].nGrain, 11);
    EXPECT_EQ(SlideList[1].nGrain, 22);
    EXPECT_EQ(SlideList[2].nGrain, 8) << "nothing stored on closing";
    EXPECT_EQ(nCurSlide, 1) << "the current slide is one of the list after the dialog";
}

TEST_F(OptionsDialogTest, AddInsertsBeforeTheSelectedSlideOrAppendsAtTheBlankLine)
{
    writePicture("A.BMP", 4, 4);
    writePicture("B.BMP", 4, 4);
    const std::string c = writePicture("C.BMP", 4, 4);
    const std::string d = writeMetafile("D.WMF");
    const auto png = testsupport::EncodePng(6, 4, [](int x, int y) { return testsupport::Rgba{std::uint8_t(x * 40), std::uint8_t(y * 60), 90}; });
    const std::string e = dir.write("E.PNG", std::span<const std::uint8_t>(png));
    openWith(slides({"A.BMP", "B.BMP\nFILETYPE=2\nEFFECT=5"}));
    // B is kept in memory (FILETYPE=2), so it has a handle from the start. Inserting C before it
    // shifts B from index 1 to 2, and the handle has to move along or it would belong to the wrong
    // slide.
    const HGLOBAL pictureOfB = hSlideDib[1];
    ASSERT_NE(pictureOfB, 0);
    runDialog([&](HWND dlg) {
        selectLine(dlg, 1);
        // The answer must be queued before the click, because the file dialog is asked for while
        // the click is being handled.
        headless().pushOpenFileAnswer(c);
        click(dlg, IDC_ADD);
        EXPECT_EQ(listLines(dlg), (std::vector<std::string>{path("A.BMP"), c, path("B.BMP"), kBlankLine}));
        EXPECT_EQ(selectedLine(dlg), 1) << "the new slide is the selected one";
        EXPECT_EQ(nCurSlide, 1);
        EXPECT_EQ(SendDlgItemMessage(dlg, IDC_EFFECT, CB_GETCURSEL, 0, 0L), 0) << "a new slide's effect";
        EXPECT_EQ(textOf(dlg, IDC_DELAY), "10");

        selectLine(dlg, 3);
        headless().pushOpenFileAnswer(d);
        click(dlg, IDC_ADD);
        headless().pushOpenFileAnswer(std::nullopt); // cancelled: nothing changes
        click(dlg, IDC_ADD);
        EXPECT_EQ(listLines(dlg).size(), 5u);

        selectLine(dlg, 4);
        headless().pushOpenFileAnswer(e); // a photo is a picture like a bitmap
        click(dlg, IDC_ADD);
        EXPECT_EQ(listLines(dlg).size(), 6u);
        click(dlg, IDOK);
    });
    ASSERT_EQ(nLastSlide, 4);
    EXPECT_EQ(SlideList[4].szName, e);
    EXPECT_EQ(SlideList[4].nFileType, FILETYPE_DIB_FROM_FILE);
    EXPECT_EQ(SlideList[1].szName, c);
    EXPECT_EQ(SlideList[1].nFileType, FILETYPE_DIB_FROM_FILE);
    EXPECT_EQ(SlideList[1].crTransparent, PALETTERGB(255, 255, 255)) << "stored back by Done";
    // C is read from its file at each showing and keeps no picture. The place B moved out of must
    // therefore be empty and not still hold B's handle.
    EXPECT_EQ(hSlideDib[1], 0);
    EXPECT_EQ(SlideList[2].szName, path("B.BMP"));
    EXPECT_EQ(SlideList[2].nEffect, 5);
    EXPECT_EQ(hSlideDib[2], pictureOfB) << "a kept picture moves with its slide";
    EXPECT_EQ(SlideList[3].szName, d);
    EXPECT_EQ(SlideList[3].nFileType, FILETYPE_METAFILE) << "stays a metafile";

    const auto& requests = headless().openFileRequests();
    // Four clicks on Add, the cancelled one included.
    ASSERT_EQ(requests.size(), 4u);
    using Filters = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(requests[0].filters,
        (Filters{{"Bitmaps (BMP DIB)", "*.BMP;*.DIB"}, {"Meta files (WMF CLP)", "*.WMF;*.CLP"},
            {"Photos (JPEG PNG WebP)", "*.JPG;*.JPEG;*.PNG;*.WEBP"}}));
    EXPECT_EQ(requests[0].filterIndex, 1);
    EXPECT_EQ(requests[0].initialFile, "");
    EXPECT_EQ(requests[0].title, "");
}

TEST_F(OptionsDialogTest, AddRefusesAFullListAndPicturesThatCannotBeRead)
{
    // All 50 records are in use. A.BMP is never written in this test: a slide can be listed and
    // edited without its picture being there.
    openWith(slides(std::vector<std::string>(MAX_SLIDES, "A.BMP")));
    runDialog([&](HWND dlg) {
        type(dlg, IDC_GRAIN, "5");
        click(dlg, IDC_ADD);
        EXPECT_NE(lastMessage().find("at most 50"), std::string::npos) << lastMessage();
        // The full list is refused before a file is asked for, so the user does not choose one in
        // vain.
        EXPECT_TRUE(headless().openFileRequests().empty());
        EXPECT_EQ(nLastSlide, MAX_SLIDES - 1);
        selectLine(dlg, MAX_SLIDES); // the blank line of a full list: no record behind it
        type(dlg, IDC_GRAIN, "6");
        click(dlg, IDOK);
    });
    EXPECT_EQ(SlideList[0].nGrain, 5);
    EXPECT_EQ(SlideList[MAX_SLIDES - 1].nGrain, 8) << "the blank line's controls go nowhere";
    EXPECT_EQ(nCurSlide, MAX_SLIDES - 1);

    openWith(slides({"A.BMP"}));
    dir.write("TEXT.BMP", "not a picture");
    dir.write("TEXT.WMF", "not a picture either");
    struct Case {
        std::string file;
        const char* message;
    };
    // The three refusals are a bitmap with wrong content, a file that does not exist and a
    // metafile with wrong content. In each the list stays at one slide and the blank line.
    for (const Case& c : {Case{path("TEXT.BMP"), "Not a bitmap file: '"}, Case{path("GONE.BMP"), "File Not Found: '"},
             Case{path("TEXT.WMF"), "Not a Supported Windows Meta File!"}}) {
        SCOPED_TRACE(c.file);
        runDialog([&](HWND dlg) {
            headless().pushOpenFileAnswer(c.file);
            click(dlg, IDC_ADD);
            // A match found by rfind at position 0 means the message starts with this text; for
            // the two bitmap cases the path follows it.
            EXPECT_EQ(lastMessage().rfind(c.message, 0), 0u) << lastMessage();
            EXPECT_EQ(listLines(dlg).size(), 2u);
            click(dlg, IDOK);
        });
        EXPECT_EQ(nLastSlide, 0);
    }
}

TEST_F(OptionsDialogTest, DeleteAsksFirstAndTakesTheSlideWithItsKeptPicture)
{
    writePicture("B.BMP", 4, 4);
    openWith(slides({"A.BMP", "B.BMP\nFILETYPE=2", "C.BMP"}));
    // Only B is kept in memory, so it accounts for the single block. The count falling to 0 later
    // shows that the memory was freed and not just the handle cleared.
    ASSERT_EQ(plt::kernel::liveGlobalBlocks(), 1u);
    runDialog([&](HWND dlg) {
        selectLine(dlg, 1);
        headless().pushMessageBoxAnswer(IDNO);
        click(dlg, IDC_DELETE);
        const auto& box = headless().messageBoxes().back();
        EXPECT_EQ(box.text, path("B.BMP"));
        EXPECT_EQ(box.caption, "Delete image from list?");
        EXPECT_EQ(box.style, MB_ICONQUESTION | MB_YESNO);
        EXPECT_EQ(nLastSlide, 2);

        headless().pushMessageBoxAnswer(IDYES);
        click(dlg, IDC_DELETE);
        EXPECT_EQ(listLines(dlg), (std::vector<std::string>{path("A.BMP"), path("C.BMP"), kBlankLine}));
        // The selection stays at index 1, where C has moved up into B's place.
        EXPECT_EQ(selectedLine(dlg), 1);
        EXPECT_EQ(plt::kernel::liveGlobalBlocks(), 0u) << "the deleted slide's picture is freed";

        const int beeps = headless().beeps();
        const std::size_t boxes = headless().messageBoxes().size();
        selectLine(dlg, 2);
        click(dlg, IDC_DELETE);
        EXPECT_EQ(headless().beeps(), beeps + 1) << "the blank line is no slide";
        EXPECT_EQ(headless().messageBoxes().size(), boxes);
        click(dlg, IDOK);
    });
    EXPECT_EQ(nLastSlide, 1);
    EXPECT_EQ(SlideList[1].szName, path("C.BMP"));
    EXPECT_EQ(hSlideDib[2], 0);

    openWith(slides({"A.BMP"}));
    runDialog([&](HWND dlg) {
        headless().pushMessageBoxAnswer(IDYES);
        click(dlg, IDC_DELETE);
        EXPECT_EQ(listLines(dlg), std::vector<std::string>{kBlankLine});
        // With the last slide gone there is neither a selected line nor a current slide. What is
        // typed then must not reach record 0, which still exists in the array.
        EXPECT_EQ(selectedLine(dlg), -1);
        EXPECT_EQ(nCurSlide, -1);
        type(dlg, IDC_GRAIN, "99");
        click(dlg, IDOK);
    });
    EXPECT_EQ(nLastSlide, -1);
    EXPECT_NE(SlideList[0].nGrain, 99) << "an empty list takes nothing from the controls";
}

TEST_F(OptionsDialogTest, AnEmptyListHasNoSlideToTestOrToGiveAPath)
{
    // No openWith here: the window the fixture opened already has an empty list.
    const int result = runDialog([&](HWND dlg) {
        EXPECT_EQ(listLines(dlg), std::vector<std::string>{kBlankLine});
        EXPECT_EQ(selectedLine(dlg), -1);
        const int beeps = headless().beeps();
        click(dlg, IDC_TEST);
        click(dlg, IDC_DEFINEPATH);
        click(dlg, IDC_LOADINTOMEMORY);
        EXPECT_EQ(headless().beeps(), beeps + 3);
        EXPECT_TRUE(IsWindow(dlg));
        click(dlg, IDOK);
    });
    EXPECT_EQ(result, OPTIONS_DONE);
    EXPECT_EQ(nCurSlide, -1);
    EXPECT_EQ(nLastSlide, -1);
}

TEST_F(OptionsDialogTest, LoadIntoMemoryLoadsTheBitmapAtOnceAndUncheckingFreesIt)
{
    writePicture("A.BMP", 4, 4);
    writeMetafile("M.WMF");
    openWith(slides({"A.BMP", "M.WMF", "GONE.BMP"}));
    runDialog([&](HWND dlg) {
        // Slide 0 is selected when the dialog opens, so this click acts on it. The picture is
        // loaded within the click and not at Done.
        click(dlg, IDC_LOADINTOMEMORY);
        EXPECT_EQ(SlideList[0].nFileType, FILETYPE_DIB_IN_MEMORY);
        EXPECT_NE(hSlideDib[0], 0);
        click(dlg, IDC_LOADINTOMEMORY);
        EXPECT_EQ(SlideList[0].nFileType, FILETYPE_DIB_FROM_FILE);
        EXPECT_EQ(hSlideDib[0], 0);
        EXPECT_EQ(plt::kernel::liveGlobalBlocks(), 0u);

        selectLine(dlg, 1);
        click(dlg, IDC_LOADINTOMEMORY);
        EXPECT_EQ(SlideList[1].nFileType, FILETYPE_METAFILE) << "a metafile is played at every showing";
        EXPECT_EQ(hSlideDib[1], 0);

        selectLine(dlg, 2);
        click(dlg, IDC_LOADINTOMEMORY);
        EXPECT_EQ(lastMessage(), "File Not Found: '" + path("GONE.BMP") + "'");
        EXPECT_EQ(hSlideDib[2], 0);
        EXPECT_EQ(nLastSlide, 2) << "the slide stays";
        click(dlg, IDOK);
    });
    EXPECT_EQ(SlideList[1].nFileType, FILETYPE_METAFILE);
}

TEST_F(OptionsDialogTest, ChoosingAnEffectGivesTheCatalogueDefaultsForThePicturesSize)
{
    // Only the header is whole, so the defaults have to come from the size in it, without loading
    // the picture.
    writePicture("P.BMP", 640, 480, false);
    writePicture("TOPDOWN.BMP", 640, -480, false);
    writeMetafile("M.WMF");
    openWith(slides({"P.BMP", "TOPDOWN.BMP", "M.WMF", "GONE.BMP"}));
    RECT client{};
    GetClientRect(main, &client);
    // Computed for comparison, because the client area depends on the window's frame and menu and
    // has no fixed size to write down.
    const engine::EFFECTDEFAULTS clientSized = engine::GetEffectDefaults(9, client.right, client.bottom);
    runDialog([&](HWND dlg) {
        chooseEffect(dlg, 9); // "Horizontal Blinds" at 640 x 480: grain 8, subgrain 0, delay 39
        EXPECT_EQ(effectEdits(dlg), (std::vector<std::string>{"8", "0", "39"}));
        type(dlg, IDC_DELAY, "100");
        click(dlg, IDC_GETDEFAULT);
        EXPECT_EQ(textOf(dlg, IDC_DELAY), "39");

        // Leaving slide 0 stores the delay of 39 that the default button brought back over the
        // typed 100.
        selectLine(dlg, 1);
        chooseEffect(dlg, 9);
        EXPECT_EQ(textOf(dlg, IDC_DELAY), "39") << "a top-down picture is as tall";

        selectLine(dlg, 2);
        chooseEffect(dlg, 9);
        EXPECT_EQ(textOf(dlg, IDC_DELAY), std::to_string(clientSized.nDelay)) << "a metafile fills the client area";

        // Without the file there is no size to compute from, so the typed 77 must stay and not
        // give way to made-up defaults.
        selectLine(dlg, 3);
        type(dlg, IDC_GRAIN, "77");
        chooseEffect(dlg, 9);
        EXPECT_EQ(lastMessage(), "File Not Found: '" + path("GONE.BMP") + "'");
        EXPECT_EQ(textOf(dlg, IDC_GRAIN), "77");
        click(dlg, IDOK);
    });
    EXPECT_EQ(SlideList[0].nEffect, 9);
    EXPECT_EQ(SlideList[0].nDelay, 39);
}

TEST_F(OptionsDialogTest, CustomValuesGoToTheSettingsFileAtOnceUnderTheEffectsName)
{
    // [Close] is the section of effect 5, chosen further down. It has only GRAIN, so that effect
    // shows 3 from the file and the fallbacks 8 and 50 for the two missing keys.
    openWith(slides({"A.BMP"}) + "[Close]\nGRAIN=3\n");
    runDialog([&](HWND dlg) {
        chooseEffect(dlg, 84);
        click(dlg, IDC_GETCUSTOM);
        EXPECT_EQ(effectEdits(dlg), (std::vector<std::string>{"8", "8", "50"})) << "no values of its own";
        type(dlg, IDC_GRAIN, "-1");
        type(dlg, IDC_SUBGRAIN, "3");
        type(dlg, IDC_DELAY, "20");
        click(dlg, IDC_SETCUSTOM);
        // The section name is the effect's name as it stands, trailing space included, and the
        // values are in the file before Done is pressed.
        EXPECT_NE(settingsText().find("[Rain drops ]\nGRAIN=-1\nSUBGRAIN=3\nDELAY=20\n"), std::string::npos)
            << settingsText();
        // The defaults go into the edits first, so the values seen after the next click must come
        // from the file and are not the typed ones still standing there.
        click(dlg, IDC_GETDEFAULT);
        click(dlg, IDC_GETCUSTOM);
        EXPECT_EQ(effectEdits(dlg), (std::vector<std::string>{"-1", "3", "20"})) << "read back signed";

        chooseEffect(dlg, 5);
        click(dlg, IDC_GETCUSTOM);
        EXPECT_EQ(effectEdits(dlg), (std::vector<std::string>{"3", "8", "50"}));

        // A settings file that cannot be written stays as it was, and the user hears of it.
        const std::string before = settingsText();
        namespace fs = std::filesystem;
        fs::permissions(dir / "PELTRANO.INI", fs::perms::owner_read); // read-only: never replaced
        chooseEffect(dlg, 84);
        click(dlg, IDC_SETCUSTOM);
        EXPECT_EQ(lastMessage().rfind("Cannot save the custom values of 'Rain drops ' in '", 0), 0u) << lastMessage();
        EXPECT_EQ(settingsText(), before);
        // Writable again for the rest of the test, as destroying the window saves the list to this
        // file.
        fs::permissions(dir / "PELTRANO.INI", fs::perms::owner_read | fs::perms::owner_write);

        // Without an effect chosen the three buttons do nothing.
        SendDlgItemMessage(dlg, IDC_EFFECT, CB_SETCURSEL, WPARAM(-1), 0L);
        type(dlg, IDC_GRAIN, "4");
        click(dlg, IDC_SETCUSTOM);
        click(dlg, IDC_GETCUSTOM);
        EXPECT_EQ(textOf(dlg, IDC_GRAIN), "4");
        EXPECT_EQ(settingsText(), before);
        click(dlg, IDOK);
    });
    // Done with no effect chosen stores -1 and leaves the slide's other values alone: the typed
    // grain of 4 is dropped and 8 remains.
    EXPECT_EQ(SlideList[0].nEffect, -1) << "no effect chosen";
    EXPECT_EQ(SlideList[0].nGrain, 8) << "and nothing else stored";
}

// The loop of the main window: "&Setup" opens the dialog; "&Test" shows the slide and opens
// it again; "Define Path" runs the editor on the slide's path and opens it again; "&Done"
// ends the loop.
TEST_F(OptionsDialogTest, TestAndDefinePathComeBackToTheDialogAndDoneEndsTheLoop)
{
    writePicture("A.BMP", 40, 30);
    writePicture("B.BMP", 40, 30);
    openWith(slides({"A.BMP\nDELAY=0", "B.BMP\nDELAY=0\nEFFECT=0"}));
    int dialogs = 0;
    int editors = 0;
    std::vector<int> runStates;
    // The main window opens the dialogs here, so runDialog cannot be used. The first dialog ends
    // with Test, the second with Define Path, which brings up the editor, and the third with Done.
    // Any other window shown in between is counted as the editor.
    headless().setOnShow([&](HWND window) {
        if (!isOptionsDialog(window)) {
            ++editors;
            EXPECT_EQ(program().runState, RUN_PATH_EDITOR);
            EXPECT_EQ(SlideList[1].path.bThroughPoints, 1);
            // Posted, not sent: the key waits in the queue until the editor's own loop takes it,
            // after this hook has returned.
            PostMessage(window, WM_KEYDOWN, VK_ESCAPE, 0L);
            return;
        }
        runStates.push_back(program().runState);
        switch (++dialogs) {
        case 1: {
            // The timer set below runs every millisecond, so 30 ms is ample for it to have moved
            // the show on if it were still active.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            settle(window);
            EXPECT_EQ(nCurSlide, 0) << "the show waits while the dialog is open";
            const int beeps = headless().beeps();
            selectLine(window, 2);
            click(window, IDC_TEST);
            EXPECT_EQ(headless().beeps(), beeps + 1) << "the blank line has nothing to test";
            selectLine(window, 1);
            // This has to be in the slide before the test showing starts, so Test stores the
            // controls just as Done does.
            type(window, IDC_GRAIN, "3");
            click(window, IDC_TEST);
            break;
        }
        case 2: click(window, IDC_DEFINEPATH); break;
        default: click(window, IDOK); break;
        }
        wakeDialogLoop(window);
    });
    SetTimer(main, SLIDE_TIMER, 1, nullptr); // a show running when the user chooses "&Setup"
    SendMessage(main, WM_COMMAND, IDM_SETUP, 0L);
    pump(std::chrono::milliseconds(300));
    headless().setOnShow(nullptr);
    EXPECT_EQ(dialogs, 3);
    EXPECT_EQ(editors, 1);
    ASSERT_EQ(runStates.size(), 3u);
    // Each entry is the state at the moment a dialog appeared, so it tells what ran just before
    // it.
    EXPECT_EQ(runStates[1], RUN_TEST_SLIDE) << "the dialog comes back after the test showing";
    EXPECT_EQ(runStates[2], RUN_PATH_EDITOR) << "and after the path editor";
    EXPECT_EQ(SlideList[1].nGrain, 3);
    EXPECT_EQ(nCurSlide, 1);
    const HDC hdc = GetDC(main);
    // The point (10, 10) lies within the 40 x 30 picture, whose pixels all have this grey.
    EXPECT_EQ(GetPixel(hdc, 10, 10), RGB(0x40, 0x40, 0x40)) << "the tested slide was shown";
    ReleaseDC(main, hdc);
}

} // namespace
