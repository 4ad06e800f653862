// WinHelp: the facade over HelpDocument (which document) and HelpViewers (which process).
#include "platform/user/HelpDocument.h"
#include "platform/user/HelpViewers.h"
#include "platform/user/User.h"

using plt::user::helpViewers;

BOOL WinHelp(HWND, LPCSTR helpFile, UINT command, DWORD)
{
    helpViewers().reap();
    if (command == HELP_HELPONHELP)
        return helpViewers().show({}) ? TRUE : FALSE;
    if (!helpFile || IS_INTRESOURCE(helpFile) || *helpFile == '\0')
        return FALSE;
    const std::optional<std::filesystem::path> document = plt::user::helpDocumentFor(helpFile);
    if (!document)
        return FALSE;
    switch (command) {
    case HELP_CONTEXT:
    case HELP_INDEX:
    case HELP_KEY:
        return helpViewers().show(*document) ? TRUE : FALSE;
    case HELP_QUIT:
        helpViewers().quit(*document);
        return TRUE;
    case HELP_SETINDEX:
        return TRUE;
    default:
        return FALSE;
    }
}
