// Showing slides: the title, the size and palette options, missing pictures, and the chain
// of slide timer and WM_SHOWSLIDE that runs the show.
#include "DemoTestSupport.h"

#include "demo/SlideList.h"
#include "demo/SlideShow.h"
#include "engine/Pacing.h"
#include "engine/TransStatus.h"
#include "platform/user/NativeEvents.h"
#include "images/DibPalette.h"
#include "tests/gdi/GdiTestSupport.h"
#include "tests/images/ImagesTestSupport.h"
#include "tools/metafile-writer/MetafileWriter.h"

#include <fstream>
#include <functional>
#include <utility>
#include <string>
#include <vector>

using namespace demotest;
using namespace demo;

namespace {

// Pixel (x, y) of the test pictures: red x, green y, blue 77 (of x and y below 256).
COLORREF pictureColor(int x, int y)
{
    return RGB(x % 256, y % 256, 77);
}

class SlideShowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        engine::SetPacingMode(engine::PACING_NONE, 0);
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        DeleteFilePalette();
        images::DeletePicturePalette();
    }
    // The main window again, on an 800 x 600 palette display, with these settings when given
    // (written once the window before has saved its own).
    void openOnThePaletteDisplay(const std::string& settings = {})
    {
        TearDown();
        if (!settings.empty())
            dir.write("PELTRANO.INI", settings);
        open(800, 600, plt::gdi::DisplayKind::Palette256);
        engine::SetPacingMode(engine::PACING_NONE, 0);
    }
    // P8.BMP: an 8-bit picture of four colours no static entry has; its path.
    std::string writeEightBitPicture()
    {
        imagestest::Bmp bmp;
        bmp.width = 4;
        bmp.height = 1;
        bmp.clrUsed = 4;
        bmp.table = {10, 20, 30, 0, 11, 21, 31, 0, 12, 22, 32, 0, 13, 23, 33, 0};
        bmp.bits = {0, 1, 2, 3};
        return dir.write("P8.BMP", std::span<const std::uint8_t>(bmp.bytes()));
    }
    // A 24-bit bottom-up picture of pictureColor.
    std::string writePicture(const std::string& name, int width, int height)
    {
        return writeTrueColorPicture(dir, name, width, height, pictureColor);
    }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& box : plt::backend::headlessBackend()->messageBoxes())
            texts.push_back(box.text);
        return texts;
    }
    std::string title() const
    {
        char text[512] = {};
        GetWindowText(main, text, sizeof text);
        return text;
    }
};

TEST_F(SlideShowTest, TitleNamesTheFileOfTheCurrentSlide)
{
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\PICS\\PICTURE.BMP", "Peltrano Demo 108 Transition Effects (PICTURE.BMP)"},
        {"/home/me/pictures/sea.bmp", "Peltrano Demo 108 Transition Effects (sea.bmp)"},
        {"D:LOGO.WMF", "Peltrano Demo 108 Transition Effects (LOGO.WMF)"},
        {"PLAIN", "Peltrano Demo 108 Transition Effects (PLAIN)"},
    };
    nLastSlide = 0;
    nCurSlide = 0;
    for (const auto& [name, expected] : cases) {
        SlideList[0].szName = name;
        SetSlideTitle(main);
        EXPECT_EQ(title(), expected);
    }
    nCurSlide = -1;
    SetWindowText(main, "kept");
    SetSlideTitle(main);
    EXPECT_EQ(title(), "kept");
    nLastSlide = -1;
}

TEST_F(SlideShowTest, SizeOptionsOfAPictureLargerThanTheClientArea)
{
    const std::string picture = writePicture("BIG.BMP", 800, 600);
    struct Case {
        int sizeOption;
        int shownWidth, shownHeight; // of the part drawn on a target larger than the picture
    };
    for (const Case c : {Case{0, 640, 480}, Case{1, 800, 600}, Case{2, 640, 480}, Case{7, 640, 480}}) {
        SCOPED_TRACE(c.sizeOption);
        gditest::MemoryDc target(1000, 700, false);
        PatBlt(target.dc, 0, 0, 1000, 700, WHITENESS);
        EXPECT_EQ(ShowBitmapFile(picture.c_str(), target.dc, 0, c.sizeOption, 0, 0, 640, 480, 0, 0, 1, 50, 0, 0, 27,
                      FALSE, 0, 0),
            0);
        EXPECT_EQ(GetPixel(target.dc, c.shownWidth - 1, c.shownHeight - 1) == RGB(255, 255, 255), false);
        EXPECT_EQ(GetPixel(target.dc, c.shownWidth, 10), RGB(255, 255, 255));
        EXPECT_EQ(GetPixel(target.dc, 10, c.shownHeight), RGB(255, 255, 255));
        if (c.sizeOption == 2) // scaled down, by the DC's default stretch mode (AND of the pixels)
            EXPECT_EQ(GetPixel(target.dc, 639, 479), pictureColor(798, 598) & pictureColor(799, 599));
        else
            EXPECT_EQ(GetPixel(target.dc, c.shownWidth - 1, c.shownHeight - 1),
                pictureColor(c.shownWidth - 1, c.shownHeight - 1));
    }
    DeleteFilePalette(); // kept for the screen until the next picture replaces it
    gditest::expectNoLiveObjects();
}

TEST_F(SlideShowTest, MissingPicturesAreReportedAndTheShowGoesOn)
{
    writePicture("A.BMP", 40, 30);
    TearDown();
    dir.write("PELTRANO.INI", "[Last Information]\nNUMFILES=1\n[SLIDE0]\nNAME=A.BMP\nDELAY=0\n"
                              "[SLIDE1]\nNAME=GONE.BMP\nDELAY=0\n");
    open(800, 600);
    engine::SetPacingMode(engine::PACING_NONE, 0);
    SetActiveWindow(main);
    EXPECT_EQ(ShowCurrentSlide(), 1);
    HDC hdc = GetDC(main);
    EXPECT_EQ(GetPixel(hdc, 39, 29), pictureColor(39, 29));
    ReleaseDC(main, hdc);
    nCurSlide = 1;
    EXPECT_EQ(ShowCurrentSlide(), 1) << "a file error leaves the status of the last transition";
    EXPECT_EQ(messages(), std::vector<std::string>{"File Not Found! '" + (dir / "GONE.BMP") + "'"});
    EXPECT_EQ(title(), "Peltrano Demo 108 Transition Effects (GONE.BMP)");
}

TEST_F(SlideShowTest, TimerChainAdvancesWrapsAndPausesForAMenu)
{
    writePicture("A.BMP", 40, 30);
    writePicture("B.BMP", 20, 10);
    TearDown();
    dir.write("PELTRANO.INI", "[Last Information]\nNUMFILES=1\n[SLIDE0]\nNAME=A.BMP\nDELAY=0\nTIMEINTERVAL=60\n"
                              "[SLIDE1]\nNAME=B.BMP\nDELAY=0\nTIMEINTERVAL=60\n");
    open(800, 600);
    engine::SetPacingMode(engine::PACING_NONE, 0);
    SetActiveWindow(main);
    program().introCounter = 4; // the intro's last step (the tiles), then the show starts
    std::vector<std::string> titles{title()};
    for (int i = 0; i < 200 && titles.size() < 4; ++i) {
        pump(std::chrono::milliseconds(5));
        if (titles.back() != title())
            titles.push_back(title());
    }
    ASSERT_GE(titles.size(), 4u);
    EXPECT_EQ(titles[0], "Peltrano Demo");
    EXPECT_EQ(titles[1], "Peltrano Demo 108 Transition Effects (A.BMP)");
    EXPECT_EQ(titles[2], "Peltrano Demo 108 Transition Effects (B.BMP)");
    EXPECT_EQ(titles[3], "Peltrano Demo 108 Transition Effects (A.BMP)") << "wraps after the last slide";

    SendMessage(main, WM_INITMENU, WPARAM(GetMenu(main)), 0L);
    pump(std::chrono::milliseconds(50));
    const int paused = nCurSlide;
    pump(std::chrono::milliseconds(50));
    EXPECT_EQ(nCurSlide, paused) << "an opened menu pauses the show for good";

    SendMessage(main, WM_COMMAND, resources::IDM_RUNFROMTOP, 0L);
    pump(std::chrono::milliseconds(1));
    EXPECT_EQ(title(), "Peltrano Demo 108 Transition Effects (A.BMP)");
    SendMessage(main, WM_INITMENU, WPARAM(GetMenu(main)), 0L);
}

// Acts once, at the first frame step after it is given something to do.
struct AtNextFrame : engine::FrameObserver {
    std::function<void()> action;
    void onFrame(HDC, int) override
    {
        if (const std::function<void()> now = std::exchange(action, nullptr))
            now();
    }
};

// The menu as the user opens it while a slide comes in: the engine runs on under it (an
// open menu does not stop a transition), and the slide's end must not arm the slide timer
// that opening the menu killed. Neither the next slide nor one behind the About box comes.
TEST_F(SlideShowTest, AMenuOpenedWhileASlideComesInPausesTheShow)
{
    writePicture("A.BMP", 40, 30);
    writePicture("B.BMP", 20, 10);
    TearDown();
    dir.write("PELTRANO.INI", "[Last Information]\nNUMFILES=1\n[SLIDE0]\nNAME=A.BMP\nTIMEINTERVAL=20\n"
                              "[SLIDE1]\nNAME=B.BMP\nTIMEINTERVAL=20\n");
    open(800, 600);
    engine::SetPacingMode(engine::PACING_NONE, 0);
    SetActiveWindow(main);
    AtNextFrame frame;
    engine::SetFrameObserver(&frame);

    // Opened and closed again without a choice.
    frame.action = [this] { plt::user::nativeMenuOpening(main); };
    SendMessage(main, WM_COMMAND, resources::IDM_RUNFROMTOP, 0L);
    pump(std::chrono::milliseconds(150));
    EXPECT_EQ(title(), "Peltrano Demo 108 Transition Effects (A.BMP)");
    EXPECT_TRUE(frame.action == nullptr) << "the slide came in with the menu open";

    // Opened, and About chosen: the box opens once the slide is in, and stays a while.
    std::vector<std::string> titlesBehindTheBox;
    headless().setOnShow([&](HWND box) {
        SetTimer(box, 1, 150, [](HWND hwnd, UINT, UINT, DWORD) { EndDialog(hwnd, IDOK); });
        titlesBehindTheBox.push_back(title());
    });
    frame.action = [this] {
        plt::user::nativeMenuOpening(main);
        plt::user::nativeMenuCommand(main, resources::IDM_ABOUT);
    };
    SendMessage(main, WM_COMMAND, resources::IDM_RUNFROMPOSITION, 0L);
    pump(std::chrono::milliseconds(100));
    headless().setOnShow(nullptr);
    engine::SetFrameObserver(nullptr);
    ASSERT_EQ(titlesBehindTheBox.size(), 1u);
    EXPECT_EQ(title(), titlesBehindTheBox[0]) << "no slide was drawn behind the About box";
    EXPECT_EQ(title(), "Peltrano Demo 108 Transition Effects (A.BMP)");
    EXPECT_TRUE(messages().empty());
}

TEST_F(SlideShowTest, MetafileSlidesCoverTheClientAreaFromTheirPosition)
{
    plt::metafile::MetafileWriter w;
    w.selectObject(w.createBrushIndirect(LOGBRUSH{BS_SOLID, RGB(0, 0, 255), 0}));
    w.rectangle(0, 0, 20, 20); // the rest of the picture is left to the transparent colour
    const auto bytes = w.standard();
    std::ofstream(dir / "Logo.wmf", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    TearDown();
    dir.write("PELTRANO.INI", "[Last Information]\nNUMFILES=0\n[SLIDE0]\nNAME=Logo.wmf\nX=100\nDELAY=0\n"
                              "TRANSPARENT=1\nTCOLOR=65280\n");
    open(800, 600);
    engine::SetPacingMode(engine::PACING_NONE, 0);
    ASSERT_EQ(SlideList[0].nFileType, FILETYPE_METAFILE);
    HDC hdc = GetDC(main);
    PatBlt(hdc, 0, 0, 800, 600, BLACKNESS);
    ShowSlide(main, hdc, 0, 0);
    EXPECT_EQ(GetPixel(hdc, 99, 5), RGB(0, 0, 0)) << "left of the slide's position";
    EXPECT_EQ(GetPixel(hdc, 105, 5), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(hdc, 150, 50), RGB(0, 0, 0)) << "unpainted parts are see-through";
    ReleaseDC(main, hdc);
    EXPECT_EQ(SlideList[0].szName, dir / "Logo.wmf") << "the name keeps its case";
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::MetaFile), 0u);
}

TEST_F(SlideShowTest, PaletteOptionsOnThePaletteDisplay)
{
    openOnThePaletteDisplay();
    const std::string picture = writeEightBitPicture();

    HDC hdc = GetDC(main);
    PALETTEENTRY hardware[256];
    // Universal: the cube is what the hardware shows.
    ASSERT_EQ(ShowBitmapFile(picture.c_str(), hdc, 2, 1, 0, 0, 640, 480, 0, 0, 1, 50, 0, 0, 27, FALSE, 0, 0), 0);
    GetSystemPaletteEntries(hdc, 0, 256, hardware);
    EXPECT_EQ(std::tuple(hardware[10].peRed, hardware[10].peGreen, hardware[10].peBlue), std::tuple(0, 127, 0));
    EXPECT_EQ(std::tuple(hardware[245].peRed, hardware[245].peGreen, hardware[245].peBlue), std::tuple(168, 20, 104));
    // The file's palette: its colours are in the hardware and on the screen exactly.
    ASSERT_EQ(ShowBitmapFile(picture.c_str(), hdc, 1, 1, 0, 0, 640, 480, 0, 0, 1, 50, 0, 0, 27, FALSE, 0, 0), 0);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(GetPixel(hdc, x, 0), RGB(30 + x, 20 + x, 10 + x)) << x;
    ReleaseDC(main, hdc);
}

// The palette messages: when another window's foreground palette took the hardware entries,
// activating the main window brings the slide show's palette back and has the window
// redrawn; with no slides, or when nothing changed, the window does nothing.
TEST_F(SlideShowTest, ThePaletteMessagesBringTheSlidePaletteBack)
{
    writeEightBitPicture();
    openOnThePaletteDisplay("[Last Information]\nNUMFILES=0\n[SLIDE0]\nNAME=P8.BMP\nPALETTEOPTION=1\n");
    HDC hdc = GetDC(main);
    ASSERT_EQ(ShowBitmapFile((dir / "P8.BMP").c_str(), hdc, 1, 1, 0, 0, 640, 480, 0, 0, 1, 50, 0, 0, 27, FALSE, 0, 0), 0);
    ReleaseDC(main, hdc);
    ASSERT_NE(SlideShowPalette(), 0);
    EXPECT_EQ(SendMessage(main, WM_QUERYNEWPALETTE, 0, 0L), 0) << "the entries are in place already";

    // Another window realizes a palette of its own in the foreground: the main window hears
    // of it and realizes its palette in what is left.
    const HWND other = CreateWindow("Peltrano", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
    std::vector<BYTE> block(sizeof(LOGPALETTE) + 235 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 236;
    for (int i = 0; i < 236; ++i)
        lp->palPalEntry[i] = PALETTEENTRY{BYTE(100 + i / 2), BYTE(i), 7, 0};
    const HPALETTE theirs = CreatePalette(lp);
    HDC otherDc = GetDC(other);
    SelectPalette(otherDc, theirs, FALSE);
    RealizePalette(otherDc);
    PALETTEENTRY hardware[256];
    GetSystemPaletteEntries(otherDc, 0, 256, hardware);
    EXPECT_EQ(hardware[10].peGreen, 0) << "the other window has the hardware";

    // Back to the main window: its palette is realized in the foreground again.
    SetActiveWindow(main);
    GetSystemPaletteEntries(otherDc, 0, 256, hardware);
    bool ours = false;
    for (const PALETTEENTRY& e : hardware)
        ours = ours || (e.peRed == 30 && e.peGreen == 20 && e.peBlue == 10);
    EXPECT_TRUE(ours);
    EXPECT_TRUE(GetUpdateRect(main, nullptr, FALSE)) << "redrawn through the new entries";
    SelectPalette(otherDc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), TRUE);
    ReleaseDC(other, otherDc);
    DestroyWindow(other);
    DeleteObject(theirs);

    nLastSlide = -1;
    EXPECT_EQ(SendMessage(main, WM_QUERYNEWPALETTE, 0, 0L), 0) << "no slides: nothing to do";
    nLastSlide = 0;
}

} // namespace
