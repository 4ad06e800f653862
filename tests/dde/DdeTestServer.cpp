// A DDE server for the tests, answering the service and topic "PROGMAN" like the program
// manager, and writing what it receives to a log, one line each:
//   INITIATE                  answered with WM_DDE_ACK
//   EXECUTE <commands>        then acknowledged (or not, see below)
//   TERMINATE                 from its client, answered; the server then ends
//   ATOM <name>               at start, for each "atom=N" argument: GlobalGetAtomName(N)
//   SHOW <n>                  the show command WinExec gave
// Arguments: the log's path, then any of
//   refuse=TEXT   commands containing TEXT are acknowledged negatively
//   die=TEXT      on commands containing TEXT the server ends at once, unacknowledged
//   atom=N        see ATOM
//   twice         answers an initiation with two acknowledgements
//   exit          ends as soon as it has started (after its first look at its queue)
// A server nobody talks to ends after 20 seconds.
#include "platform/kernel/ProgramStart.h"
#include "platform/user/User.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::FILE* logFile = nullptr;
std::vector<std::string> refusals;
std::vector<std::string> deaths;
bool answerTwice = false;
bool exitAtOnce = false;

void logLine(const std::string& line)
{
    std::fprintf(logFile, "%s\n", line.c_str());
    std::fflush(logFile);
}

bool containsAny(const std::string& text, const std::vector<std::string>& parts)
{
    for (const std::string& p : parts)
        if (text.find(p) != std::string::npos)
            return true;
    return false;
}

LRESULT ServerWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DDE_INITIATE: {
        char app[64] = "";
        GlobalGetAtomName(LOWORD(DWORD(lParam)), app, sizeof app);
        if (std::strcmp(app, "PROGMAN") != 0)
            return 0;
        logLine("INITIATE");
        for (int i = 0; i < (answerTwice ? 2 : 1); ++i)
            SendMessage(HWND(wParam), WM_DDE_ACK, hwnd, LPARAM(MAKELONG(GlobalAddAtom("PROGMAN"), GlobalAddAtom("PROGMAN"))));
        return 0;
    }
    case WM_DDE_EXECUTE: {
        const HGLOBAL block = HIWORD(DWORD(lParam));
        std::string text;
        if (const char* p = static_cast<const char*>(GlobalLock(block))) {
            text.assign(p, strnlen(p, GlobalSize(block)));
            GlobalUnlock(block);
        }
        logLine("EXECUTE " + text);
        if (containsAny(text, deaths))
            std::_Exit(3);
        const WORD status = containsAny(text, refusals) ? 0 : DDE_FACK;
        PostMessage(HWND(wParam), WM_DDE_ACK, hwnd, LPARAM(MAKELONG(status, block)));
        return 0;
    }
    case WM_DDE_TERMINATE:
        logLine("TERMINATE");
        PostMessage(HWND(wParam), WM_DDE_TERMINATE, hwnd, 0L);
        PostQuitMessage(0);
        return 0;
    case WM_TIMER: PostQuitMessage(1); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int show = plt::kernel::startupShowCommand(-1);
    if (argc < 2 || !(logFile = std::fopen(argv[1], "a")))
        return 2;
    logLine("SHOW " + std::to_string(show));
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("refuse=", 0) == 0)
            refusals.push_back(a.substr(7));
        else if (a.rfind("die=", 0) == 0)
            deaths.push_back(a.substr(4));
        else if (a == "twice")
            answerTwice = true;
        else if (a == "exit")
            exitAtOnce = true;
        else if (a.rfind("atom=", 0) == 0) {
            char name[256] = "";
            GlobalGetAtomName(ATOM(std::atoi(a.c_str() + 5)), name, sizeof name);
            logLine(std::string("ATOM ") + name);
        }
    }
    WNDCLASS wc;
    wc.lpfnWndProc = ServerWndProc;
    wc.lpszClassName = "DdeTestServer";
    RegisterClass(&wc);
    const HWND hwnd = CreateWindow("DdeTestServer", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
    SetTimer(hwnd, 1, 20000, nullptr);
    const ATOM service = GlobalAddAtom("PROGMAN");
    if (exitAtOnce)
        PostQuitMessage(0);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0) > 0)
        DispatchMessage(&msg);
    GlobalDeleteAtom(service);
    DestroyWindow(hwnd);
    logLine("END");
    std::fclose(logFile);
    return 0;
}
