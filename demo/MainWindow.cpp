#include "demo/MainWindow.h"

#include "demo/FolderShow.h"
#include "demo/Intro.h"
#include "demo/OptionsLoop.h"
#include "demo/SettingsLocation.h"
#include "demo/SlideList.h"
#include "demo/ShowKeys.h"
#include "demo/ShowPause.h"
#include "demo/UnreadablePictures.h"
#include "demo/SlideRefit.h"
#include "demo/SlideShow.h"
#include "engine/Pacing.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Module.h"
#include "resources/pltdemo/PltdemoResources.h"

#include <algorithm>

namespace demo {

using namespace resources;

namespace {

constexpr UINT kSlideTimerAfterIntroMs = 100;

// Realizes the slide show's palette in the window DC (in the background when another window
// has the foreground), puts the DC's palette back, and invalidates the window (erasing it)
// when the realization changed entries. True when it changed entries.
bool RealizeSlidePalette(HWND hwnd, bool background)
{
    const HPALETTE palette = SlideShowPalette();
    if (!palette)
        return false;
    const HDC hdc = GetDC(hwnd);
    if (!hdc)
        return false;
    const HPALETTE old = SelectPalette(hdc, palette, background ? TRUE : FALSE);
    const UINT changed = RealizePalette(hdc);
    // The window class has CS_OWNDC, so its DC keeps its settings after ReleaseDC; without this
    // the slide palette would stay selected in it.
    if (old) {
        SelectPalette(hdc, old, TRUE);
        RealizePalette(hdc);
    }
    ReleaseDC(hwnd, hdc);
    if (changed)
        InvalidateRect(hwnd, nullptr, TRUE);
    return changed != 0;
}

} // namespace

// Each side is limited on its own: an 800 x 600 screen gives 640 x 520, a 640 x 480 one gives 640
// x 480.
SIZE MainWindowSize(int cxScreen, int cyScreen)
{
    return SIZE{std::min(cxScreen, 640), std::min(cyScreen, 520)};
}

SIZE MainWindowClientSize(int cxScreen, int cyScreen)
{
    const SIZE window = MainWindowSize(cxScreen, cyScreen);
    RECT frame{0, 0, 0, 0};
    // Growing an empty rectangle yields the frame alone: left and top turn negative, so right -
    // left and bottom - top are the total border, caption and menu thickness. TRUE counts a menu
    // bar of one line. The result is held at 0 for screens smaller than the frame.
    AdjustWindowRect(&frame, kMainWindowStyle, TRUE);
    return SIZE{std::max(0, window.cx - (frame.right - frame.left)), std::max(0, window.cy - (frame.bottom - frame.top))};
}

ProgramState& program()
{
    static ProgramState state;
    return state;
}

// Modal: returns only once the dialog procedure calls EndDialog, with the value given there. It
// takes the instance from program(), so CreateMainWindow must have set it.
int RunDialog(int templateId, HWND hwndOwner, DLGPROC dialogProc)
{
    return DialogBox(program().hInstance, MAKEINTRESOURCE(templateId), hwndOwner, dialogProc);
}

namespace {

// The button of a box that only informs: it (or Escape) closes the box.
BOOL closeOnButton(HWND hwnd, WPARAM wParam)
{
    if (wParam != IDOK && wParam != IDCANCEL)
        return FALSE;
    EndDialog(hwnd, TRUE);
    return TRUE;
}

} // namespace

BOOL CALLBACK AboutDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    return message == WM_COMMAND ? closeOnButton(hwnd, wParam) : FALSE;
}

BOOL CALLBACK ContinueDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        // Centred on the main window, its bottom edge 20 pixels above the main window's.
        RECT main{}, self{};
        GetWindowRect(program().hwndMain, &main);
        GetWindowRect(hwnd, &self);
        const int width = self.right - self.left;
        const int height = self.bottom - self.top;
        const int x = main.left + ((main.right - main.left) - width) / 2;
        const int y = main.bottom - 20 - height;
        MoveWindow(hwnd, x, y, width, height, FALSE);
        return TRUE;
    }
    if (message != WM_COMMAND || (wParam != IDOK && wParam != IDCANCEL))
        return FALSE;
    EndDialog(hwnd, int(wParam));
    return TRUE;
}

void ArmSlideTimer(HWND hwnd)
{
    if (nCurSlide < 0 || nCurSlide > nLastSlide)
        return;
    SetTimer(hwnd, SLIDE_TIMER, SlideStandMs(), nullptr);
}

void StopShow()
{
    ProgramState& p = program();
    engine::StopTransition();
    KillTimer(p.hwndMain, SLIDE_TIMER);
    EndShowPause(p.hwndMain);
    switch (p.runState) {
    case RUN_TEST_SLIDE:
        break;
    case RUN_LOGO_AT_START:
        // The rest of the intro is skipped: the window is painted white and the slide show
        // starts a tenth of a second later.
        p.introCounter = INTRO_DONE;
        if (const HDC hdc = GetDC(p.hwndMain)) {
            DrawIntroStep(p.hwndMain, hdc, 0, 0, INTRO_CLOSING_FRAME);
            ReleaseDC(p.hwndMain, hdc);
        }
        SetTimer(p.hwndMain, SLIDE_TIMER, kSlideTimerAfterIntroMs, nullptr);
        break;
    case RUN_LOGO_FROM_MENU:
        MessageBox(p.hwndMain, "Logo Stopped...", " ", MB_OK);
        p.introCounter = INTRO_DONE;
        break;
    default:
        MessageBox(p.hwndMain, "Slide Show Stopped...", " ", MB_OK);
        break;
    }
}

namespace {

void onCommand(HWND hwnd, UINT id)
{
    ProgramState& p = program();
    engine::StopTransition();
    if (id != IDM_STOP)
        p.introCounter = INTRO_DONE;
    switch (id) {
    case IDM_SETUP:
        PostMessage(hwnd, WM_OPTIONSLOOP, 0, 0L);
        break;
    case IDM_RUNFROMTOP:
        EndShowPause(hwnd);
        nCurSlide = nLastSlide >= 0 ? 0 : -1;
        p.runState = RUN_SLIDESHOW;
        PostMessage(hwnd, WM_SHOWSLIDE, 0, 0L);
        break;
    case IDM_RUNFROMPOSITION:
        EndShowPause(hwnd);
        p.runState = RUN_SLIDESHOW;
        PostMessage(hwnd, WM_SHOWSLIDE, 0, 0L);
        break;
    case IDM_STOP:
        StopShow();
        break;
    case IDM_HELPSAMPLE:
        WinHelp(hwnd, p.helpFile.c_str(), HELP_INDEX, 0);
        break;
    case IDM_HELPDLLS:
        WinHelp(hwnd, p.libraryHelpFile.c_str(), HELP_INDEX, 0);
        break;
    case IDM_HELPZUZODA:
        WinHelp(hwnd, p.thirdHelpFile.c_str(), HELP_INDEX, 0);
        break;
    case IDM_ABOUT:
        RunDialog(IDD_ABOUT, hwnd, AboutDlgProc);
        break;
    case IDM_RUNLOGO:
        p.introCounter = 1;
        p.runState = RUN_LOGO_FROM_MENU;
        PostMessage(hwnd, WM_LOGOSTEP, 0, 0L);
        break;
    default:
        break;
    }
}

} // namespace

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ProgramState& p = program();
    switch (message) {
    case WM_CREATE:
        p.hMenu = GetMenu(hwnd);
        if (!FolderShowActive()) // a folder show's slides are its pictures
            LoadSlideList(hwnd);
        return 0;
    case WM_DESTROY:
        KillTimer(hwnd, SLIDE_TIMER);
        engine::StopTransition();
        if (!FolderShowActive())
            SaveSlideList();
        FreeSlidePictures();
        WinHelp(hwnd, p.helpFile.c_str(), HELP_QUIT, 0);
        PostQuitMessage(p.exitCode);
        return 0;
    case WM_KEYDOWN:
        // One press of Escape stops once: its auto-repeats (the key held down after it closed
        // a Continue box, say) stop nothing more.
        if (wParam == VK_ESCAPE && !(lParam & KF_REPEAT_BIT)) {
            StopShow();
            LeaveFullScreen(hwnd);
        } else if (wParam != VK_ESCAPE) {
            HandleShowKey(hwnd, wParam, (lParam & KF_REPEAT_BIT) != 0);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
        HandleShowMouse(hwnd, message, wParam);
        return 0;
    case WM_COMMAND:
        onCommand(hwnd, wParam);
        return 1;
    case WM_SYSCOMMAND:
        engine::StopTransition();
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_INITMENU:
        // The show pauses for good once a menu is open, also when a slide is coming in now.
        ++p.menusOpened;
        KillTimer(hwnd, SLIDE_TIMER);
        return 0;
    case WM_TIMER:
        if (wParam == SLIDE_TIMER) {
            KillTimer(hwnd, SLIDE_TIMER);
            if (FolderShowPlayedThrough()) { // a show played once ends with its last picture's hold
                DestroyWindow(hwnd);
                return 0;
            }
            if (p.runState != RUN_LOGO_AT_START && nLastSlide >= 0)
                StepSlide(1);
            p.runState = RUN_SLIDESHOW;
            PostMessage(hwnd, WM_SHOWSLIDE, 0, 0L);
        } else {
            HandleRefitTimer(hwnd, wParam);
        }
        return 0;
    case WM_SIZE:
        RefitSlideSoon(hwnd);
        return 0;
    case WM_SHOWSLIDE: {
        // The menus and keys are handled while the slide's transition runs: a menu opened
        // meanwhile pauses the show for good, a slide key pressed meanwhile moves it on at once,
        // P pressed meanwhile leaves this slide on the screen until P again.
        const unsigned menusBefore = p.menusOpened;
        const bool goesOn = ShowCurrentSlide() && p.menusOpened == menusBefore && nCurSlide >= 0;
        if (PassOverUnreadablePicture(hwnd, goesOn))
            return 0;
        if (!ActOnSlideKeyPressedMeanwhile(hwnd, goesOn) && goesOn && !ShowPaused())
            ArmSlideTimer(hwnd);
        return 0;
    }
    case WM_OPTIONSLOOP:
        RunOptionsLoop(hwnd);
        return 0;
    case WM_LOGOSTEP:
        if (RunIntroStep() && p.introCounter < INTRO_DONE) {
            if (RunDialog(IDD_CONTINUE, hwnd, ContinueDlgProc) == IDCANCEL)
                StopShow(); // "Logo Stopped..."
            else
                PostMessage(hwnd, WM_LOGOSTEP, 0, 0L);
        }
        return 0;
    case WM_STARTLOGO:
        // An intro that was stopped, ran short of memory or lost the activation ends here
        // without a slide show; Escape arms the slide timer itself.
        if (!RunIntroStep())
            return 0;
        if (p.introCounter < INTRO_DONE) {
            if (RunDialog(IDD_CONTINUE, hwnd, ContinueDlgProc) == IDCANCEL)
                StopShow(); // the closing frame, then the show
            else
                PostMessage(hwnd, WM_STARTLOGO, 0, 0L);
        } else {
            p.runState = RUN_SLIDESHOW;
            PostMessage(hwnd, WM_SHOWSLIDE, 0, 0L);
        }
        return 0;
    case WM_QUERYNEWPALETTE:
        return nLastSlide >= 0 && RealizeSlidePalette(hwnd, false) ? 1 : 0;
    case WM_PALETTECHANGED:
        if (HWND(wParam) != hwnd && nLastSlide >= 0)
            RealizeSlidePalette(hwnd, true);
        return 0;
    case WM_PALETTEISCHANGING:
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

HWND CreateMainWindow(HINSTANCE hInstance, int nCmdShow)
{
    ProgramState& p = program();
    p.hInstance = hInstance;
    if (p.programDirectory.empty())
        p.programDirectory = plt::kernel::programDirectory().string();
    if (p.programDirectory.empty() || p.programDirectory.back() != '/')
        p.programDirectory += '/';
    p.szIniFile = SettingsFilePath(p.programDirectory);
    p.helpFile = p.programDirectory + "PELTRANO.HLP";
    p.libraryHelpFile = p.programDirectory + "PELTRDL.HLP";
    p.thirdHelpFile = p.programDirectory + "ZUZODA.HLP";

    WNDCLASS wc{};
    wc.style = CS_OWNDC | CS_DBLCLKS;
    wc.lpfnWndProc = MainWndProc;
    wc.cbWndExtra = 30;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIcon(hInstance, "PELTRANOICO");
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszMenuName = "PeltranoDemo";
    wc.lpszClassName = "Peltrano";
    if (!RegisterClass(&wc))
        return 0;

    const SIZE size = MainWindowSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    p.hwndMain = CreateWindow("Peltrano", "Peltrano Demo", kMainWindowStyle, CW_USEDEFAULT, 0, size.cx, size.cy, 0, 0,
        hInstance, nullptr);
    if (!p.hwndMain)
        return 0;
    ShowWindow(p.hwndMain, nCmdShow);
    SetFocus(p.hwndMain);
    engine::SetPacingMode(engine::PACING_TIMER, p.hwndMain);
    if (FolderShowActive()) { // the pictures asked for come at once, without the intro
        if (ActiveFolderShowOptions()->fullscreen)
            SetWindowFullScreen(p.hwndMain, TRUE);
        ForgetUnreadablePictures();
        p.introCounter = INTRO_DONE;
        p.runState = RUN_SLIDESHOW;
        PostMessage(p.hwndMain, WM_SHOWSLIDE, 0, 0L);
    } else {
        PostMessage(p.hwndMain, WM_STARTLOGO, 0, 0L);
    }
    return p.hwndMain;
}

int WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow)
{
    if (!CreateMainWindow(hInstance, nCmdShow))
        return 0;
    MSG msg;
    // GetMessage gives 0 for WM_QUIT and -1 on an error; testing for > 0 ends the loop on both.
    while (GetMessage(&msg, 0, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return int(msg.wParam);
}

} // namespace demo
