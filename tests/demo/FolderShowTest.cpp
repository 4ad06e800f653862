// Pictures named on the command line played as a show: the listing of files and folders in
// natural order, and the show itself driven headless (fitted pictures, effects in turn, the
// slide keys, the options of the show, the settings file left alone).
#include "DemoTestSupport.h"

#include "demo/FolderShow.h"
#include "demo/NaturalOrder.h"
#include "demo/ShowKeys.h"
#include "demo/ShowPause.h"
#include "demo/CommandLine.h"
#include "images/LoadError.h"
#include "demo/SlideList.h"
#include "engine/EffectCatalogue.h"
#include "engine/Pacing.h"
#include "engine/TransInfo.h"
#include "engine/TransStatus.h"
#include "platform/gdi/Gdi.h"
#include "tests/support/PhotoEncoders.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <tuple>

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

TEST(FolderShowListing, NamesComeInNaturalOrder)
{
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"IMG_2.jpg", "IMG_10.jpg"},       // numbers as numbers
        {"img_9.jpg", "IMG_10.jpg"},       // and letter case ignored
        {"a.png", "B.png"},
        {"IMG_2.jpg", "IMG_2a.jpg"},
        {"x1y2.png", "x1y10.png"},         // every run of digits
        {"9.png", "10.png"},
        {"photo.png", "photo1.png"},       // a shorter name first
        {"IMG_0002.jpg", "IMG_3.jpg"},     // leading zeros do not count
        {"IMG_02.jpg", "IMG_2.jpg"},       // but equal numbers are told apart, always the same way
        {"A.png", "a.png"},                // as do letters in another case
        {"99999999999999999999.png", "100000000000000000000.png"}, // beyond any integer type
        {"trip/z.png", "trip 2/a.png"},    // a folder's pictures stay together
        {"a/b.png", "a.png"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(demo::naturalLess(c.before, c.after)) << c.before << " < " << c.after;
        EXPECT_FALSE(demo::naturalLess(c.after, c.before)) << c.after << " !< " << c.before;
    }
    EXPECT_FALSE(demo::naturalLess("same.png", "same.png"));
}

TEST(FolderShowListing, AFolderInNaturalOrderItsSubFoldersWithRecursive)
{
    testsupport::TempDir dir;
    const std::string top = dir / "trip";
    std::filesystem::create_directories(dir / "trip/day 2/evening");
    for (const char* name : {"trip/IMG_10.jpg", "trip/img_9.png", "trip/IMG_2.jpg", "trip/day 2/b.png",
             "trip/day 2/evening/a.png", "trip/day 2/notes.txt"})
        dir.write(name, "x");
    EXPECT_EQ(demo::ListPictures(std::vector<std::string>{top}).files,
        (std::vector<std::string>{top + "/IMG_2.jpg", top + "/img_9.png", top + "/IMG_10.jpg"}));
    EXPECT_EQ(demo::ListPictures(std::vector<std::string>{top}, true).files,
        (std::vector<std::string>{top + "/day 2/b.png", top + "/day 2/evening/a.png", top + "/IMG_2.jpg",
            top + "/img_9.png", top + "/IMG_10.jpg"}));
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
    void openShow(const std::vector<std::string>& files, const demo::FolderShowOptions& options = {})
    {
        dir.write("PELTRANO.INI", kIni);
        demo::BeginFolderShow(files, options);
        open(660, 540);
        engine::SetPacingMode(engine::PACING_NONE, main);
        SetActiveWindow(main);
    }
    // Runs the loop until the slide on the screen is the file `name` (with the title's
    // `suffix` after it, such as the paused show's).
    bool showing(const std::string& name, const std::string& suffix = "")
    {
        for (int i = 0; i < 200; ++i) {
            pump(std::chrono::milliseconds(5));
            char title[260] = {};
            GetWindowText(main, title, sizeof title);
            if (std::string(title).ends_with("(" + name + ")" + suffix) && !engine::TransitionRunning())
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

// Paths that give no show are said in the message box and on standard error, and end the
// program; no paths leave it as it is.
TEST_F(FolderShowTest, PathsWithoutPicturesAreSaidInABoxAndOnStandardError)
{
    open(660, 540); // for the message box
    const std::string gone = dir / "gone.png", empty = dir / "empty";
    std::filesystem::create_directories(empty);
    struct Case {
        std::vector<std::string> paths;
        std::string message;
    };
    for (const Case& c : {Case{{gone}, "File Not Found! '" + gone + "'"},
             Case{{empty}, "No pictures found in '" + empty + "'"}}) {
        const std::size_t boxes = headless().messageBoxes().size();
        std::ostringstream err;
        EXPECT_FALSE(demo::BeginShowOfPaths(c.paths, {}, err));
        EXPECT_EQ(err.str(), "pltdemo: " + c.message + "\n");
        ASSERT_EQ(headless().messageBoxes().size(), boxes + 1);
        EXPECT_EQ(headless().messageBoxes().back().text, c.message);
        EXPECT_FALSE(demo::FolderShowActive());
    }
    std::ostringstream err;
    EXPECT_TRUE(demo::BeginShowOfPaths({}, {}, err));
    EXPECT_EQ(err.str(), "");
    EXPECT_FALSE(demo::FolderShowActive());
}

TEST_F(FolderShowTest, PicturesAreFittedAndTheKeysMoveThroughThem)
{
    const std::string red = dir.write("1-red.png", solidPng(400, 100, {255, 0, 0}));
    const std::string blue = dir.write("2-blue.png", solidPng(100, 400, {0, 0, 255}));
    const std::string green = dir.write("3-green.png", solidPng(50, 50, {0, 255, 0}));
    openShow({red, blue, green});
    RECT client{};
    GetClientRect(main, &client);
    const int cx = client.right, cy = client.bottom;
    const COLORREF background = RGB(0, 0, 0); // a folder show's default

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

// The options of a show: full screen from the start, one effect for every picture, photos and
// bitmaps alike fitted whole on the background colour, each held for its time; played once,
// the show closes the program after the last picture's hold.
TEST_F(FolderShowTest, OptionsChooseEffectFitAndBackgroundAndAShowPlayedOnceEnds)
{
    const COLORREF orange = RGB(255, 128, 0);
    const std::string red = dir.write("1-red.png", solidPng(400, 100, {255, 0, 0}));
    const std::string blue = writeTrueColorPicture(dir, "2-blue.bmp", 100, 400, [](int, int) { return RGB(0, 0, 255); });
    demo::FolderShowOptions options;
    options.effect = 3;
    options.background = orange;
    options.holdMs = 30;
    options.once = true;
    options.fullscreen = true;
    openShow({red, blue}, options);
    EXPECT_TRUE(IsWindowFullScreen(main)) << "the show starts full screen";
    RECT client{};
    GetClientRect(main, &client);
    const int cx = client.right, cy = client.bottom;

    ASSERT_TRUE(showing("1-red.png"));
    EXPECT_EQ(demo::SlideList[0].nEffect, 3);
    EXPECT_EQ(pixel(cx / 2, cy / 2), RGB(255, 0, 0));
    EXPECT_EQ(pixel(cx / 2, 2), orange);
    EXPECT_EQ(pixel(cx / 2, cy - 3), orange);
    ASSERT_TRUE(showing("2-blue.bmp"));
    EXPECT_EQ(demo::SlideList[0].nEffect, 3);
    EXPECT_EQ(pixel(cx / 2, cy / 2), RGB(0, 0, 255)) << "a bitmap is fitted whole too, not stretched";
    EXPECT_EQ(pixel(2, cy / 2), orange);
    EXPECT_EQ(pixel(cx - 3, cy / 2), orange);

    bool quit = false;
    for (int i = 0; i < 200 && !quit; ++i)
        quit = !pump(std::chrono::milliseconds(5));
    EXPECT_TRUE(quit) << "the program ends after the last picture";
    EXPECT_FALSE(IsWindow(main));
    EXPECT_TRUE(headless().messageBoxes().empty());
}

// Full screen and back, and a resized window: the picture on the screen is fitted again to
// the new client area at once, without a transition, and the show goes on.
TEST_F(FolderShowTest, FullScreenCoversTheScreenEscapeLeavesItAndEveryNewSizeRefitsThePicture)
{
    // Red with a green band on the right eighth: a refit moves the band's left edge, a
    // picture only cut or extended by the new size would not.
    const std::string picture = dir.write("banded.png", testsupport::EncodePng(64, 48, [](int x, int) {
        return x >= 56 ? Rgba{0, 255, 0, 255} : Rgba{255, 0, 0, 255};
    }));
    openShow({picture});
    ASSERT_TRUE(showing("banded.png"));
    RECT before{};
    GetWindowRect(main, &before);
    // The client area is cx x cy; the picture, fitted with its proportions, width x height.
    const auto refitted = [&](int cx, int cy, int width, int height) {
        pump(std::chrono::milliseconds(50));
        RECT client{};
        GetClientRect(main, &client);
        EXPECT_EQ(client.right, cx);
        EXPECT_EQ(client.bottom, cy);
        const int band = width * 7 / 8;
        EXPECT_EQ(pixel(band - 3, height / 2), RGB(255, 0, 0)) << width << "x" << height;
        EXPECT_EQ(pixel(band + 3, height / 2), RGB(0, 255, 0)) << width << "x" << height;
        EXPECT_EQ(pixel(width - 1, height * 3 / 4), RGB(0, 255, 0)) << width << "x" << height;
    };

    SendMessage(main, WM_KEYDOWN, VK_F11, 0);
    EXPECT_TRUE(IsWindowFullScreen(main));
    EXPECT_EQ(GetMenu(main), 0);
    refitted(660, 540, 660, 495);

    SendMessage(main, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(IsWindowFullScreen(main));
    RECT after{};
    GetWindowRect(main, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_NE(GetMenu(main), 0);
    refitted(632, 474, 632, 474);
    ASSERT_EQ(headless().messageBoxes().size(), 1u);
    EXPECT_EQ(headless().messageBoxes()[0].text, "Slide Show Stopped...");

    MoveWindow(main, after.left, after.top, 328, 300, TRUE);
    refitted(320, 254, 320, 240);
}

// The window's title at each transition: which pictures came in, in order.
// The window's title at each new transition, and whether the window was full screen at a
// step of the first one.
struct TitlesOfTransitions : engine::FrameObserver {
    explicit TitlesOfTransitions(HWND window) : hwnd(window) {}
    void onFrame(HDC, int) override
    {
        char title[260] = {};
        GetWindowText(hwnd, title, sizeof title);
        if (titles.empty() || titles.back() != title)
            titles.push_back(title);
        if (titles.size() == 1 && IsWindowFullScreen(hwnd))
            fullScreenInFirst = true;
    }
    HWND hwnd;
    std::vector<std::string> titles;
    bool fullScreenInFirst = false;
};

// The last slide key pressed while a picture comes in moves the show on once the picture is
// in (the transition is not cut short); F11 takes effect at once, between two steps. Escape
// pressed after a slide key stops the show, and the key goes with it.
TEST_F(FolderShowTest, SlideKeysDuringATransitionActWhenItEndsAndF11AtOnce)
{
    const std::string red = dir.write("1-red.png", solidPng(64, 48, {255, 0, 0}));
    const std::string blue = dir.write("2-blue.png", solidPng(64, 48, {0, 0, 255}));
    const std::string green = dir.write("3-green.png", solidPng(64, 48, {0, 255, 0}));
    openShow({red, blue, green});
    // Queued behind the first showing, the keys reach the window while its transition runs
    // (the paced engine dispatches the window's messages between its steps).
    engine::SetPacingMode(engine::PACING_TIMER, main);
    for (WPARAM key : {VK_RIGHT, VK_SPACE, VK_LEFT, VK_F11})
        PostMessage(main, WM_KEYDOWN, key, 0);
    TitlesOfTransitions seen(main);
    engine::SetFrameObserver(&seen);
    ASSERT_TRUE(showing("3-green.png"));
    engine::SetFrameObserver(nullptr);
    ASSERT_EQ(seen.titles.size(), 2u);
    EXPECT_TRUE(seen.titles[0].ends_with("(1-red.png)"));
    EXPECT_TRUE(seen.titles[1].ends_with("(3-green.png)")) << "Left, the last key, from the first picture";
    EXPECT_EQ(engine::GetTransStatus(), engine::TS_RUNNING);
    EXPECT_TRUE(seen.fullScreenInFirst) << "F11 took effect while the first picture came in";
    EXPECT_TRUE(IsWindowFullScreen(main));
    ASSERT_TRUE(showing("3-green.png"));

    SendMessage(main, WM_KEYDOWN, VK_RIGHT, 0); // to the first picture again, now
    PostMessage(main, WM_KEYDOWN, VK_RIGHT, 0);
    PostMessage(main, WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(showing("1-red.png"));
    pump(std::chrono::milliseconds(100));
    ASSERT_TRUE(showing("1-red.png"));
    ASSERT_EQ(headless().messageBoxes().size(), 1u);
    EXPECT_EQ(headless().messageBoxes()[0].text, "Slide Show Stopped...");
    // Escape, after stopping the show, left full screen, and the picture was fitted again
    // to the window with a plain copy: a transition of its own, which ended normally.
    EXPECT_FALSE(IsWindowFullScreen(main));
}

// PageDown, a click (the second of two quick ones too) and the wheel turned towards the user go
// forward; PageUp and the wheel turned away go back; the wheel counts whole notches, a fast
// turn of two is two slides. P pauses: the slide stays, no slide timer runs, the title says so,
// and the keys still move; P again resumes, its auto-repeat toggles nothing, and Escape ends a
// pause with the show.
TEST_F(FolderShowTest, PageKeysClicksAndTheWheelMoveThroughThePicturesAndPPausesTheShow)
{
    const std::string names[] = {"1-red.png", "2-blue.png", "3-green.png"};
    std::vector<std::string> files;
    for (const std::string& name : names)
        files.push_back(dir.write(name, solidPng(64, 48, {200, 100, 50})));
    openShow(files);
    ASSERT_TRUE(showing(names[0]));

    struct Move {
        UINT message;
        WPARAM wParam;
        int shown; // the picture then on the screen
    };
    const Move moves[] = {
        {WM_KEYDOWN, VK_NEXT, 1},
        {WM_KEYDOWN, VK_PRIOR, 0},
        {WM_LBUTTONDOWN, MK_LBUTTON, 1},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, 2},
        {WM_MOUSEWHEEL, WPARAM(-WHEEL_DELTA), 0}, // wraps to the first
        {WM_MOUSEWHEEL, WPARAM(WHEEL_DELTA), 2},
        {WM_MOUSEWHEEL, WPARAM(-2 * WHEEL_DELTA), 1},
    };
    for (const Move& m : moves) {
        SendMessage(main, m.message, m.wParam, 0);
        EXPECT_TRUE(showing(names[m.shown])) << m.message << " " << m.wParam;
    }
    // Half a notch at a time: the second half makes the step; half back and half on make none.
    SendMessage(main, WM_MOUSEWHEEL, WPARAM(-WHEEL_DELTA / 2), 0);
    pump(std::chrono::milliseconds(20));
    EXPECT_TRUE(showing(names[1]));
    SendMessage(main, WM_MOUSEWHEEL, WPARAM(-WHEEL_DELTA / 2), 0);
    EXPECT_TRUE(showing(names[2]));
    SendMessage(main, WM_MOUSEWHEEL, WPARAM(WHEEL_DELTA / 2), 0);
    SendMessage(main, WM_MOUSEWHEEL, WPARAM(-WHEEL_DELTA / 2), 0);
    pump(std::chrono::milliseconds(20));
    EXPECT_TRUE(showing(names[2]));

    SendMessage(main, WM_KEYDOWN, demo::VK_PAUSE_SHOW, 0);
    EXPECT_TRUE(showing(names[2], " (paused)"));
    EXPECT_FALSE(KillTimer(main, demo::SLIDE_TIMER)) << "no slide timer while paused";
    SendMessage(main, WM_KEYDOWN, demo::VK_PAUSE_SHOW, KF_REPEAT_BIT);
    SendMessage(main, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_TRUE(showing(names[0], " (paused)")) << "moved, and still paused";
    EXPECT_FALSE(KillTimer(main, demo::SLIDE_TIMER));
    SendMessage(main, WM_KEYDOWN, VK_PAUSE, 0);
    EXPECT_TRUE(showing(names[0]));
    EXPECT_TRUE(KillTimer(main, demo::SLIDE_TIMER)) << "resumed: the slide timer runs again";

    SendMessage(main, WM_KEYDOWN, demo::VK_PAUSE_SHOW, 0);
    EXPECT_TRUE(showing(names[0], " (paused)"));
    SendMessage(main, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(showing(names[0]));
    EXPECT_FALSE(demo::ShowPaused());
    ASSERT_EQ(headless().messageBoxes().size(), 1u);
    EXPECT_EQ(headless().messageBoxes()[0].text, "Slide Show Stopped...");
}

// A click, the wheel or PageDown while a picture comes in end nothing (the show's transitions
// stop on Escape only): the step is kept and made once the picture is in. P meanwhile lets the
// picture come in whole and then keeps it on the screen.
TEST_F(FolderShowTest, ClicksTheWheelAndPDuringATransitionActWhenItEnds)
{
    const std::string names[] = {"1-red.png", "2-blue.png", "3-green.png"};
    std::vector<std::string> files;
    for (const std::string& name : names)
        files.push_back(dir.write(name, solidPng(64, 48, {0, 0, 255})));
    openShow(files);
    ASSERT_TRUE(showing(names[0]));
    engine::SetPacingMode(engine::PACING_TIMER, main);

    // Each starts from a Right pressed on the picture before (its transition begins at once,
    // and the event queued behind it reaches the window between two of its steps); the event
    // then moves `step` from the picture that came in.
    int current = 0;
    for (const auto& [message, wParam, step] :
        {std::tuple{UINT(WM_LBUTTONDOWN), WPARAM(MK_LBUTTON), 1}, std::tuple{UINT(WM_MOUSEWHEEL), WPARAM(WHEEL_DELTA), -1},
            std::tuple{UINT(WM_KEYDOWN), WPARAM(VK_NEXT), 1}, std::tuple{UINT(WM_KEYDOWN), WPARAM(VK_PRIOR), -1}}) {
        const int comingIn = (current + 1) % 3;
        const int after = (comingIn + step + 3) % 3;
        TitlesOfTransitions seen(main);
        engine::SetFrameObserver(&seen);
        SendMessage(main, WM_KEYDOWN, VK_RIGHT, 0);
        PostMessage(main, message, wParam, 0);
        EXPECT_TRUE(showing(names[after])) << message << " " << wParam;
        engine::SetFrameObserver(nullptr);
        ASSERT_EQ(seen.titles.size(), 2u) << message << " " << wParam;
        EXPECT_TRUE(seen.titles[0].ends_with("(" + names[comingIn] + ")"));
        EXPECT_EQ(engine::GetTransStatus(), engine::TS_RUNNING) << "the transition was not cut short";
        current = after;
    }

    SendMessage(main, WM_KEYDOWN, VK_RIGHT, 0);
    PostMessage(main, WM_KEYDOWN, demo::VK_PAUSE_SHOW, 0);
    const std::string comingIn = names[(current + 1) % 3];
    EXPECT_TRUE(showing(comingIn, " (paused)"));
    EXPECT_EQ(engine::GetTransStatus(), engine::TS_RUNNING);
    pump(std::chrono::milliseconds(20));
    EXPECT_FALSE(KillTimer(main, demo::SLIDE_TIMER)) << "paused once the picture was in";
    EXPECT_TRUE(headless().messageBoxes().empty());
}

// What the program writes on standard error while it lives.
class CapturedStandardError {
public:
    CapturedStandardError() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~CapturedStandardError() { std::cerr.rdbuf(old_); }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        std::istringstream in(text_.str());
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

private:
    std::ostringstream text_;
    std::streambuf* old_;
};

// A picture that cannot be read is passed over at once, in the direction the show moves, and
// said once on standard error with the message its box would show; no box stops the show.
TEST_F(FolderShowTest, AnUnreadablePictureIsSkippedAtOnceAndSaidOnceOnStandardError)
{
    const std::string first = dir.write("1-first.png", solidPng(64, 48, {255, 0, 0}));
    const std::string broken = dir.write("2-broken.png", "not a picture");
    const std::string gone = dir.write("3-gone.bmp", "x");
    const std::string last = dir.write("4-last.png", solidPng(64, 48, {0, 0, 255}));
    std::filesystem::remove(gone); // listed, then removed before it came
    CapturedStandardError err;
    openShow({first, broken, gone, last});
    ASSERT_TRUE(showing("1-first.png"));

    SendMessage(main, WM_KEYDOWN, VK_RIGHT, 0);
    ASSERT_TRUE(showing("4-last.png")) << "both passed over without their hold time";
    const std::vector<std::string> said = err.lines();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], "pltdemo: skipped '" + broken + "': " + images::LoadErrorMessage(images::IMGERR_BADBITMAP, broken.c_str()));
    EXPECT_EQ(said[1], "pltdemo: skipped '" + gone + "': " + images::LoadErrorMessage(images::IMGERR_NOTFOUND, gone.c_str()));

    SendMessage(main, WM_KEYDOWN, VK_LEFT, 0);
    ASSERT_TRUE(showing("1-first.png")) << "moving back, passed over backwards";
    SendMessage(main, WM_KEYDOWN, VK_RIGHT, 0);
    ASSERT_TRUE(showing("4-last.png"));
    EXPECT_EQ(err.lines().size(), 2u) << "each said once, however often the show comes by";
    EXPECT_TRUE(headless().messageBoxes().empty());
    EXPECT_TRUE(IsWindow(main));
}

// When no picture of the show can be read, that is said once and the program ends as for
// paths without pictures.
TEST_F(FolderShowTest, AShowOfNothingReadableSaysSoOnceAndEnds)
{
    const std::string a = dir.write("a.png", "not a picture");
    const std::string b = dir.write("b.jpg", "nor this");
    CapturedStandardError err;
    openShow({a, b});
    for (int i = 0; i < 100 && IsWindow(main); ++i)
        pump(std::chrono::milliseconds(5));
    EXPECT_FALSE(IsWindow(main));
    const std::vector<std::string> said = err.lines();
    ASSERT_EQ(said.size(), 3u);
    EXPECT_TRUE(said[0].starts_with("pltdemo: skipped '" + a + "': "));
    EXPECT_TRUE(said[1].starts_with("pltdemo: skipped '" + b + "': "));
    EXPECT_EQ(said[2], "pltdemo: None of the pictures could be read");
    ASSERT_EQ(headless().messageBoxes().size(), 1u);
    EXPECT_EQ(headless().messageBoxes()[0].text, "None of the pictures could be read");
    EXPECT_EQ(demo::program().exitCode, demo::kExitNoPictures);
}

} // namespace
} // namespace demotest
