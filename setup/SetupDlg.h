// The installer's dialog procedures: the destination (dialog 1), the insert-disk prompt
// (dialog 2) and the progress dialog with its meter (dialog 3).
#pragma once

#include "platform/user/User.h"

namespace setup {

// The two messages of the "meter" control that METER.DLL registers.
constexpr UINT MM_SETTOTAL = WM_USER + 0; // wParam: parts of the whole job
constexpr UINT MM_SETDONE = WM_USER + 2;  // wParam: parts done; the bar shows done / total

// Dialog 1: offers the default directory; OK puts the full path of the text typed into
// SZDSTDIR and ends with 1, Cancel ends with 2.
BOOL CALLBACK WelcomeDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
// Dialog 2: its creation parameter is the label (std::string) of the disk asked for. OK puts
// the directory typed into SZSRCDIR and ends with 1, Cancel ends with 2.
BOOL CALLBACK InsertDiskDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
// Dialog 3, modeless: each showing starts with an empty phase and item and an enabled Cancel
// button; a confirmed Cancel disables the button, which the running operation takes as the
// request to stop.
BOOL CALLBACK StatusDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace setup
