#include "demo/SlideRefit.h"

#include "demo/MainWindow.h"
#include "demo/SlideShow.h"
#include "engine/TransInfo.h"
#include "platform/user/User.h"

namespace demo {

namespace {

constexpr UINT kRefitDelayMs = 10;

// A slide is what the window shows: the intro is over and the show or a test showed one.
bool SlideOnScreen()
{
    const ProgramState& p = program();
    return p.introCounter >= INTRO_DONE && (p.runState == RUN_SLIDESHOW || p.runState == RUN_TEST_SLIDE);
}

} // namespace

void RefitSlideSoon(HWND hwnd)
{
    if (SlideOnScreen())
        SetTimer(hwnd, REFIT_TIMER, kRefitDelayMs, nullptr);
}

bool HandleRefitTimer(HWND hwnd, WPARAM id)
{
    if (id != REFIT_TIMER)
        return false;
    if (engine::TransitionRunning())
        return true; // it comes again
    KillTimer(hwnd, REFIT_TIMER);
    if (SlideOnScreen())
        RedrawCurrentSlide();
    return true;
}

} // namespace demo
