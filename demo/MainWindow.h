// The demo program's shell: start-up, the main window and its commands, the private
// messages that drive the intro and the slide show, and the program's way of telling the
// user about an error.
#pragma once

#include "platform/Win16Types.h"
#include "platform/user/User.h"

#include <string>

namespace demo {

// Private messages, posted with wParam 0 and lParam 0.
constexpr UINT WM_SHOWSLIDE = 3024;
constexpr UINT WM_OPTIONSLOOP = 3025;
constexpr UINT WM_LOGOSTEP = 3026;
constexpr UINT WM_STARTLOGO = 3027;
constexpr UINT SLIDE_TIMER = 5000;

// What the program is doing.
constexpr int RUN_SLIDESHOW = 2000;
constexpr int RUN_LOGO_FROM_MENU = 2002;
constexpr int RUN_LOGO_AT_START = 2003;
constexpr int RUN_TEST_SLIDE = 2004;
constexpr int RUN_PATH_EDITOR = 2005;

constexpr int INTRO_DONE = 5;

struct ProgramState {
    std::string programDirectory; // ends with '/'; the executable's directory unless set before start
    std::string szIniFile;
    std::string helpFile;        // the program's help
    std::string libraryHelpFile; // the effects library's help
    std::string thirdHelpFile;   // opened only by command 117
    HINSTANCE hInstance = 0;
    HWND hwndMain = 0;
    HMENU hMenu = 0;
    int runState = RUN_LOGO_AT_START;
    int introCounter = 1;
    unsigned menusOpened = 0; // WM_INITMENUs so far: a slide that saw one come arms no timer
    bool showPaused = false;  // P paused the show (ShowPause.h)
    int exitCode = 0;         // the program's, when its window is closed
};

ProgramState& program();

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The main window: a captioned, sizable window with a menu bar, 640 x 520 or the whole screen
// where the screen is smaller.
constexpr DWORD kMainWindowStyle = WS_OVERLAPPEDWINDOW;
SIZE MainWindowSize(int cxScreen, int cyScreen);
// Its client area when it opens on a screen of that size: where the slides are shown.
SIZE MainWindowClientSize(int cxScreen, int cyScreen);

// Registers the class and opens the main window (the first half of WinMain); 0 on failure.
HWND CreateMainWindow(HINSTANCE hInstance, int nCmdShow);

// Starts the slide timer with the current slide's TIMEINTERVAL: the show moves on after it.
void ArmSlideTimer(HWND hwnd);

int RunDialog(int templateId, HWND hwndOwner, DLGPROC dialogProc);
void StopShow();

BOOL CALLBACK AboutDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The box between two intro steps: IDOK from its button (the intro goes on), IDCANCEL from
// Escape or its close box (the intro ends as Escape during a step ends it).
BOOL CALLBACK ContinueDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace demo
