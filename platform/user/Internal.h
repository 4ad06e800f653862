// The core's own calls between its files: window making and destroying, the window tree,
// message sending, painting and presenting, the message pump, and the procedures of the
// system classes.
// Nothing outside platform/user (and its backends) includes this.
#pragma once

#include "platform/gdi/Geometry.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/User.h"
#include "platform/user/UserState.h"

#include <optional>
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
// Moves/resizes in the core (rect in the parent's client or screen coordinates), resizing the
// framebuffer and its DCs and sending WM_MOVE/WM_SIZE. notifyBackend false when the backend
// itself reported the change.
void setWindowRect(HWND hwnd, const RECT& rect, bool repaint, bool notifyBackend);
// Activates the top-level window that `hwnd` belongs to (0: none); nothing when it is active.
void setActive(HWND hwnd, bool notifyBackend);
void setFocusTo(HWND hwnd, bool notifyBackend);
bool showWindowCore(HWND hwnd, int command);
// Enables or disables the window (WM_ENABLE; a disabled window loses the focus). True when
// it was disabled before; false for a bad handle.
bool enableWindowCore(HWND hwnd, bool enable);
// The window procedure of `hwnd`, called directly.
LRESULT sendMessageCore(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// WM_COMMAND to the parent of a control: sent, or posted for what the user did (so a
// dialog procedure never runs inside the window system's event handling).
void notifyParent(HWND control, WORD code, bool post = false);
void setWindowTextCore(Window& w, const std::string& text);

// ---- the window tree
// Whether `hwnd` is a child, grandchild ... of `ancestor` (owned windows are not).
bool isDescendant(HWND ancestor, HWND hwnd);
// Whether the window and every parent up to its top-level window are visible.
bool isShownWithParents(HWND hwnd);
// The window in a GW_* relation to `hwnd`: its owner, first child, or a sibling in creation
// order (the Z order); 0 when there is none.
HWND relatedWindow(HWND hwnd, UINT relation);
// The screen position of a window's client origin.
POINT clientOrigin(HWND hwnd);
// The first top-level window (not being destroyed) of the class (upper-case key) and with
// the title (case-insensitive); an absent one matches any. 0 when none.
HWND findTopLevelWindow(const std::optional<std::string>& classKey, const std::optional<std::string>& title);

// ---- a window's words and longs
// A GWW_* field or 2 extra bytes at offset >= 0 (little-endian); 0 out of range. Set returns
// the old value.
WORD windowWord(Window& w, int offset);
WORD setWindowWordCore(Window& w, int offset, WORD value);
// GWL_STYLE, GWL_EXSTYLE or 4 extra bytes. Setting the style sets the visible flag from
// WS_VISIBLE and tells the backend of a control; DWL_MSGRESULT of a dialog is also its
// message result.
LONG windowLong(Window& w, int offset);
LONG setWindowLongCore(Window& w, int offset, LONG value);

// ---- system metrics
// Window rectangle from the client rectangle and back, for a style and menu.
RECT nonClientInsets(DWORD style, DWORD exStyle, bool hasMenu);

// ---- palette messages (PaletteMessages.cpp)
// Makes the drawing layer report foreground realizations that change the system palette.
void listenForPaletteChanges();
// WM_QUERYNEWPALETTE to a top-level window just activated, on the palette display.
void queryNewPalette(HWND hwnd);

// ---- painting
void invalidate(HWND hwnd, const gdi::Rect* rect, bool erase);
// Paints the background of `rect` now: WM_ERASEBKGND on a DC clipped to it. False when the
// window did not erase it.
bool eraseNow(HWND hwnd, const gdi::Rect& rect);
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
