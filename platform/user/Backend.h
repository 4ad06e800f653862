// The window system under the core. The core calls a Backend for everything the user sees
// and for waiting; the backend reports the user's actions back through NativeEvents.h. The
// core's records (UserState.h) are the truth: a backend reads a window's place, text, menu,
// framebuffer and control state from there whenever the core tells it something changed.
//
// Every call is made on the GUI thread except wake(), which any thread may call.
#pragma once

#include "platform/user/DialogUnits.h"
#include "platform/user/User.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace plt::user {

struct OpenFileRequest {
    HWND owner = 0;
    std::vector<std::pair<std::string, std::string>> filters; // (description, "*.BMP;*.DIB")
    int filterIndex = 1;                                         // 1-based
    std::string initialDirectory;
    std::string initialFile;
    std::string title;
    bool fileMustExist = false;
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual const char* name() const = 0;

    // A window made by the core (top-level, dialog, control or custom child).
    virtual void createWindow(HWND hwnd) = 0;
    // Called before the core forgets the window; its children are destroyed first.
    virtual void destroyWindow(HWND hwnd) = 0;
    virtual void showWindow(HWND hwnd, bool visible) = 0;
    virtual void windowMoved(HWND hwnd) = 0;
    virtual void textChanged(HWND hwnd) = 0;
    virtual void menuChanged(HWND hwnd) = 0;
    virtual void enableWindow(HWND hwnd, bool enabled) = 0;
    virtual void setFocus(HWND hwnd) = 0;
    virtual void activate(HWND hwnd) = 0;
    // A control's ControlState (or its style) changed.
    virtual void controlChanged(HWND hwnd) = 0;
    // The window's progress (Window::progress) changed; a backend without progress bars
    // leaves the window's own drawing to show it.
    virtual void progressChanged(HWND) {}
    // The top-level window went full screen or back (Window::fullScreen); the core has set its
    // style, menu and place already. A window system with its own full-screen mode uses it
    // and reports the client size it gives.
    virtual void fullScreenChanged(HWND) {}
    // The screen the window is on (screen coordinates), the primary one for no window: what
    // the window covers full screen, and where a window placed for the user is centred.
    // Without screens of its own a backend has the virtual screen's.
    virtual RECT screenOf(HWND hwnd);
    // The dialog units a template's controls are laid out in: those of the font the backend
    // shows the dialog's text in, so that the text fits its controls. Without fonts of its own
    // a backend keeps the template's font metrics.
    virtual DialogBaseUnits dialogBaseUnits(const DialogTemplate& t) { return baseUnitsOf(t); }
    // The rectangle (client coordinates) of the window's framebuffer changed.
    virtual void present(HWND hwnd, const RECT& rect) = 0;
    // The rectangles of a region (client coordinates, banded: sorted by top then left, not
    // overlapping, each band's rectangles of one height and apart) changed, all at once.
    virtual void presentRegion(HWND hwnd, std::span<const RECT> rects)
    {
        for (const RECT& r : rects)
            present(hwnd, r);
    }
    // Every window's framebuffer is to be shown again (the system palette changed).
    virtual void presentAll() = 0;
    virtual void setCursor(HCURSOR cursor) = 0;
    // The frames per second of the screen the windows are shown on (whole, at least 1).
    virtual int refreshRate() const { return 60; }

    // Handles what the window system has pending, without waiting.
    virtual void processEvents() = 0;
    // Waits until the window system has something, wake() is called, or `timeoutMs` passed
    // (-1: no time limit). A wake() made before the wait ends the wait at once.
    virtual void waitForEvents(int timeoutMs) = 0;
    virtual void wake() = 0;

    // The IDOK ... IDNO of the button chosen. A backend that shows a box modally runs
    // runModalLoop() meanwhile so the program's windows keep working.
    virtual int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) = 0;
    // The chosen path, or nullopt when cancelled.
    virtual std::optional<std::string> openFileName(const OpenFileRequest& request) = 0;
    virtual void beep(UINT type) = 0;
};

Backend& backend();
// Replaces the backend; the core's windows are not carried over (choose it at start).
void setBackend(std::unique_ptr<Backend> backend);
// The default: no window system.
void useHeadlessBackend();

} // namespace plt::user
