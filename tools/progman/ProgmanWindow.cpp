/*
 * Serves the DDE conversations of the program manager and shows the groups in a list box. One
 * Server record, shared by the window procedure and its helpers, holds the groups, the command
 * runner and the windows in conversation. An initiate puts a client into the set, an execute is
 * run for members only, and a terminate takes the client out. The record must be filled before the
 * window is made, because WM_CREATE already reads the groups from it.
 */
#include "tools/progman/ProgmanWindow.h"

#include "platform/kernel/PathLookup.h"
#include "tools/progman/CommandRunner.h"

#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace progman {

namespace {

constexpr int kListId = 100;

struct Server {
    ProgramGroups* groups = nullptr;
    std::unique_ptr<CommandRunner> runner;
    // A set, so a client that initiates twice is entered once and gets one terminate when the
    // window goes.
    std::set<HWND> clients;
};

Server& server()
{
    static Server s;
    return s;
}

// Whether an atom of WM_DDE_INITIATE asks for this server: 0 asks for any.
bool names(ATOM atom)
{
    if (atom == 0)
        return true;
    char name[256];
    return GlobalGetAtomName(atom, name, sizeof name) != 0 && plt::kernel::equalsIgnoreCase(name, kServiceName);
}

void fillList(HWND hwnd)
{
    const HWND list = GetDlgItem(hwnd, kListId);
    SendMessage(list, LB_RESETCONTENT, 0, 0L);
    for (const std::string& group : server().groups->groups()) {
        SendMessage(list, LB_ADDSTRING, 0, group.c_str());
        for (const std::string& item : server().groups->items(group))
            SendMessage(list, LB_ADDSTRING, 0, ("    " + item).c_str());
    }
}

void execute(HWND hwnd, HWND client, LPARAM lParam)
{
    const HGLOBAL hCommands = HIWORD(DWORD(lParam));
    std::string text;
    if (const char* p = static_cast<const char*>(GlobalLock(hCommands))) {
        // The block's size bounds the length, so text without a NUL ends where the block ends.
        text.assign(p, strnlen(p, GlobalSize(hCommands)));
        GlobalUnlock(hCommands);
    }
    const RunResult result = server().runner->run(text);
    // Posted before the window can be destroyed, so ExitProgman is acknowledged too. The high word
    // hands the client its block back.
    PostMessage(client, WM_DDE_ACK, hwnd, LPARAM(MAKELONG(result.succeeded ? DDE_FACK : 0, hCommands)));
    // Refilled after a failure as well: the commands ahead of the failing one may have changed the
    // groups.
    fillList(hwnd);
    if (result.exitRequested)
        DestroyWindow(hwnd);
}

LRESULT ProgmanWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Server& s = server();
    switch (message) {
    case WM_CREATE:
        // Made without a size; the WM_SIZE case stretches it over the client area.
        CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 0, 0, 0, 0, hwnd,
            HMENU(kListId), 0, nullptr);
        fillList(hwnd);
        return 0;
    case WM_SIZE:
        MoveWindow(GetDlgItem(hwnd, kListId), 0, 0, LOWORD(DWORD(lParam)), HIWORD(DWORD(lParam)), TRUE);
        return 0;
    case WM_DDE_INITIATE:
        if (names(LOWORD(DWORD(lParam))) && names(HIWORD(DWORD(lParam)))) {
            const HWND client = HWND(wParam);
            s.clients.insert(client);
            SendMessage(client, WM_DDE_ACK, hwnd, LPARAM(MAKELONG(GlobalAddAtom(kServiceName), GlobalAddAtom(kServiceName))));
        }
        return 0;
    case WM_DDE_EXECUTE:
        if (s.clients.count(HWND(wParam)))
            execute(hwnd, HWND(wParam), lParam);
        else // not in conversation: refused, but the block still goes back
            PostMessage(HWND(wParam), WM_DDE_ACK, hwnd, LPARAM(MAKELONG(0, HIWORD(DWORD(lParam)))));
        return 0;
    case WM_DDE_TERMINATE:
        // Only a client's first terminate finds it in the set, so a repeated one gets no second
        // answer.
        if (s.clients.erase(HWND(wParam)))
            PostMessage(HWND(wParam), WM_DDE_TERMINATE, hwnd, 0L);
        return 0;
    case WM_DESTROY:
        for (HWND client : s.clients)
            PostMessage(client, WM_DDE_TERMINATE, hwnd, 0L);
        s.clients.clear();
        PostQuitMessage(0);
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

HWND CreateProgmanWindow(HINSTANCE hInstance, ProgramGroups& groups)
{
    Server& s = server();
    s.groups = &groups;
    s.runner = std::make_unique<CommandRunner>(groups);
    WNDCLASS wc;
    wc.lpfnWndProc = ProgmanWndProc;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = kServiceName;
    if (!RegisterClass(&wc))
        return 0;
    return CreateWindow(kServiceName, "Program Groups", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, 420, 320, 0, 0,
        hInstance, nullptr);
}

} // namespace progman
