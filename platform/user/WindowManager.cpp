// The window manager's core: the window objects and their tree (parents, owners, children in
// creation order, which is the tab and Z order), making and destroying windows, placing,
// showing, activating, focusing and enabling them, and a window's text, words and longs.
// The facade calls are in WindowApi.cpp and WindowClassApi.cpp; the frame metrics are in
// SystemMetrics.cpp.
#include "platform/gdi/GdiState.h"
#include "platform/user/Backend.h"
#include "platform/user/Internal.h"
#include "platform/user/PointerTokens.h"
#include "platform/user/Resources.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace plt::user {

namespace {

int clampCoordinate(int v)
{
    return std::clamp(v, -32768, 32767);
}

int clampExtent(int v)
{
    return std::clamp(v, 0, plt::gdi::Surface::kMaxSide);
}

std::shared_ptr<plt::gdi::Surface> makeFramebuffer(int width, int height)
{
    std::shared_ptr<plt::gdi::Surface> fb
        = plt::gdi::Surface::create(std::max(width, 1), std::max(height, 1), plt::gdi::gdiState().display.format());
    if (fb)
        fb->keepDrawnArea(); // the window system shows what is drawn on it, and only that
    return fb;
}

bool isControlClass(const WindowClass& c, ControlKind& kind)
{
    return c.system && controlKindOfClass(c.key, kind);
}

// The top-level window a window belongs to.
HWND topLevelOf(HWND hwnd)
{
    UserState& s = userState();
    Window* w = s.window(hwnd);
    while (w && w->isChild() && s.window(w->parent)) {
        hwnd = w->parent;
        w = s.window(hwnd);
    }
    return w ? hwnd : 0;
}

void copyOverlap(const plt::gdi::Surface& from, plt::gdi::Surface& to)
{
    const int w = std::min(from.width(), to.width());
    const int h = std::min(from.height(), to.height());
    const std::size_t bytes = std::size_t(w) * std::size_t(plt::gdi::bytesPerPixel(to.format()));
    for (int y = 0; y < h; ++y)
        std::memcpy(to.row(y), from.row(y), bytes);
}

// Points every DC of the window at its new framebuffer, keeping each DC's state.
void retargetDcs(Window& w)
{
    auto& dcs = plt::gdi::gdiState().dcs;
    auto retarget = [&](HDC hdc) {
        plt::gdi::DeviceContext* dc = dcs.get(hdc);
        if (!dc)
            return;
        plt::gdi::DeviceContext fresh(w.framebuffer);
        fresh.state() = dc->state();
        fresh.savedStates() = dc->savedStates();
        *dc = std::move(fresh);
    };
    if (w.ownDc)
        retarget(w.ownDc);
    for (HDC hdc : w.lentDcs)
        retarget(hdc);
}

} // namespace

HWND createWindow(const CreateParams& p)
{
    UserState& s = userState();
    WindowClass* cls = s.classes.find(p.className, p.instance);
    if (!cls)
        return 0;
    const bool child = (p.style & WS_CHILD) != 0;
    if (child && !s.window(p.parent))
        return 0;
    if (!child && p.parent != 0 && !s.window(p.parent))
        return 0;

    auto w = std::make_unique<Window>();
    w->windowClass = cls;
    w->proc = cls->proc;
    w->style = p.style & ~WS_VISIBLE;
    w->exStyle = p.exStyle;
    w->instance = p.instance;
    w->text = p.text;
    w->extra.assign(std::size_t(cls->wndExtra), 0);
    w->enabled = !(p.style & WS_DISABLED);
    if (child) {
        w->parent = p.parent;
        w->id = p.menu;
    } else {
        w->owner = p.parent ? topLevelOf(p.parent) : 0;
        w->menu = p.menu;
    }
    if (p.dialog)
        w->dialog = std::make_unique<DialogData>(*p.dialog);
    ControlKind kind{};
    if (isControlClass(*cls, kind))
        w->control = std::make_unique<ControlState>(kind);

    // Class menu for top-level windows made without one.
    bool ownsMenu = false;
    if (!child && w->menu == 0 && !cls->menu.empty()) {
        w->menu = menuFromTemplate(cls->instance, cls->menu);
        ownsMenu = w->menu != 0;
    }
    if (!child && w->menu != 0 && !s.menus.get(w->menu))
        return 0;

    // Place: CW_USEDEFAULT gives a staggered default place and three quarters of the screen.
    const auto& display = plt::gdi::gdiState().display.config();
    int x = p.x, y = p.y, cx = p.cx, cy = p.cy;
    if (!child && x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    } else if (x == CW_USEDEFAULT) {
        x = y = 0;
    }
    if (cx == CW_USEDEFAULT) {
        cx = child ? 0 : display.width * 3 / 4;
        cy = child ? 0 : display.height * 3 / 4;
    }
    RECT insets = nonClientInsets(w->style, w->exStyle, w->menu != 0);
    if (!child && (p.style & WS_MAXIMIZE)) {
        w->maximized = true;
        // The frame lies off the screen; caption and menu bar stay on it.
        x = -insets.left;
        y = -insets.left;
        cx = display.width + insets.left + insets.right;
        cy = display.height + insets.left + insets.bottom;
    }
    x = clampCoordinate(x);
    y = clampCoordinate(y);
    cx = clampExtent(cx);
    cy = clampExtent(cy);
    w->rect = RECT{x, y, x + cx, y + cy};
    w->client = RECT{x + insets.left, y + insets.top, std::max(x + insets.left, x + cx - insets.right),
        std::max(y + insets.top, y + cy - insets.bottom)};
    if (!w->control) {
        w->framebuffer = makeFramebuffer(w->clientWidth(), w->clientHeight());
        if (!w->framebuffer) {
            if (ownsMenu)
                destroyMenuCore(w->menu);
            return 0;
        }
    }

    const HWND hwnd = s.windows.insert(std::move(w));
    if (hwnd == 0)
        return 0;
    Window* made = s.window(hwnd);
    made->hwnd = hwnd;
    ++cls->windows;
    if (child)
        s.window(p.parent)->children.push_back(hwnd);
    backend().createWindow(hwnd);

    CREATESTRUCT cs;
    cs.lpCreateParams = const_cast<void*>(p.param);
    cs.hInstance = p.instance;
    cs.hMenu = p.menu;
    cs.hwndParent = p.parent;
    cs.x = made->rect.left;
    cs.y = made->rect.top;
    cs.cx = made->rect.right - made->rect.left;
    cs.cy = made->rect.bottom - made->rect.top;
    cs.style = LONG(p.style);
    cs.lpszName = p.text.c_str();
    cs.lpszClass = p.className.c_str();
    cs.dwExStyle = p.exStyle;
    {
        ScopedPointerToken token(&cs);
        if (!sendMessageCore(hwnd, WM_NCCREATE, 0, token.token())) {
            destroyWindow(hwnd);
            return 0;
        }
        if (!s.window(hwnd))
            return 0;
        if (sendMessageCore(hwnd, WM_CREATE, 0, token.token()) == -1) {
            destroyWindow(hwnd);
            return 0;
        }
    }
    if (!s.window(hwnd))
        return 0;
    Window* w2 = s.window(hwnd);
    const RECT client = w2->client;
    sendMessageCore(hwnd, WM_SIZE, w2->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
        MAKELPARAM(WORD(client.right - client.left), WORD(client.bottom - client.top)));
    sendMessageCore(hwnd, WM_MOVE, 0, MAKELPARAM(WORD(client.left), WORD(client.top)));
    if (s.window(hwnd) && (p.style & WS_VISIBLE))
        showWindowCore(hwnd, (p.style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
    return s.window(hwnd) ? hwnd : 0;
}

bool destroyWindow(HWND hwnd)
{
    UserState& s = userState();
    Window* w = s.window(hwnd);
    if (!w || w->destroying || w->remote) // another program's window is not ours to destroy
        return false;
    w->destroying = true;

    // Owned top-level windows go first.
    std::vector<HWND> owned;
    s.windows.forEach([&](std::uint16_t h, const Window& o) {
        if (!o.isChild() && o.owner == hwnd)
            owned.push_back(h);
    });
    for (HWND h : owned)
        destroyWindow(h);

    if ((w = s.window(hwnd)) && w->visible) {
        w->visible = false;
        backend().showWindow(hwnd, false);
    }
    if (s.capture == hwnd)
        s.capture = 0;
    if (s.focus == hwnd || isDescendant(hwnd, s.focus))
        s.focus = 0;
    if (s.active == hwnd) {
        w = s.window(hwnd);
        const HWND owner = w ? w->owner : 0;
        s.active = 0;
        if (owner && s.window(owner) && s.window(owner)->visible)
            setActive(owner, true);
    }

    sendMessageCore(hwnd, WM_DESTROY, 0, 0);
    if ((w = s.window(hwnd))) {
        const std::vector<HWND> children = w->children;
        for (HWND c : children)
            destroyWindow(c);
    }
    sendMessageCore(hwnd, WM_NCDESTROY, 0, 0);

    w = s.window(hwnd);
    if (!w)
        return true;
    s.timers.killAll(hwnd);
    messageQueue().purge(hwnd);
    releaseWindowDcs(*w);
    if (!w->isChild() && w->menu)
        destroyMenuCore(w->menu);
    if (w->isChild())
        if (Window* parent = s.window(w->parent))
            std::erase(parent->children, hwnd);
    backend().destroyWindow(hwnd);
    if (w->windowClass)
        --w->windowClass->windows;
    if (s.focus == hwnd)
        s.focus = 0;
    s.windows.remove(hwnd);
    return true;
}

void setWindowRect(HWND hwnd, const RECT& requested, bool repaint, bool notifyBackend)
{
    UserState& s = userState();
    Window* w = s.window(hwnd);
    if (!w)
        return;
    RECT r{clampCoordinate(requested.left), clampCoordinate(requested.top), 0, 0};
    r.right = r.left + clampExtent(requested.right - requested.left);
    r.bottom = r.top + clampExtent(requested.bottom - requested.top);
    const RECT insets = nonClientInsets(w->style, w->exStyle, !w->isChild() && w->menu != 0);
    const RECT client{r.left + insets.left, r.top + insets.top, std::max(r.left + insets.left, r.right - insets.right),
        std::max(r.top + insets.top, r.bottom - insets.bottom)};
    const bool moved = client.left != w->client.left || client.top != w->client.top;
    const bool sized = (client.right - client.left) != w->clientWidth() || (client.bottom - client.top) != w->clientHeight();
    if (sized && w->framebuffer) {
        auto fb = makeFramebuffer(client.right - client.left, client.bottom - client.top);
        if (!fb)
            return; // out of memory: the window keeps its size
        copyOverlap(*w->framebuffer, *fb);
        w->framebuffer = std::move(fb);
        retargetDcs(*w);
    }
    const int oldWidth = w->clientWidth();
    const int oldHeight = w->clientHeight();
    w->rect = r;
    w->client = client;
    if (notifyBackend)
        backend().windowMoved(hwnd);
    if (sized) {
        const UINT cs = w->windowClass ? w->windowClass->style : 0;
        // The window system's own invalidation erases before the call returns, and only what
        // needs it; a WM_PAINT handled later (in the middle of a transition, say) erases nothing.
        const plt::gdi::Rect all{0, 0, client.right - client.left, client.bottom - client.top};
        const plt::gdi::Rect right{oldWidth, 0, all.right, all.bottom};
        const plt::gdi::Rect bottom{0, oldHeight, all.right, all.bottom};
        if (repaint && (cs & (CS_HREDRAW | CS_VREDRAW))) {
            invalidate(hwnd, nullptr, false);
            eraseNow(hwnd, all);
        } else if (repaint) {
            for (const plt::gdi::Rect& strip : {right, bottom})
                if (!strip.empty()) {
                    invalidate(hwnd, &strip, false);
                    eraseNow(hwnd, strip);
                }
        }
        if (!(w = s.window(hwnd)))
            return;
        sendMessageCore(hwnd, WM_SIZE, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
            MAKELPARAM(WORD(client.right - client.left), WORD(client.bottom - client.top)));
    }
    if (moved && s.window(hwnd))
        sendMessageCore(hwnd, WM_MOVE, 0, MAKELPARAM(WORD(client.left), WORD(client.top)));
}

void setActive(HWND hwnd, bool notifyBackend)
{
    UserState& s = userState();
    if (hwnd)
        hwnd = topLevelOf(hwnd);
    if (s.active == hwnd)
        return;
    const HWND old = s.active;
    s.active = hwnd;
    if (old && s.window(old))
        sendMessageCore(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(0, 0));
    if (hwnd && s.window(hwnd)) {
        if (notifyBackend)
            backend().activate(hwnd);
        sendMessageCore(hwnd, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(0, 0));
        if (s.active == hwnd)
            queryNewPalette(hwnd);
    }
}

void setFocusTo(HWND hwnd, bool notifyBackend)
{
    UserState& s = userState();
    const HWND old = s.focus;
    if (old == hwnd)
        return;
    s.focus = hwnd;
    if (old && s.window(old))
        sendMessageCore(old, WM_KILLFOCUS, hwnd, 0);
    if (hwnd && s.window(hwnd) && s.focus == hwnd) {
        if (notifyBackend)
            backend().setFocus(hwnd);
        sendMessageCore(hwnd, WM_SETFOCUS, old, 0);
    }
}

bool showWindowCore(HWND hwnd, int command)
{
    UserState& s = userState();
    Window* w = s.window(hwnd);
    if (!w)
        return false;
    const bool wasVisible = w->visible;
    const bool show = command != SW_HIDE;
    const bool activate = show && !w->isChild() && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE
        && command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE;
    if (show != wasVisible) {
        sendMessageCore(hwnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
        if (!(w = s.window(hwnd)))
            return wasVisible;
        w->visible = show;
        if (show)
            w->style |= WS_VISIBLE;
        else
            w->style &= ~WS_VISIBLE;
        backend().showWindow(hwnd, show);
        if (show) {
            invalidate(hwnd, nullptr, false);
            eraseNow(hwnd, plt::gdi::Rect{0, 0, w->clientWidth(), w->clientHeight()});
        }
    }
    if (!(w = s.window(hwnd)))
        return wasVisible;
    if (command == SW_SHOWMINIMIZED || command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE)
        w->minimized = true;
    else if (command == SW_SHOWMAXIMIZED && !w->maximized && !w->isChild()) {
        w->minimized = false;
        w->maximized = true;
        const auto& display = plt::gdi::gdiState().display.config();
        const RECT insets = nonClientInsets(w->style, w->exStyle, w->menu != 0);
        setWindowRect(hwnd, RECT{-insets.left, -insets.left, display.width + insets.right, display.height + insets.bottom}, true, true);
    } else if (command == SW_RESTORE || command == SW_SHOWNORMAL) {
        w->minimized = false;
    }
    if (activate)
        setActive(hwnd, true);
    if (!show && s.active == hwnd) {
        w = s.window(hwnd);
        setActive(w && w->owner ? w->owner : 0, true);
    }
    return wasVisible;
}

void setWindowTextCore(Window& w, const std::string& text)
{
    w.text = text;
    if (w.control)
        backend().controlChanged(w.hwnd);
    else
        backend().textChanged(w.hwnd);
}

bool enableWindowCore(HWND hwnd, bool enable)
{
    UserState& s = userState();
    Window* w = s.window(hwnd);
    if (!w)
        return false;
    const bool wasDisabled = !w->enabled;
    if (w->enabled != enable) {
        w->enabled = enable;
        if (enable)
            w->style &= ~WS_DISABLED;
        else
            w->style |= WS_DISABLED;
        backend().enableWindow(hwnd, enable);
        if (!enable && (s.focus == hwnd))
            setFocusTo(0, true);
        sendMessageCore(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    }
    return wasDisabled;
}

// ---- the window tree ---------------------------------------------------------------------

bool isDescendant(HWND ancestor, HWND hwnd)
{
    UserState& s = userState();
    const Window* w = s.window(hwnd);
    while (w && w->isChild()) {
        if (w->parent == ancestor)
            return true;
        w = s.window(w->parent);
    }
    return false;
}

bool isShownWithParents(HWND hwnd)
{
    UserState& s = userState();
    for (const Window* w = s.window(hwnd); w; w = w->isChild() ? s.window(w->parent) : nullptr)
        if (!w->visible)
            return false;
    return s.window(hwnd) != nullptr;
}

HWND relatedWindow(HWND hwnd, UINT relation)
{
    UserState& s = userState();
    const Window* w = s.window(hwnd);
    if (!w)
        return 0;
    if (relation == GW_OWNER)
        return w->isChild() ? 0 : w->owner;
    if (relation == GW_CHILD)
        return w->children.empty() ? 0 : w->children.front();
    if (!w->isChild())
        return 0;
    const Window* parent = s.window(w->parent);
    if (!parent)
        return 0;
    const auto& list = parent->children;
    auto it = std::find(list.begin(), list.end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return (it != list.end() && it + 1 != list.end()) ? *(it + 1) : 0;
    case GW_HWNDPREV: return (it != list.begin() && it != list.end()) ? *(it - 1) : 0;
    default: return 0;
    }
}

POINT clientOrigin(HWND hwnd)
{
    UserState& s = userState();
    POINT p{};
    for (const Window* w = s.window(hwnd); w; w = w->isChild() ? s.window(w->parent) : nullptr) {
        p.x += w->client.left;
        p.y += w->client.top;
    }
    return p;
}

HWND findTopLevelWindow(const std::optional<std::string>& classKey, const std::optional<std::string>& title)
{
    HWND found = 0;
    userState().windows.forEach([&](std::uint16_t hwnd, const Window& w) {
        if (found || w.isChild() || w.destroying || w.remote)
            return;
        if (classKey && (!w.windowClass || w.windowClass->key != *classKey))
            return;
        if (title && !equalsIgnoreCase(w.text, *title))
            return;
        found = hwnd;
    });
    return found;
}

// ---- a window's words and longs ----------------------------------------------------------

namespace {

// Reads or writes `bytes` bytes of the extra bytes at `offset`, little-endian; false when
// out of range.
bool extraBytes(Window& w, int offset, int bytes, DWORD* read, const DWORD* write)
{
    if (offset < 0 || std::size_t(offset) + std::size_t(bytes) > w.extra.size())
        return false;
    DWORD v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= DWORD(w.extra[std::size_t(offset + i)]) << (8 * i);
    if (read)
        *read = v;
    if (write)
        for (int i = 0; i < bytes; ++i)
            w.extra[std::size_t(offset + i)] = BYTE(*write >> (8 * i));
    return true;
}

} // namespace

WORD windowWord(Window& w, int offset)
{
    switch (offset) {
    case GWW_HINSTANCE: return w.instance;
    case GWW_HWNDPARENT: return w.isChild() ? w.parent : w.owner;
    case GWW_ID: return w.id;
    default: break;
    }
    DWORD v = 0;
    return extraBytes(w, offset, 2, &v, nullptr) ? WORD(v) : WORD(0);
}

WORD setWindowWordCore(Window& w, int offset, WORD value)
{
    if (offset == GWW_ID) {
        return std::exchange(w.id, value);
    }
    DWORD old = 0;
    const DWORD v = value;
    return extraBytes(w, offset, 2, &old, &v) ? WORD(old) : WORD(0);
}

LONG windowLong(Window& w, int offset)
{
    if (offset == GWL_STYLE)
        return LONG(w.style);
    if (offset == GWL_EXSTYLE)
        return LONG(w.exStyle);
    DWORD v = 0;
    return extraBytes(w, offset, 4, &v, nullptr) ? LONG(v) : 0;
}

LONG setWindowLongCore(Window& w, int offset, LONG value)
{
    if (offset == GWL_STYLE) {
        const LONG old = LONG(w.style);
        w.style = DWORD(value);
        w.visible = (w.style & WS_VISIBLE) != 0;
        if (w.control)
            backend().controlChanged(w.hwnd);
        return old;
    }
    if (offset == GWL_EXSTYLE)
        return LONG(std::exchange(w.exStyle, DWORD(value)));
    if (offset == DWL_MSGRESULT && w.dialog && w.extra.size() < 4)
        return LONG(std::exchange(w.dialog->msgResult, value));
    DWORD old = 0;
    const DWORD v = DWORD(value);
    if (!extraBytes(w, offset, 4, &old, &v))
        return 0;
    if (offset == DWL_MSGRESULT && w.dialog)
        w.dialog->msgResult = value;
    return LONG(old);
}

} // namespace plt::user
