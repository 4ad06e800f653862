#include "demo/ShowKeys.h"

#include "demo/FolderShow.h"
#include "demo/MainWindow.h"
#include "engine/TransInfo.h"
#include "platform/user/User.h"

namespace demo {

namespace {

// The slide key pressed last while a slide of the show came in: 1 next, -1 previous, 0 none.
int keptStep = 0;

// The slide `step` away from the current one is shown now, and the show runs on from there.
void JumpSlide(HWND hwnd, int step)
{
    if (ShowLength() <= 0)
        return;
    KillTimer(hwnd, SLIDE_TIMER);
    StepSlide(step);
    program().introCounter = INTRO_DONE;
    program().runState = RUN_SLIDESHOW;
    PostMessage(hwnd, WM_SHOWSLIDE, 0, 0L);
}

} // namespace

bool HandleShowKey(HWND hwnd, WPARAM key)
{
    if (key != VK_F11 && key != VK_RIGHT && key != VK_SPACE && key != VK_LEFT)
        return false;
    if (key == VK_F11) {
        // At once, also between two steps of a transition: the window's DCs follow its new
        // client area, the transition ends on it as far as it reaches, and the new size
        // refits the picture on the screen once it is in (SlideRefit.h).
        SetWindowFullScreen(hwnd, !IsWindowFullScreen(hwnd));
        return true;
    }
    const int step = key == VK_LEFT ? -1 : 1;
    if (!engine::TransitionRunning())
        JumpSlide(hwnd, step);
    else if (program().runState == RUN_SLIDESHOW)
        keptStep = step;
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
