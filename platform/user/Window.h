// A window: its class, procedure, styles, place, text, client-area framebuffer and DCs,
// update rectangle, children, and the dialog or control data it carries.
//
// Rules:
// - a window's handle stays valid from CreateWindow until the end of DestroyWindow; core code
//   never keeps a Window* across a call of a window procedure (the procedure may destroy the
//   window), it looks the handle up again;
// - rect is in screen coordinates for a top-level window and in the parent's client
//   coordinates for a child; client is the client area in the same coordinates;
// - framebuffer, when present, has the client area's size (at least 1 x 1) in the display's
//   format; every DC of the window draws into it.
#pragma once

#include "platform/gdi/Geometry.h"
#include "platform/gdi/Surface.h"
#include "platform/user/ControlState.h"
#include "platform/user/User.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plt::user {

struct WindowClass;

struct DialogData {
    DLGPROC proc = nullptr;
    int result = 0;
    bool ended = false;
    bool modal = false;
    WORD defId = IDOK;
    LRESULT msgResult = 0;
    int baseX = 6;  // pixels per 4 horizontal dialog units
    int baseY = 13; // pixels per 8 vertical dialog units
    HWND lastFocus = 0;
};

class Window {
public:
    HWND hwnd = 0;
    WindowClass* windowClass = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = 0; // children only
    HWND owner = 0;  // top-level windows only
    WORD id = 0;     // children only
    HMENU menu = 0;  // top-level windows only
    HINSTANCE instance = 0;
    std::string text;
    RECT rect{};
    RECT client{};
    std::vector<BYTE> extra;

    std::shared_ptr<gdi::Surface> framebuffer;
    HDC ownDc = 0;
    std::vector<HDC> lentDcs; // from GetDC or BeginPaint, not yet released

    gdi::Rect update; // client coordinates; empty when valid
    bool eraseNeeded = false;

    bool visible = false;
    bool enabled = true;
    bool minimized = false;
    bool maximized = false;
    bool destroying = false;
    // A stand-in for another program's window (DdeLink.h): messages to it go to that program.
    bool remote = false;

    std::vector<HWND> children; // creation order: the tab and Z order

    std::unique_ptr<DialogData> dialog;
    std::unique_ptr<ControlState> control;

    // Set by SetWindowProgress: what the window system's progress bar shows over the window.
    struct Progress {
        UINT done = 0;
        UINT total = 0;
    };
    std::optional<Progress> progress;

    // Set while the window is shown full screen (SetWindowFullScreen): what it goes back to.
    struct Restore {
        DWORD style = 0;
        RECT rect{};
        HMENU menu = 0;
    };
    std::optional<Restore> fullScreen;

    bool isChild() const { return (style & WS_CHILD) != 0; }
    int clientWidth() const { return client.right - client.left; }
    int clientHeight() const { return client.bottom - client.top; }
};

} // namespace plt::user
