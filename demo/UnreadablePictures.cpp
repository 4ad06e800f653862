/*
 * Carries a folder show past pictures that fail to load. ReportSlideLoadResult leaves the outcome
 * of a load in one shared state; PassOverUnreadablePicture, run after it, uses that outcome up and
 * either posts the next showing or, after a full round of failures, closes the window. Outside a
 * folder show the code goes straight to ShowLoadError and the state is untouched.
 */
#include "demo/UnreadablePictures.h"

#include "demo/CommandLine.h"
#include "demo/FolderShow.h"
#include "demo/MainWindow.h"
#include "images/LoadError.h"
#include "images/ShowMessage.h"
#include "platform/user/User.h"

#include <iostream>
#include <set>

namespace demo {

namespace {

constexpr const char* kNoneReadable = "None of the pictures could be read";

struct SkipState {
    std::set<std::string> reported; // said once each, however often the show loops
    int failuresInARow = 0;         // pictures not read since the last one shown
    std::string failure;            // why the current picture could not be read; empty: it was
    std::string failedName;
    int direction = 1;
};

SkipState& state()
{
    static SkipState s;
    return s;
}

} // namespace

void ReportSlideLoadResult(int code, const std::string& name)
{
    if (!FolderShowActive()) {
        images::ShowLoadError(code, name.c_str());
        return;
    }
    SkipState& s = state();
    s.failure = images::LoadErrorMessage(code, name.c_str());
    s.failedName = s.failure.empty() ? std::string() : name;
}

const std::string& CurrentPictureFailure() { return state().failure; }

void NoteShowDirection(int step) { state().direction = step < 0 ? -1 : 1; }

bool PassOverUnreadablePicture(HWND hwnd, bool showGoesOn)
{
    SkipState& s = state();
    if (s.failure.empty()) {
        s.failuresInARow = 0;
        s.direction = 1;
        return false;
    }
    if (s.reported.insert(s.failedName).second)
        std::cerr << "pltdemo: skipped '" << s.failedName << "': " << s.failure << std::endl;
    s.failure.clear();
    // With a ShowLength() of 3, the third failure without a readable picture in between closes the
    // window.
    if (++s.failuresInARow >= ShowLength()) {
        std::cerr << "pltdemo: " << kNoneReadable << std::endl;
        images::ShowMessage("%ls", kNoneReadable);
        program().exitCode = kExitNoPictures;
        DestroyWindow(hwnd);
        return true;
    }
    if (!showGoesOn)
        return false;
    // Keeps to the noted direction: after stepping back onto an unreadable picture, a forward step
    // would return to the one just left.
    StepSlide(s.direction);
    PostMessage(hwnd, WM_SHOWSLIDE, 0, 0L);
    return true;
}

void ForgetUnreadablePictures() { state() = SkipState{}; }

} // namespace demo
