#include "demo/ShowKeys.h"

#include "demo/FolderShow.h"
#include "demo/MainWindow.h"
#include "engine/TransInfo.h"
#include "platform/user/User.h"

namespace demo {

namespace {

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

constexpr UINT kFullScreenRetryMs = 50;

// The new size refits the picture on the screen (SlideRefit.h); the show goes on.
void ToggleFullScreen(HWND hwnd)
{
    SetWindowFullScreen(hwnd, !IsWindowFullScreen(hwnd));
}

} // namespace

bool HandleShowTimer(HWND hwnd, WPARAM id)
{
    if (id != FULLSCREEN_TIMER)
        return false;
    if (!engine::TransitionRunning()) {
        KillTimer(hwnd, FULLSCREEN_TIMER);
        ToggleFullScreen(hwnd);
    }
    return true;
}

bool HandleShowKey(HWND hwnd, WPARAM key)
{
    if (key != VK_F11 && key != VK_RIGHT && key != VK_SPACE && key != VK_LEFT)
        return false;
    if (key == VK_F11) {
        if (engine::TransitionRunning())
            SetTimer(hwnd, FULLSCREEN_TIMER, kFullScreenRetryMs, nullptr);
        else
            ToggleFullScreen(hwnd);
        return true;
    }
    if (engine::TransitionRunning())
        return true;
    JumpSlide(hwnd, key == VK_LEFT ? -1 : 1);
    return true;
}

void LeaveFullScreen(HWND hwnd)
{
    if (IsWindowFullScreen(hwnd))
        SetWindowFullScreen(hwnd, FALSE);
}

} // namespace demo
