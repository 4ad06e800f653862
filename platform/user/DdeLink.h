// DDE between programs, on the GUI thread: this program's stand-ins for other programs'
// windows, what goes out through them and what comes in for this program's windows (the
// rules are in DdeMessages.h; the transport is DdeEndpoint.h).
//
// Rules:
// - A stand-in is a Window with `remote` set, in the window table, named by (process id,
//   window handle there); one stand-in per remote window, made when a message from or to
//   that window is delivered. It has no class, procedure, framebuffer or backend window, is
//   never a broadcast's target and is not counted among the program's windows.
// - A stand-in made for another program's initiation that no window here took up goes at
//   once. A program has at most kMaxStandInsPerProgram stand-ins here: at the bound an idle
//   one (no live window here in conversation with it, no command through it unacknowledged)
//   gives way, and when none is idle what comes from a further window of that program is
//   dropped (its commands refused). A conversation ends when both sides have sent
//   WM_DDE_TERMINATE. So one program cannot fill the window table, whatever it sends.
// - Stand-ins of a program go when its connection ends (after the answers DdeMessages.h
//   lists), and all of them when the link closes (resetUser).
// - Every wait for another program's answer ends after two seconds or when its connection
//   ends; while waiting, what other programs send here is handled, so two programs that
//   send to each other do not block each other.
#pragma once

#include "platform/user/DdeFrame.h"
#include "platform/user/User.h"

#include <cstddef>
#include <optional>
#include <string>

namespace plt::user {

bool isDdeMessage(UINT message);
// Opens this program's endpoint unless it is open; false when DDE between programs cannot
// work here (no private runtime directory, no socket).
bool joinDde();
// Makes the program join when it names a global atom from now on.
void joinDdeOnAtomUse();
// Closes the endpoint and forgets the stand-ins (their windows are the caller's to drop).
void closeDde();

bool isRemoteWindow(HWND hwnd);
std::size_t remoteWindowCount();

// PostMessage and SendMessage to a stand-in.
BOOL postToRemote(HWND proxy, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT sendToRemote(HWND proxy, UINT message, WPARAM wParam, LPARAM lParam);
// SendMessage(HWND_BROADCAST) to the other programs' top-level windows (WM_DDE_INITIATE
// only; other messages do not leave the program).
void broadcastToOtherPrograms(UINT message, WPARAM wParam, LPARAM lParam);
// The stand-in of another program's top-level window of that class (upper-case key) and
// title; 0 when none answers.
HWND findRemoteWindow(const std::optional<std::string>& classKey, const std::optional<std::string>& title);
// ShowWindow, EnableWindow or IsWindowEnabled on the window a stand-in stands for: its
// result, or nullopt when that program does not answer.
std::optional<LRESULT> callRemoteWindow(HWND proxy, WindowCallKind kind, WORD value);

// Handles everything other programs sent since the last call (from the message pump).
void deliverDdeIncoming();

} // namespace plt::user
