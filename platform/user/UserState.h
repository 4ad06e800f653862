// All state of the window manager on the GUI thread: windows, classes, menus, cursors and
// icons, timers, focus and activation. One per process; tests start a fresh one with
// resetUser() (after resetGdi(), whose DCs the windows' DCs were). The message queue is
// separate (messageQueue()) because other threads post to it.
#pragma once

#include "platform/core/HandleTable.h"
#include "platform/user/CursorIcon.h"
#include "platform/user/Menu.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Timers.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClass.h"

#include <array>
#include <cstdint>
#include <thread>
#include <vector>

namespace plt::user {

struct UserState {
    UserState();

    HandleTable<Window, ObjectKind::Window> windows;
    HandleTable<Menu, ObjectKind::Menu> menus;
    HandleTable<Icon, ObjectKind::Icon> icons;
    HandleTable<Cursor, ObjectKind::Cursor> cursors;
    ClassRegistry classes;
    Timers timers;

    std::array<HCURSOR, 11> systemCursors{}; // by CursorShape
    std::array<HICON, 5> systemIcons{};      // IDI_APPLICATION ... IDI_ASTERISK

    HWND focus = 0;
    HWND active = 0;
    HWND capture = 0;
    HCURSOR cursor = 0;
    int cursorShowCount = 0;
    MSG lastMessage{};          // what GetMessageTime/GetMessagePos report
    int sendDepth = 0;          // SendMessage calls in progress
    // Counts the times the program's code ran (a window procedure called, a message
    // returned to a loop): a window whose DCs are out may have been drawn on since.
    std::uint64_t programEpoch = 0;
    std::uint64_t presentedEpoch = 0;
    Clock::time_point lastPresent{};
    std::uint64_t presentedPaletteSerial = 0;
    // The rectangles of a window being presented, taken from its framebuffer's drawn area;
    // kept so that presenting allocates nothing.
    std::vector<plt::gdi::Rect> drawnRects;
    std::vector<RECT> presentedRects;
    DWORD commDlgError = 0;
    // ModalLoops.h: the dialogs of the modal loops running (0: a backend's box), innermost
    // last, and the windows whose close waits for loops above them to end.
    std::vector<HWND> modalLoops;
    std::vector<HWND> pendingCloses;

    Window* window(HWND hwnd) const { return windows.get(hwnd); }
};

UserState& userState();
// Destroys every window (no messages are sent), timers, menus, posted messages and
// registered classes, and starts anew on the current backend.
void resetUser();

MessageQueue& messageQueue();

// True on the thread that first used the window manager.
bool isGuiThread();

// Live objects of a kind (Window, Menu, Icon, Cursor; system icons and cursors not
// counted): a test's way to see leaks.
std::size_t liveUserObjects(ObjectKind kind);

} // namespace plt::user
