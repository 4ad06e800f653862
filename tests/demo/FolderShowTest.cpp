// Pictures named on the command line played as a show: the listing of files and folders, and
// the show itself driven headless (fitted pictures, effects in turn, the slide keys, the
// settings file left alone).
#include "DemoTestSupport.h"

#include "demo/FolderShow.h"
#include "demo/ShowKeys.h"
#include "demo/SlideList.h"
#include "engine/EffectCatalogue.h"
#include "engine/Pacing.h"
#include "engine/TransInfo.h"
#include "platform/gdi/Gdi.h"
#include "tests/support/PhotoEncoders.h"

#include <fstream>
#include <sstream>

namespace demotest {
namespace {

using testsupport::Rgba;

std::vector<std::uint8_t> solidPng(int width, int height, Rgba colour)
{
    return testsupport::EncodePng(width, height, [=](int, int) { return colour; });
}

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FolderShowListing, FoldersGiveTheirPicturesByNameFilesComeAsGiven)
{
    testsupport::TempDir dir;
    const std::string photos = dir / "photos";
    std::filesystem::create_directories(std::filesystem::path(photos) / "inner");
    for (const char* name : {"photos/b.png", "photos/A.JPG", "photos/notes.txt", "photos/c.webp", "photos/d.Bmp",
             "photos/inner/e.png", "loose.data"})
        dir.write(name, "x");
    std::filesystem::create_directories(dir / "empty");

    const std::vector<std::string> both = {photos, dir / "loose.data"};
    const demo::PictureListing listing = demo::ListPictures(both);
    EXPECT_EQ(listing.error, "");
    EXPECT_EQ(listing.files, (std::vector<std::string>{photos + "/A.JPG", photos + "/b.png", photos + "/c.webp",
                                 photos + "/d.Bmp", dir / "loose.data"}));

    struct Case {
        std::vector<std::string> paths;
        std::string error;
    };
    const std::string empty = dir / "empty", gone = dir / "gone";
    const Case failures[] = {
        {{empty}, "No pictures found in '" + empty + "'"},
        {{empty, empty}, "No pictures found in the folders given"},
        {{photos, gone}, "File Not Found! '" + gone + "'"},
    };
    for (const Case& c : failures) {
        const demo::PictureListing failed = demo::ListPictures(c.paths);
        EXPECT_EQ(failed.error, c.error);
        EXPECT_TRUE(failed.files.empty());
    }
}

class FolderShowTest : public MainWindowTest {
protected:
    void SetUp() override {}
    void TearDown() override
    {
        MainWindowTest::TearDown();
        demo::EndFolderShow();
        demo::nLastSlide = demo::nCurSlide = -1;
    }

    // Opens the program on a show of these files, transitions unpaced.
    void openShow(const std::vector<std::string>& files)
    {
        dir.write("PELTRANO.INI", kIni);
        demo::BeginFolderShow(files, demo::EffectOrder::InTurn);
        open(660, 540);
        engine::SetPacingMode(engine::PACING_NONE, main);
        SetActiveWindow(main);
    }
    // Runs the loop until the slide on the screen is the file `name`.
    bool showing(const std::string& name)
    {
        for (int i = 0; i < 200; ++i) {
            pump(std::chrono::milliseconds(5));
            char title[260] = {};
            GetWindowText(main, title, sizeof title);
            if (std::string(title).ends_with("(" + name + ")") && !engine::TransitionRunning())
                return true;
        }
        return false;
    }
    COLORREF pixel(int x, int y)
    {
        const HDC hdc = GetDC(main);
        const COLORREF c = GetPixel(hdc, x, y);
        ReleaseDC(main, hdc);
        return c;
    }

    static constexpr const char* kIni = "[Last Information]\nNUMFILES=0\n[SLIDE0]\nNAME=KEEP.BMP\n";
};

TEST_F(FolderShowTest, PicturesAreFittedAndTheKeysMoveThroughThem)
{
    const std::string red = dir.write("1-red.png", solidPng(400, 100, {255, 0, 0}));
    const std::string blue = dir.write("2-blue.png", solidPng(100, 400, {0, 0, 255}));
    const std::string green = dir.write("3-green.png", solidPng(50, 50, {0, 255, 0}));
    openShow({red, blue, green});
    RECT client{};
    GetClientRect(main, &client);
    const int cx = client.right, cy = client.bottom;
    const COLORREF background = GetSysColor(COLOR_WINDOW);

    ASSERT_TRUE(showing("1-red.png"));
    EXPECT_EQ(demo::SlideList[0].nEffect, engine::kCrossfade) << "the show starts with the crossfade";
    // A wide picture: the whole width, bands above and below.
    EXPECT_EQ(pixel(0, cy / 2), RGB(255, 0, 0));
    EXPECT_EQ(pixel(cx - 1, cy / 2), RGB(255, 0, 0));
    EXPECT_EQ(pixel(cx / 2, 2), background);

    SendMessage(main, WM_KEYDOWN, VK_RIGHT, 0);
    ASSERT_TRUE(showing("2-blue.png"));
    EXPECT_EQ(demo::SlideList[0].nEffect, 1) << "then the others in the order of their numbers";
    EXPECT_EQ(pixel(cx / 2, 0), RGB(0, 0, 255));
    EXPECT_EQ(pixel(2, cy / 2), background); // a tall one: bands left and right

    SendMessage(main, WM_KEYDOWN, VK_LEFT, 0);
    ASSERT_TRUE(showing("1-red.png"));
    SendMessage(main, WM_KEYDOWN, VK_LEFT, 0); // wraps to the last
    ASSERT_TRUE(showing("3-green.png"));
    EXPECT_EQ(pixel(cx / 2, cy / 2), RGB(0, 255, 0)); // a small picture enlarged
    SendMessage(main, WM_KEYDOWN, VK_SPACE, 0);
    ASSERT_TRUE(showing("1-red.png"));

    DestroyWindow(main);
    EXPECT_EQ(fileText(dir / "PELTRANO.INI"), kIni) << "a folder show does not touch the settings file";
    EXPECT_TRUE(headless().messageBoxes().empty());
}

TEST_F(FolderShowTest, FullScreenCoversTheScreenAndEscapeLeavesIt)
{
    const std::string red = dir.write("red.png", solidPng(64, 48, {255, 0, 0}));
    openShow({red});
    ASSERT_TRUE(showing("red.png"));
    RECT before{};
    GetWindowRect(main, &before);

    SendMessage(main, WM_KEYDOWN, VK_F11, 0);
    EXPECT_TRUE(IsWindowFullScreen(main));
    RECT client{};
    GetClientRect(main, &client);
    EXPECT_EQ(client.right, 660);
    EXPECT_EQ(client.bottom, 540);
    EXPECT_EQ(GetMenu(main), 0);
    ASSERT_TRUE(showing("red.png"));
    EXPECT_EQ(pixel(659, 270), RGB(255, 0, 0)) << "the picture is fitted again to the whole screen";

    SendMessage(main, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(IsWindowFullScreen(main));
    RECT after{};
    GetWindowRect(main, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_NE(GetMenu(main), 0);
    ASSERT_EQ(headless().messageBoxes().size(), 1u);
    EXPECT_EQ(headless().messageBoxes()[0].text, "Slide Show Stopped...");
}

// A slide key pressed during a transition is dropped; F11 waits for the transition's end.
TEST_F(FolderShowTest, KeysDuringATransitionDoNotMoveTheShowAndF11Waits)
{
    const std::string red = dir.write("red.png", solidPng(64, 48, {255, 0, 0}));
    const std::string blue = dir.write("blue.png", solidPng(64, 48, {0, 0, 255}));
    openShow({red, blue});
    // Queued behind the first showing, the keys reach the window while its transition runs
    // (the paced engine dispatches the window's messages between its steps).
    engine::SetPacingMode(engine::PACING_TIMER, main);
    PostMessage(main, WM_KEYDOWN, VK_RIGHT, 0);
    PostMessage(main, WM_KEYDOWN, VK_F11, 0);
    ASSERT_TRUE(showing("red.png"));
    EXPECT_EQ(demo::SlideList[0].szName, red);
    for (int i = 0; i < 100 && !IsWindowFullScreen(main); ++i)
        pump(std::chrono::milliseconds(10));
    EXPECT_TRUE(IsWindowFullScreen(main)) << "F11 took effect once the transition was over";
    ASSERT_TRUE(showing("red.png"));
    EXPECT_EQ(demo::SlideList[0].szName, red);
}

} // namespace
} // namespace demotest
