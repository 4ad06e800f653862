// The modal loops running on the GUI thread, innermost last: the loops of dialog boxes and
// the ones a backend runs while it shows a message box or an open-file dialog.
//
// A box's loop dispatches every window's messages, so a window below the box (its owner, the
// main window under a dialog) could otherwise be closed, and destroyed, from inside it, with
// the box and the code that opened it still on the stack. A close request for any window
// other than the innermost loop's own is therefore not carried out there. It ends the loops
// above that window instead, innermost first, each the way its cancel would end it, and is
// posted (WM_SYSCOMMAND SC_CLOSE) once the window's own loop, or the program's loop, runs
// again. While a close waits, a box opened meanwhile ends at once.
#pragma once

#include "platform/user/User.h"

namespace plt::user {

class ModalLoop {
public:
    // `window`: the dialog whose loop this is, 0 for a backend's box.
    explicit ModalLoop(HWND window);
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

    // True when a close waits below this loop: the loop is to end now, cancelled.
    bool ending() const;

private:
    HWND window_;
};

// The user closes `hwnd` (the close box, the window manager's close): SC_CLOSE for it now,
// or once the modal loops above it have ended.
void requestClose(HWND hwnd);

} // namespace plt::user
