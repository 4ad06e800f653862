// The demo's main window driven through its messages on the headless backend.
#include "DemoTestSupport.h"

#include "path/PathEditor.h"
#include "platform/user/NativeEvents.h"

#include <string>

using namespace demotest;
using namespace demo;
using namespace resources;

namespace {

// Each test opens the main window on a headless screen, sends it Windows messages directly, and
// checks the shared program state, the recorded message boxes or the window's geometry. Sent
// messages take effect before the next line, while timers and posted messages need a pump, whose
// false result means the quit message came. Modal dialogs block their caller, so a show hook has
// to be installed beforehand to look at them and close them from inside.
TEST_F(MainWindowTest, WindowSizeFollowsTheScreenUpToSixFortyByFiveTwenty)
{
    struct Case {
        int screenW, screenH, w, h, clientW, clientH;
    };
    // The client area is what the frame metrics leave: a 4-pixel sizing frame all round, a
    // 20-pixel caption and an 18-pixel menu bar.
    for (Case c : {Case{800, 600, 640, 520, 632, 474}, Case{640, 480, 640, 480, 632, 434},
             Case{1920, 1080, 640, 520, 632, 474}}) {
        // A window takes its size from the screen when it is created, so each case needs a new
        // one. The framework's own TearDown then deals with the last.
        TearDown();
        open(c.screenW, c.screenH);
        RECT r{};
        GetWindowRect(main, &r);
        EXPECT_EQ(r.right - r.left, c.w) << c.screenW << "x" << c.screenH;
        EXPECT_EQ(r.bottom - r.top, c.h);
        GetClientRect(main, &r);
        EXPECT_EQ(r.right, c.clientW);
        EXPECT_EQ(r.bottom, c.clientH);
        // Ties the literal heights to the metrics: 520 - 20 - 18 - 2 * 4 = 474, and 434 for the
        // 480-pixel window.
        EXPECT_EQ(c.clientH, c.h - GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYMENU)
                - 2 * GetSystemMetrics(SM_CYFRAME));
        // Takes the screen's size, not the window's, and must agree with the client area measured
        // above.
        const SIZE client = demo::MainWindowClientSize(c.screenW, c.screenH);
        EXPECT_EQ(client.cx, c.clientW);
        EXPECT_EQ(client.cy, c.clientH);
        char title[64] = {};
        GetWindowText(main, title, sizeof title);
        EXPECT_STREQ(title, "Peltrano Demo");
    }
}

TEST_F(MainWindowTest, MenuAndEffectNamesComeFromTheProgramsResources)
{
    HMENU menu = GetMenu(main);
    ASSERT_NE(menu, 0);
    const char* top[] = {"&Setup", "&Run", "&Stop", "&Help"};
    ASSERT_EQ(GetMenuItemCount(menu), 4);
    for (int i = 0; i < 4; ++i) {
        char text[64] = {};
        GetMenuString(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, top[i]);
    }
    HMENU help = GetSubMenu(menu, 3);
    char text[64] = {};
    GetMenuString(help, IDM_ABOUT, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&About Peltrano...");
    EXPECT_EQ(GetMenuItemID(help, 2), UINT(0)) << "a separator between DLLs and About";

    struct Name {
        UINT id;
        const char* text;
    };
    // Spelling, double blanks and trailing blanks are part of the expected text.
    for (Name n : {Name{0, "Normal Display"}, Name{25, "Stack  from Bottom to Top"}, Name{30, "Small Trangles"},
             Name{67, "Palette Fade into image "}, Name{70, "Palette Fade out/in - All but \"Static\" - Fg"},
             Name{85, "Star drops "}, Name{107, "Stretch from Lower Left Corner"}}) {
        char name[80] = {};
        // LoadString returns the length without the terminator, so "Star drops " must give 11; a
        // trimmed blank would fail here as well as in the text.
        EXPECT_EQ(LoadString(0, n.id, name, sizeof name), int(std::string(n.text).size()));
        EXPECT_STREQ(name, n.text);
    }
}

TEST_F(MainWindowTest, EscapeDuringTheStartUpIntroStartsTheShowATenthOfASecondLater)
{
    EXPECT_EQ(program().runState, RUN_LOGO_AT_START);
    SendMessage(main, WM_KEYDOWN, VK_ESCAPE, 0L);
    EXPECT_EQ(program().introCounter, INTRO_DONE);
    EXPECT_TRUE(headless().messageBoxes().empty()) << "no message for the intro at start-up";
    EXPECT_EQ(program().runState, RUN_LOGO_AT_START);
    // Escape only marks the intro as done; the state changes later, from the message loop. 300 ms
    // leaves ample room for the tenth of a second.
    pump(std::chrono::milliseconds(300));
    EXPECT_EQ(program().runState, RUN_SLIDESHOW);
}

TEST_F(MainWindowTest, StopAndEscapeDuringTheShowSaySoAndAMenuPausesIt)
{
    pump(std::chrono::milliseconds(0)); // the start-up messages: an empty list shows nothing
    SendMessage(main, WM_COMMAND, IDM_RUNFROMTOP, 0L);
    EXPECT_EQ(program().runState, RUN_SLIDESHOW);
    EXPECT_EQ(program().introCounter, INTRO_DONE);
    SendMessage(main, WM_KEYDOWN, VK_ESCAPE, 0L);
    ASSERT_EQ(headless().messageBoxes().size(), 1u);
    EXPECT_EQ(headless().messageBoxes()[0].text, "Slide Show Stopped...");
    EXPECT_EQ(headless().messageBoxes()[0].caption, " ");

    SendMessage(main, WM_COMMAND, IDM_RUNLOGO, 0L);
    EXPECT_EQ(program().runState, RUN_LOGO_FROM_MENU);
    EXPECT_EQ(program().introCounter, 1);
    SendMessage(main, WM_COMMAND, IDM_STOP, 0L);
    // The box from the stopped show is still first in the list, so the newest one is read from the
    // end.
    EXPECT_EQ(headless().messageBoxes().back().text, "Logo Stopped...");
    EXPECT_EQ(program().introCounter, INTRO_DONE);

    SetTimer(main, SLIDE_TIMER, 50, nullptr);
    SendMessage(main, WM_INITMENU, WPARAM(GetMenu(main)), 0L);
    // Set after the menu message, so that only a later slide tick could change it. The 200 ms pump
    // has room for several 50 ms ticks.
    program().runState = RUN_TEST_SLIDE;
    pump(std::chrono::milliseconds(200));
    EXPECT_EQ(program().runState, RUN_TEST_SLIDE) << "an open menu killed the slide timer";
}

TEST_F(MainWindowTest, AboutBoxOpensAndClosesAndClosingTheWindowEndsTheLoop)
{
    bool shown = false;
    headless().setOnShow([&](HWND dialog) {
        char caption[32] = {};
        GetWindowText(dialog, caption, sizeof caption);
        shown = std::string(caption) == "Peltrano";
        // Posted, not sent, so the dialog's own loop handles it once the hook has returned.
        PostMessage(dialog, WM_COMMAND, IDOK, 0L);
    });
    SendMessage(main, WM_COMMAND, IDM_ABOUT, 0L);
    // The hook refers to a local variable and must not outlive it.
    headless().setOnShow(nullptr);
    EXPECT_TRUE(shown);
    DestroyWindow(main);
    EXPECT_FALSE(pump(std::chrono::milliseconds(50))) << "WM_DESTROY posts the quit message";
}

TEST_F(MainWindowTest, TheContinueBoxSitsCentredNearTheBottomOfTheMainWindow)
{
    RECT box{};
    headless().setOnShow([&](HWND dialog) {
        // Measured here because the dialog is gone when RunDialog returns.
        GetWindowRect(dialog, &box);
        PostMessage(dialog, WM_COMMAND, IDOK, 0L);
    });
    EXPECT_EQ(RunDialog(IDD_CONTINUE, main, ContinueDlgProc), TRUE);
    headless().setOnShow(nullptr);
    RECT frame{};
    GetWindowRect(main, &frame);
    // Halving odd sums drops a half, hence the tolerance of one pixel.
    EXPECT_NEAR((box.left + box.right) / 2, (frame.left + frame.right) / 2, 1);
    EXPECT_EQ(box.bottom, frame.bottom - 20);
    EXPECT_GT(box.right - box.left, 0);
}

// The user closes the main window from its frame while the path editor is open: the editor
// ends first, discarding its edits, and the close then ends the program through its own loop
// (the editor's loop does not take the program's quit), the slide list saved.
TEST_F(MainWindowTest, ClosingTheMainWindowUnderThePathEditorEndsTheEditorThenTheProgram)
{
    // Static, so the hook can use it without a capture.
    static HWND closed;
    closed = main;
    headless().setOnShow([](HWND hwnd) {
        char name[32] = {};
        GetClassName(hwnd, name, sizeof name);
        if (std::string(name) == "PLTMOVEMENT")
            plt::user::nativeClose(closed);
    });
    // With no old file left, finding one at the end proves that this close wrote it.
    std::filesystem::remove(dir / "PELTRANO.INI");
    path::PATHINFO edited{};
    // A recognisable value that must come back unchanged when the edits are discarded.
    edited.xEnd = 150;
    EXPECT_EQ(path::EditPath(main, &edited, 0), 0) << "discarded";
    EXPECT_EQ(edited.xEnd, 150);
    EXPECT_TRUE(IsWindow(main)) << "not closed inside the editor's loop";
    EXPECT_FALSE(pump(std::chrono::milliseconds(100))) << "the program's loop gets the quit";
    EXPECT_FALSE(IsWindow(main));
    EXPECT_TRUE(std::filesystem::exists(dir / "PELTRANO.INI")) << "the list was saved";
}

} // namespace
