// progman: the program manager that installers reach by DDE (service and topic "PROGMAN").
// It keeps the program groups and items it is given as freedesktop menu entries, so that
// they appear in the desktop's application menu, and lists them in its window.
#include "platform/backend/qt/QtBackend.h"
#include "platform/kernel/Module.h"
#include "platform/kernel/ProgramStart.h"
#include "platform/user/User.h"
#include "tools/progman/ProgmanUsage.h"
#include "tools/progman/ProgmanWindow.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (const std::optional<int> exitCode
        = progman::AnswerCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr))
        return *exitCode;
    const int nCmdShow = plt::kernel::startupShowCommand(SW_SHOWNORMAL);
    plt::user::useQtBackend();
    const std::optional<progman::XdgFolders> folders = progman::XdgFolders::fromEnvironment();
    if (!folders) {
        std::fprintf(stderr, "progman: neither XDG_DATA_HOME nor HOME is set\n");
        return 1;
    }
    progman::ProgramGroups groups(*folders);
    const HWND hwnd = progman::CreateProgmanWindow(plt::kernel::programInstance(), groups);
    if (!hwnd)
        return 1;
    ShowWindow(hwnd, nCmdShow);
    // The service's atom: naming it makes this program reachable by other programs' DDE.
    const ATOM aService = GlobalAddAtom(progman::kServiceName);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    GlobalDeleteAtom(aService);
    return int(msg.wParam);
}
