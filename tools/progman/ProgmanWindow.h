// The program manager's main window: class "PROGMAN", the DDE server of the service and
// topic "PROGMAN", and a list of the groups and their items.
//
// Rules of the conversations:
// - WM_DDE_INITIATE naming the service and topic (by name, without regard to case; a 0
//   atom matches any) is answered with WM_DDE_ACK sent from this window, carrying new atoms
//   of "PROGMAN" that the client owns; the client then is in conversation with the window.
// - WM_DDE_EXECUTE runs the commands of its block (up to the block's first NUL) and posts
//   WM_DDE_ACK with the status DDE_FACK when they succeeded, 0 otherwise, and the client's
//   block, which the server neither keeps nor frees.
// - WM_DDE_TERMINATE from a client in conversation is answered with WM_DDE_TERMINATE; when
//   the window goes, every client still in conversation gets one.
// - After an acknowledged ExitProgman the window is destroyed and the program ends.
#pragma once

#include "platform/user/User.h"
#include "tools/progman/ProgramGroups.h"

namespace progman {

constexpr const char* kServiceName = "PROGMAN";

// Registers the class and makes the window (hidden); 0 on failure. The groups must outlive
// the window.
HWND CreateProgmanWindow(HINSTANCE hInstance, ProgramGroups& groups);

} // namespace progman
