// Pausing the show: the slide on the screen stays and the slide timer is not armed until the
// show is resumed; the window title says so. Moving to another slide while paused shows it
// and stays paused there. Stop and the Run commands end a pause.
#pragma once

#include "platform/Win16Types.h"

namespace demo {

// What the title says after the slide's name while the show is paused.
constexpr const char* kPausedTitleSuffix = " (paused)";

bool ShowPaused();
// Pauses a running show (the slide timer is killed; a slide coming in now comes in whole and
// then stays), or resumes a paused one (the slide on the screen gets its whole time again;
// while a slide comes in, its timer is armed when it is in, as ever). Only the slide show
// pauses: nothing during the intro or a tested slide.
void ToggleShowPause(HWND hwnd);
// Ends a pause without arming the timer (the caller starts or stops the show itself).
void EndShowPause(HWND hwnd);

} // namespace demo
