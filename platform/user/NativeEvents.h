// What a backend reports of the user's actions. Each call validates the window and turns
// the action into the platform's messages: input is posted to the queue (as the platform
// queues hardware input); a control's new state is stored at once and its notification sent
// to the parent.
#pragma once

#include "platform/user/User.h"

#include <functional>
#include <string>

namespace plt::user {

// message: WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP. `character` is what the key
// produced with its modifiers (0: none); TranslateMessage makes it a WM_CHAR.
void nativeKey(HWND hwnd, UINT message, WPARAM virtualKey, char character, bool autoRepeat);
// message: a WM_MOUSEMOVE ... WM_MBUTTONDBLCLK; a double click becomes a second button-down
// for a window whose class lacks CS_DBLCLKS. x, y: client coordinates.
void nativeMouse(HWND hwnd, UINT message, int x, int y, WPARAM keys);
// The wheel turned by `delta` (WHEEL_DELTA per notch, positive away from the user) with the
// pointer at (x, y) in hwnd's client area: WM_MOUSEWHEEL, the delta cut to 16 bits.
void nativeWheel(HWND hwnd, int delta, int x, int y);
// The user resized or moved a top-level window (client size, window position on the screen).
void nativeClientResized(HWND hwnd, int width, int height);
void nativeMoved(HWND hwnd, int x, int y);
// The close box: WM_SYSCOMMAND SC_CLOSE, once no modal loop runs above the window
// (ModalLoops.h).
void nativeClose(HWND hwnd);
// The window system activated `hwnd` (0: none of the program's windows is active).
void nativeActivated(HWND hwnd);
void nativeFocus(HWND hwnd);
// A menu of the window is about to open: WM_INITMENU (sent).
void nativeMenuOpening(HWND hwnd);
// A menu item was chosen: WM_COMMAND with its id.
void nativeMenuCommand(HWND hwnd, UINT id);
// Controls. Each sets the state the user gave and notifies the parent (EN_CHANGE,
// BN_CLICKED after an auto check box or radio button changed, LBN_SELCHANGE for a list box
// with LBS_NOTIFY, CBN_SELCHANGE).
void nativeEditChanged(HWND edit, const std::string& text);
void nativeButtonClicked(HWND button);
void nativeListSelected(HWND list, int index);
void nativeListDoubleClicked(HWND list, int index);
void nativeComboSelected(HWND combo, int index);

// Runs the message loop (dispatching every window's messages) until `done`, WM_QUIT (which
// stays pending) or a close request for a window under the loop (ModalLoops.h); the box is
// then to end as cancelled. True when `done`.
bool runModalLoop(const std::function<bool()>& done);

} // namespace plt::user
