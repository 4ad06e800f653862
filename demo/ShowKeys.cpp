#include "demo/ShowKeys.h"

#include "demo/FolderShow.h"
#include "demo/MainWindow.h"
#include "demo/ShowPause.h"
#include "demo/UnreadablePictures.h"
#include "engine/TransInfo.h"
#include "platform/user/User.h"

namespace demo {

namespace {

// The slide key pressed last while a slide of the show came in: the step it asks for (1 next,
// -1 previous, more for a fast turn of the wheel), 0 none.
int keptStep = 0;
// The wheel's turn not yet made a step of: less than WHEEL_DELTA, in the last direction turned.
int wheelTurn = 0;

// The slide `step` away from the current one is shown now, and the show runs on from there
// (or, paused, stays on it).
void JumpSlide(HWND hwnd, int step)
{
    if (ShowLength() <= 0)
        return;
    KillTimer(hwnd, SLIDE_TIMER);
    NoteShowDirection(step);
    StepSlide(step);
    program().introCounter = INTRO_DONE;
    program().runState = RUN_SLIDESHOW;
    PostMessage(hwnd, WM_SHOWSLIDE, 0, 0L);
}

// A step asked for by a key or the mouse: at once between two slides, kept while a slide of
// the show comes in.
void AskStep(HWND hwnd, int step)
{
    if (!engine::TransitionRunning())
        JumpSlide(hwnd, step);
    else if (program().runState == RUN_SLIDESHOW)
        keptStep = step;
}

// The step of a key that moves the show, 0 for any other key.
int StepOfKey(WPARAM key)
{
    switch (key) {
    case VK_RIGHT:
    case VK_SPACE:
    case VK_NEXT:
        return 1;
    case VK_LEFT:
    case VK_PRIOR:
        return -1;
    default:
        return 0;
    }
}

} // namespace

bool HandleShowKey(HWND hwnd, WPARAM key, bool repeat)
{
    if (key == VK_F11) {
        // At once, also between two steps of a transition: the window's DCs follow its new
        // client area, the transition ends on it as far as it reaches, and the new size
        // refits the picture on the screen once it is in (SlideRefit.h).
        SetWindowFullScreen(hwnd, !IsWindowFullScreen(hwnd));
        return true;
    }
    if (key == VK_PAUSE_SHOW || key == VK_PAUSE) {
        if (!repeat)
            ToggleShowPause(hwnd);
        return true;
    }
    const int step = StepOfKey(key);
    if (step == 0)
        return false;
    AskStep(hwnd, step);
    return true;
}

bool HandleShowMouse(HWND hwnd, UINT message, WPARAM wParam)
{
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        AskStep(hwnd, 1);
        return true;
    }
    if (message != WM_MOUSEWHEEL)
        return false;
    const int turn = std::int16_t(wParam);
    if ((turn < 0) != (wheelTurn < 0))
        wheelTurn = 0; // turned back: what was left over the other way counts no more
    wheelTurn += turn;
    // Turned away from the user is back, as a page scrolls up; a fast turn of several notches
    // is one jump of as many slides.
    const int step = -(wheelTurn / WHEEL_DELTA);
    wheelTurn %= WHEEL_DELTA;
    if (step != 0)
        AskStep(hwnd, step);
    return true;
}

bool ActOnSlideKeyPressedMeanwhile(HWND hwnd, bool showGoesOn)
{
    const int step = keptStep;
    keptStep = 0;
    if (!showGoesOn || step == 0)
        return false;
    JumpSlide(hwnd, step);
    return true;
}

void LeaveFullScreen(HWND hwnd)
{
    if (IsWindowFullScreen(hwnd))
        SetWindowFullScreen(hwnd, FALSE);
}

} // namespace demo
