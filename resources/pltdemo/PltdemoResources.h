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

// Controls of the options dialog (IDD_OPTIONS). "&Done" is IDOK.
constexpr int IDC_EFFECT = 100; // drop-down list of the effect names, entry n = effect n
constexpr int IDC_RED = 108;
constexpr int IDC_GREEN = 109;
constexpr int IDC_BLUE = 110;
constexpr int IDC_DELAY = 112;
constexpr int IDC_SUBGRAIN = 113;
constexpr int IDC_USETRANSPARENT = 114;
constexpr int IDC_GRAIN = 115;
constexpr int IDC_IMAGELIST = 1005; // one line per slide, then a blank line
constexpr int IDC_GETDEFAULT = 1007;
constexpr int IDC_DEFINEPATH = 1008;
constexpr int IDC_NEARPALETTE = 1009; // the palette options 0, 1, 2: one radio group
constexpr int IDC_FILESPALETTE = 1010;
constexpr int IDC_UNIVERSALPALETTE = 1011;
constexpr int IDC_XPOS = 1013;
constexpr int IDC_YPOS = 1014;
constexpr int IDC_FITTOWINDOW = 1015;
constexpr int IDC_TIMEINTERVAL = 1016;
constexpr int IDC_ADD = 1017;
constexpr int IDC_DELETE = 1018;
constexpr int IDC_TEST = 1019;
constexpr int IDC_LOADINTOMEMORY = 1020;
constexpr int IDC_GETCUSTOM = 1021;
constexpr int IDC_SETCUSTOM = 1023;
constexpr int IDC_USEPATH = 1024;

plt::user::ResourceTable pltdemoResources();

} // namespace resources
