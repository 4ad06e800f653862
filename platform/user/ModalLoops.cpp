/*
 * Defers a close request until its window's own loop is innermost, or no loop is left.
 * requestClose either posts the close or parks it in pendingCloses, and the ModalLoop destructor
 * goes through the parked ones again after popping its own entry from modalLoops.
 */
#include "platform/user/ModalLoops.h"

#include "platform/user/UserState.h"

#include <algorithm>

namespace plt::user {

namespace {

// A waiting close reaches its window when no loop runs above the window's own.
bool reachable(HWND hwnd)
{
    const std::vector<HWND>& loops = userState().modalLoops;
    return loops.empty() || loops.back() == hwnd;
}

void postClose(HWND hwnd)
{
    PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

} // namespace

ModalLoop::ModalLoop(HWND window) : window_(window)
{
    userState().modalLoops.push_back(window);
}

ModalLoop::~ModalLoop()
{
    UserState& s = userState();
    if (!s.modalLoops.empty())
        s.modalLoops.pop_back();
    std::vector<HWND> waiting;
    // The shared list is emptied before the pass, so closes that are still blocked can be put back
    // into it without disturbing the iteration.
    std::swap(waiting, s.pendingCloses);
    for (HWND hwnd : waiting) {
        if (reachable(hwnd))
            postClose(hwnd);
        else
            s.pendingCloses.push_back(hwnd);
    }
}

bool ModalLoop::ending() const
{
    const std::vector<HWND>& waiting = userState().pendingCloses;
    return std::any_of(waiting.begin(), waiting.end(), [this](HWND hwnd) { return hwnd != window_; });
}

void requestClose(HWND hwnd)
{
    UserState& s = userState();
    if (reachable(hwnd)) {
        postClose(hwnd);
        return;
    }
    // Repeated requests for one window leave a single entry, hence a single SC_CLOSE later.
    if (std::find(s.pendingCloses.begin(), s.pendingCloses.end(), hwnd) == s.pendingCloses.end())
        s.pendingCloses.push_back(hwnd);
    PostMessage(0, WM_NULL, 0, 0); // the running loop looks again
}

} // namespace plt::user
