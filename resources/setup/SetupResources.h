// The installer's resources: its three dialogs, its two icons and its messages.
#pragma once

#include "platform/user/Resources.h"

namespace resources {

// Dialogs.
constexpr int IDD_DESTINATION = 1;
constexpr int IDD_INSERTDISK = 2;
constexpr int IDD_STATUS = 3;

// Controls.
constexpr int IDC_METER = 100;      // status: the "meter" control
constexpr int IDC_DESTDIR = 101;    // destination: the directory edit
constexpr int IDC_DISKLABEL = 102;  // insert disk: the label of the disk asked for
constexpr int IDC_PHASE = 103;      // status: the current phase
constexpr int IDC_ITEM = 104;       // status: the current directory or file
constexpr int IDC_SOURCEDIR = 105;  // insert disk: the source directory edit

// Icons.
constexpr int IDI_SETUP = 10;
constexpr int IDI_DISK = 11;

// Messages, formatted by MsgBox.
constexpr unsigned IDS_NOMETER = 1000;
constexpr unsigned IDS_NOMEMORY = 1001;
constexpr unsigned IDS_NOINF = 1002;       // %s: path of the information file
constexpr unsigned IDS_NOSPACE = 1003;     // %s destination, %ld free KB, %ld needed KB
constexpr unsigned IDS_NODIR = 1004;       // %s: directory
constexpr unsigned IDS_CONFIRMCANCEL = 1005;
constexpr unsigned IDS_NOTINSTALLED = 1006;
constexpr unsigned IDS_INSTALLED = 1009;
constexpr unsigned IDS_INSTALLEDNOPM = 1010;
constexpr unsigned IDS_NOCOPYMEMORY = 1011;
constexpr unsigned IDS_NODESTFILE = 1012;
constexpr unsigned IDS_OUTSIDEDEST = 1013; // %s: the path that would leave the destination

plt::user::ResourceTable setupResources();

} // namespace resources
