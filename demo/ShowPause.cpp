/*
 * Flips the pause flag held in program() and brings the slide timer and the window title in line
 * with it.
 */
#include "demo/ShowPause.h"

#include "demo/FolderShow.h"
#include "demo/MainWindow.h"
#include "demo/SlideShow.h"
#include "engine/TransInfo.h"
#include "platform/user/User.h"

namespace demo {

bool ShowPaused() { return program().showPaused; }

void ToggleShowPause(HWND hwnd)
{
    if (program().runState != RUN_SLIDESHOW || ShowLength() <= 0)
        return;
    // A reference, so the flip changes the flag that ShowPaused and EndShowPause read.
    bool& paused = program().showPaused;
    paused = !paused;
    if (paused)
        KillTimer(hwnd, SLIDE_TIMER);
    else if (!engine::TransitionRunning())
        ArmSlideTimer(hwnd);
    SetSlideTitle(hwnd);
}

void EndShowPause(HWND hwnd)
{
    if (!program().showPaused)
        return;
    program().showPaused = false;
    SetSlideTitle(hwnd);
}

} // namespace demo
