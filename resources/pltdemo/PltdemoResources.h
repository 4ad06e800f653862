// The demo program's resources: its menu, dialogs, icon and string table.
#pragma once

#include "platform/user/Resources.h"

namespace resources {

// Menu commands of the main window's menu "PeltranoDemo".
constexpr UINT IDM_RUNFROMPOSITION = 103;
constexpr UINT IDM_HELPSAMPLE = 112;
constexpr UINT IDM_HELPDLLS = 113;
constexpr UINT IDM_SETUP = 114;
constexpr UINT IDM_STOP = 115;
constexpr UINT IDM_RUNLOGO = 116;
constexpr UINT IDM_HELPZUZODA = 117; // no menu item
constexpr UINT IDM_RUNFROMTOP = 118;
constexpr UINT IDM_ABOUT = 120;

constexpr int IDD_ABOUT = 102;
constexpr int IDD_OPTIONS = 103;
constexpr int IDD_CONTINUE = 106;

plt::user::ResourceTable pltdemoResources();

} // namespace resources
