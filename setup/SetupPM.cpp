// The program group by DDE: a hidden client window of the class "DDEClient" opens a
// conversation with the program manager (service and topic "PROGMAN"), starting it when no
// server answers, and sends it the group's and the items' command strings one at a time,
// each waiting for its acknowledgement.
//
// Window word 0 of the client window holds the partner: the server window of the
// conversation, or 0 when there is none.
//
// The commands' arguments are quoted where the server would read them otherwise (a
// destination may hold commas, brackets, parentheses, quotes and blanks), and inside a
// command line a path that holds blanks is quoted as one word: plain names and paths go out
// exactly as the command formats give them.
#include "setup/SetupPM.h"

#include "platform/kernel/Format.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/PathLookup.h"
#include "platform/user/User.h"
#include "setup/Setup.h"
#include "setup/SetupInf.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace setup {

namespace {

constexpr const char* SZCLASSNAME = "DDEClient";
constexpr const char* SZPROGMAN = "PROGMAN";
constexpr int GWW_PARTNER = 0;
constexpr DWORD kTerminateWaitMs = 3000;

// The longest application name that is started when no server answers.
constexpr int kMaxServerName = 100;

// Whether the conversation of the running CREATEPMINFO is with a server the installer
// started because none answered: that server served only this installation and is asked to
// end with it, so that its window does not stay behind.
bool bStartedServer = false;

// wsprintf's formats, into a buffer that holds the whole text: a path in a command is never
// cut.
template <class... Args>
std::string formatCommand(const char* format, const Args&... args)
{
    const auto list = plt::kernel::formatArgs(args...);
    std::size_t size = std::strlen(format) + 1;
    for (const plt::kernel::FormatArg& arg : list)
        size += arg.isText() ? arg.text().size() : 24;
    std::vector<char> text(size);
    plt::kernel::formatInto(text, format, list);
    return text.data();
}

// The text in double quotes, each double quote in it doubled: how both a command's
// argument and a word of a command line keep what would otherwise end or split them.
std::string inDoubleQuotes(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

// An argument of a command as the server's parser takes it: quoted when it holds a
// character that would end or break it there (comma, parenthesis, bracket, double quote) or
// blanks at either end that would be stripped; else as it is.
std::string commandArgument(const std::string& text)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const bool needsQuotes = text.find_first_of(",()[]\"") != std::string::npos
        || (!text.empty() && (isBlank(text.front()) || isBlank(text.back())));
    return needsQuotes ? inDoubleQuotes(text) : text;
}

// A path as one word of a command line: quoted when it holds a blank or a double quote, so
// that the line's reader does not split it.
std::string commandLineWord(const std::string& path)
{
    return path.find_first_of(" \t\"") == std::string::npos ? path : inDoubleQuotes(path);
}

HWND partnerOf(HWND hwnd)
{
    return HWND(GetWindowWord(hwnd, GWW_PARTNER));
}

// WM_NCCREATE: the conversation is opened before the window exists, or the window is not
// made.
LRESULT openConversation(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    if (!DefWindowProc(hwnd, WM_NCCREATE, wParam, lParam))
        return FALSE;
    const CREATESTRUCT* cs = LParamPointer<CREATESTRUCT>(lParam);
    const LPARAM atoms = cs ? LPARAM(reinterpret_cast<std::uintptr_t>(cs->lpCreateParams)) : 0;
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, hwnd, atoms);
    if (!partnerOf(hwnd)) {
        char szApplication[kMaxServerName + 1];
        GlobalGetAtomName(LOWORD(DWORD(atoms)), szApplication, sizeof szApplication);
        const bool started = WinExec(szApplication, SW_RESTORE) >= 32;
        SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, hwnd, atoms);
        bStartedServer = started && partnerOf(hwnd);
    }
    if (!partnerOf(hwnd)) {
        DefWindowProc(hwnd, WM_NCDESTROY, 0, 0);
        return FALSE;
    }
    return TRUE;
}

// WM_DDE_EXECUTE sent by CREATEPMINFO: 1 when the partner acknowledged the command
// positively.
LRESULT execute(HWND hwnd, LPARAM lParam)
{
    const HWND partner = partnerOf(hwnd);
    if (!partner)
        return 0;
    // A command that cannot reach the partner is never acknowledged: waiting for it would
    // wait for ever.
    if (!PostMessage(partner, WM_DDE_EXECUTE, hwnd, lParam))
        return 0;
    MSG msg;
    const BOOL got = GetMessage(&msg, hwnd, WM_DDE_ACK, WM_DDE_ACK);
    if (got == FALSE) {
        PostQuitMessage(int(msg.wParam)); // the quit belongs to the program's own loop
        return 0;
    }
    if (got < 0)
        return 0;
    return (LOWORD(DWORD(msg.lParam)) & DDE_FACK) ? 1 : 0;
}

// WM_DESTROY: ends the conversation and lets the partner answer.
void closeConversation(HWND hwnd)
{
    const HWND partner = partnerOf(hwnd);
    SetWindowWord(hwnd, GWW_PARTNER, 0);
    if (!partner || !PostMessage(partner, WM_DDE_TERMINATE, hwnd, 0))
        return; // nobody to wait for
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kTerminateWaitMs) {
        MSG msg;
        if (PeekMessage(&msg, hwnd, WM_DDE_TERMINATE, WM_DDE_TERMINATE, PM_REMOVE)) {
            if (HWND(msg.wParam) == partner)
                return;
            continue;
        }
        // PeekMessage gave other programs their turn on the platform; here the partner runs
        // in a process of its own, and a millisecond's sleep keeps this loop from spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LRESULT DDEClientWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: return openConversation(hwnd, wParam, lParam);
    case WM_DDE_ACK: {
        // Sent by the servers that answer the initiation. The first becomes the partner; the
        // installer talks to one server only.
        const HWND sender = HWND(wParam);
        const HWND partner = partnerOf(hwnd);
        if (!partner)
            SetWindowWord(hwnd, GWW_PARTNER, sender);
        else if (sender != partner)
            PostMessage(sender, WM_DDE_TERMINATE, hwnd, 0);
        return 0;
    }
    case WM_DDE_EXECUTE: return execute(hwnd, lParam);
    case WM_DDE_TERMINATE:
        if (HWND(wParam) == partnerOf(hwnd)) {
            PostMessage(HWND(wParam), WM_DDE_TERMINATE, hwnd, 0);
            SetWindowWord(hwnd, GWW_PARTNER, 0);
        }
        return 0;
    case WM_DDE_DATA:
        // Data nobody asked for, from a window that is not the partner: freed unread. The
        // block is the low word, the item's atom the high word.
        if (HWND(wParam) != partnerOf(hwnd)) {
            if (const HGLOBAL hData = LOWORD(DWORD(lParam)))
                GlobalFree(hData);
            if (const ATOM aItem = HIWORD(DWORD(lParam)))
                GlobalDeleteAtom(aItem);
        }
        return 0;
    case WM_DESTROY: closeConversation(hwnd); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Sends one command in a block of its own, freed after the answer; the answer (1 or 0).
LRESULT sendCommand(HWND hwndClient, const std::string& command)
{
    const HGLOBAL hCommands = GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, DWORD(command.size() + 1));
    char* text = hCommands ? static_cast<char*>(GlobalLock(hCommands)) : nullptr;
    if (!text) {
        if (hCommands)
            GlobalFree(hCommands);
        return 0;
    }
    std::memcpy(text, command.c_str(), command.size() + 1);
    GlobalUnlock(hCommands);
    const LRESULT result = SendMessage(hwndClient, WM_DDE_EXECUTE, 0, LPARAM(MAKELONG(0, hCommands)));
    GlobalFree(hCommands);
    return result;
}

// D: the destination directory and a separator.
std::string destinationPrefix()
{
    std::string d = SZDSTDIR;
    if (d.empty() || (d.back() != '/' && d.back() != '\\'))
        d += '/';
    return d;
}

// The path of directory entry k of the information file, under the destination.
std::string pathInDirectory(int k, const std::string& name)
{
    std::string szPath;
    SETUPINFOSYS(SI_DIRPATH, k, &szPath);
    return destinationPrefix() + plt::kernel::toPosixSeparators(szPath) + "/" + name;
}

// The item's command line; a path into the destination is one word of it whatever the
// destination's name holds.
std::string commandLineOf(int item)
{
    std::string szCmdLine;
    const LONG k = SETUPINFOSYS(SI_PMCMDLINE, item, &szCmdLine);
    if (k >= 0)
        return commandLineWord(pathInDirectory(int(k), szCmdLine));
    const std::size_t blank = szCmdLine.find(' ');
    if (blank == std::string::npos)
        return szCmdLine;
    return formatCommand("%s %s", szCmdLine.substr(0, blank), commandLineWord(destinationPrefix() + szCmdLine.substr(blank + 1)));
}

struct IconPlace {
    std::string path;
    int index = 0;
};

IconPlace iconOf(int item)
{
    std::string szIconFile;
    const DWORD answer = DWORD(SETUPINFOSYS(SI_PMICON, item, &szIconFile));
    const short k = short(LOWORD(answer));
    if (k < 0)
        return {};
    return IconPlace{pathInDirectory(k, szIconFile), int(HIWORD(answer))};
}

} // namespace

ATOM REGISTERDDECLIENT(HINSTANCE hInstance)
{
    WNDCLASS wc;
    wc.style = 0;
    wc.lpfnWndProc = DDEClientWndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 2;
    wc.hInstance = hInstance;
    wc.lpszClassName = SZCLASSNAME;
    return RegisterClass(&wc);
}

int CREATEPMINFO(HINSTANCE hInstance)
{
    const ATOM aApplication = GlobalAddAtom(SZPROGMAN);
    const ATOM aTopic = GlobalAddAtom(SZPROGMAN);
    bStartedServer = false;
    const HWND hwndClient = CreateWindow(SZCLASSNAME, "", 0, 0, 0, 0, 0, 0, 0, hInstance,
        reinterpret_cast<const void*>(std::uintptr_t(MAKELONG(aApplication, aTopic))));
    GlobalDeleteAtom(aApplication);
    GlobalDeleteAtom(aTopic);
    if (!hwndClient)
        return 0;

    const HWND hwndProgman = FindWindow(SZPROGMAN, nullptr);
    ShowWindow(hwndProgman, SW_SHOWNA);
    EnableWindow(hwndProgman, FALSE);

    std::string szGroupName;
    std::string szGroupFile;
    SETUPINFOSYS(SI_GROUPNAME, 0, &szGroupName);
    SETUPINFOSYS(SI_GROUPFILE, 0, &szGroupFile);
    const std::string groupName = commandArgument(szGroupName);
    sendCommand(hwndClient,
        formatCommand("[CreateGroup(%s%s%s)]", groupName, szGroupFile.empty() ? "" : ",", commandArgument(szGroupFile)));
    LRESULT result = sendCommand(hwndClient, formatCommand("[ShowGroup(%s,1)]", groupName));

    const int nItems = int(SETUPINFOSYS(SI_NPMITEMS, 0, nullptr));
    for (int i = 0; i < nItems && result; ++i) {
        std::string szTitle;
        SETUPINFOSYS(SI_PMTITLE, i, &szTitle);
        const IconPlace icon = iconOf(i);
        result = sendCommand(hwndClient, formatCommand("[AddItem(%s,%s,%s,%d)]", commandArgument(commandLineOf(i)),
            commandArgument(szTitle), commandArgument(icon.path), icon.index));
    }

    if (bStartedServer)
        sendCommand(hwndClient, "[ExitProgman(0)]"); // its answer does not change the result
    DestroyWindow(hwndClient);
    EnableWindow(hwndProgman, TRUE);
    return int(result);
}

} // namespace setup
