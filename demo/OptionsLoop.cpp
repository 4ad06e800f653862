#include "demo/OptionsLoop.h"

#include "demo/MainWindow.h"
#include "demo/OptionsDialog.h"
#include "demo/SlideList.h"
#include "demo/SlideShow.h"
#include "path/PathEditor.h"
#include "platform/user/User.h"
#include "resources/pltdemo/PltdemoResources.h"

namespace demo {

void RunOptionsLoop(HWND hwnd)
{
    ProgramState& p = program();
    // The show waits while the list is edited: a slide timer firing in the dialog's loop
    // would move the current slide under the user's edits.
    KillTimer(hwnd, SLIDE_TIMER);
    switch (RunDialog(resources::IDD_OPTIONS, hwnd, OptionsDlgProc)) {
    case OPTIONS_TEST:
        p.runState = RUN_TEST_SLIDE;
        ShowCurrentSlide(); // once: whether a show would go on does not matter here
        break;
    case OPTIONS_DEFINE_PATH:
        p.runState = RUN_PATH_EDITOR;
        if (nCurSlide >= 0 && nCurSlide <= nLastSlide) {
            path::PATHINFO& slidePath = SlideList[std::size_t(nCurSlide)].path;
            slidePath.bThroughPoints = 1;
            path::EditPath(hwnd, &slidePath, p.hInstance);
        }
        break;
    default:
        return; // done, closed, or the dialog could not be made
    }
    PostMessage(hwnd, WM_OPTIONSLOOP, 0, 0L);
}

} // namespace demo
