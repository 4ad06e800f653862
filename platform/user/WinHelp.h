// WinHelp: the program's help, shown by the help viewer program `peltrano-help`.
//
// A help file "DIR\X.HLP" (any case, either separator) names the help document "DIR/X.html",
// found case-insensitively: the POSIX program keeps its help as HTML (HelpDocument.h). A
// request to show help starts the viewer on that document, next to the running program,
// unless a viewer of the document already runs; that one is brought to the front instead.
// HELP_QUIT ends the viewer of the document. Viewers the program never asked to quit go on
// running after it ends, as the platform's help did (HelpViewers.h).
//
// Included by User.h; the core behind it is HelpDocument.h and HelpViewers.h.
#pragma once

#include "platform/Win16Types.h"

using LPCSTR = const char*; // as User.h has it

constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;
constexpr UINT HELP_SETINDEX = 0x0005;
constexpr UINT HELP_KEY = 0x0101;

// HELP_INDEX (HELP_CONTENTS), HELP_CONTEXT and HELP_KEY show the document from its top: it is
// one page with its own links, so the context number and the keyword in `data` choose
// nothing. HELP_HELPONHELP shows the viewer's own page on using it. HELP_SETINDEX changes
// nothing and succeeds. HELP_QUIT succeeds also when no viewer of the document runs.
// FALSE for a missing or empty help file name, an unknown command, or a viewer program that
// cannot be started. `hwnd` names the window asking; viewers belong to documents, not
// windows, so it is not used. A missing document still starts the viewer, which says so.
BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data);
