// The core's own calls between its files: window making and destroying, message sending,
// painting and presenting, the message pump, and the procedures of the system classes.
// Nothing outside platform/user (and its backends) includes this.
#pragma once

#include "platform/gdi/Geometry.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/User.h"
#include "platform/user/UserState.h"

#include <string>

namespace plt::user {

std::string upperCase(std::string s);
bool equalsIgnoreCase(const std::string& a, const std::string& b);
DWORD tickCount();
// Where MSG.pt says the mouse was (screen coordinates); any thread may read it.
void setCursorPosition(int x, int y);

// ---- windows
struct CreateParams {
    DWORD exStyle = 0;
    std::string className;
    std::string text;
    DWORD style = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    HWND parent = 0;
    HMENU menu = 0;
    HINSTANCE instance = 0;
    const void* param = nullptr;
    // Dialogs: made hidden, given their DialogData before WM_NCCREATE.
    const DialogData* dialog = nullptr;
};
HWND createWindow(const CreateParams& params);
bool destroyWindow(HWND hwnd);
// Window rectangle from the client rectangle and back, for a style and menu.
RECT nonClientInsets(DWORD style, DWORD exStyle, bool hasMenu);
// Moves/resizes in the core (rect in the parent's client or screen coordinates), resizing the
// framebuffer and its DCs and sending WM_MOVE/WM_SIZE. notifyBackend false when the backend
// itself reported the change.
void setWindowRect(HWND hwnd, const RECT& rect, bool repaint, bool notifyBackend);
void setActive(HWND hwnd, bool notifyBackend);
void setFocusTo(HWND hwnd, bool notifyBackend);
bool showWindowCore(HWND hwnd, int command);
// The window procedure of `hwnd`, called directly.
LRESULT sendMessageCore(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// WM_COMMAND to the parent of a control: sent, or posted for what the user did (so a
// dialog procedure never runs inside the window system's event handling).
void notifyParent(HWND control, WORD code, bool post = false);
void setWindowTextCore(Window& w, const std::string& text);

// ---- painting
void invalidate(HWND hwnd, const gdi::Rect* rect, bool erase);
void releaseWindowDcs(Window& w);
// Shows what changed: after a palette change every window; windows with DCs out at most
// every few milliseconds (all of them when `force`).
void presentPending(bool force);
void presentNow(HWND hwnd, const gdi::Rect& rect);
// Fills `rect` of `hdc` with a brush handle or a COLOR_* + 1 value.
void fillWithBrush(HDC hdc, const RECT& rect, HBRUSH brush);

// ---- message pump
enum class PumpResult { Message, Quit, Nothing };
// One message passing `filter`, native events handled first; waits when `wait`.
PumpResult pumpMessage(MSG& out, const MessageFilter& filter, bool remove, bool wait);
void dispatchCore(const MSG& msg);
// Enter, Escape and Tab for a dialog.
bool dialogKey(HWND dialog, const MSG& msg);

// ---- menus
HMENU menuFromTemplate(HINSTANCE instance, const ResourceId& id);
bool destroyMenuCore(HMENU menu);

// ---- cursors and icons
HCURSOR systemCursor(CursorShape shape);
HICON iconFromResource(HINSTANCE instance, const ResourceId& id);

// ---- system classes
LRESULT buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT staticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT listBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT comboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT dialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- controls
ControlState* controlOf(HWND hwnd, ControlKind kind);
// Auto radio buttons: checks `button` and clears the other radio buttons of its group.
void checkInGroup(HWND button);
// A click on a button: an auto button's check changes, then BN_CLICKED.
void clickButton(HWND button, bool post);
// The text the user gave an edit (cut to its limit, case per ES_UPPERCASE/ES_LOWERCASE),
// then EN_UPDATE and EN_CHANGE (posted).
void editTextChanged(HWND edit, std::string text);
// Copies `text` into an lParam buffer of `size` bytes (at most size - 1 and a NUL).
LRESULT copyOut(const std::string& text, LPARAM buffer, int size);

} // namespace plt::user
