#include "platform/user/NativeEvents.h"

#include "platform/user/Backend.h"
#include "platform/user/Internal.h"
#include "platform/user/ModalLoops.h"
#include "platform/user/controls/ListItems.h"

#include <algorithm>
#include <cstdint>

namespace plt::user {

namespace {

Window* usable(HWND hwnd)
{
    Window* w = userState().window(hwnd);
    return (w && !w->destroying) ? w : nullptr;
}

} // namespace

void nativeKey(HWND hwnd, UINT message, WPARAM virtualKey, char character, bool autoRepeat)
{
    UserState& s = userState();
    const Window* w = usable(hwnd);
    if (!w || !w->enabled)
        return;
    // Keys go to the focus when it lies in the window that received them.
    const HWND target = (s.focus && (s.focus == hwnd || IsChild(hwnd, s.focus))) ? s.focus : hwnd;
    const bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
    const bool system = message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
    DWORD lParam = 1u | (DWORD(static_cast<unsigned char>(character)) << 16);
    if (system)
        lParam |= DWORD(1) << 29;
    if (autoRepeat || up)
        lParam |= DWORD(1) << 30;
    if (up)
        lParam |= DWORD(1) << 31;
    PostMessage(target, message, virtualKey, LPARAM(lParam));
}

void nativeMouse(HWND hwnd, UINT message, int x, int y, WPARAM keys)
{
    UserState& s = userState();
    const Window* w = usable(hwnd);
    if (!w || message < WM_MOUSEFIRST || message > WM_MOUSELAST)
        return;
    POINT screen{x, y};
    ClientToScreen(hwnd, &screen);
    setCursorPosition(screen.x, screen.y);
    HWND target = hwnd;
    if (s.capture && s.capture != hwnd && s.window(s.capture)) {
        target = s.capture;
        POINT p = screen;
        ScreenToClient(target, &p);
        x = p.x;
        y = p.y;
    }
    const Window* t = s.window(target);
    if (!t->enabled)
        return;
    const bool doubleClick = message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
    if (doubleClick && !(t->windowClass && (t->windowClass->style & CS_DBLCLKS)))
        message -= 2; // a second button-down
    PostMessage(target, message, keys, MAKELPARAM(WORD(x), WORD(y)));
}

void nativeWheel(HWND hwnd, int delta, int x, int y)
{
    const Window* w = usable(hwnd);
    if (!w || !w->enabled || delta == 0)
        return;
    POINT screen{x, y};
    ClientToScreen(hwnd, &screen);
    const int turn = std::clamp(delta, int(INT16_MIN), int(INT16_MAX));
    PostMessage(hwnd, WM_MOUSEWHEEL, WPARAM(std::int16_t(turn)), MAKELPARAM(WORD(screen.x), WORD(screen.y)));
}

void nativeClientResized(HWND hwnd, int width, int height)
{
    const Window* w = usable(hwnd);
    if (!w || width < 0 || height < 0)
        return;
    const RECT insets = nonClientInsets(w->style, w->exStyle, !w->isChild() && w->menu != 0);
    const RECT r{w->rect.left, w->rect.top, w->rect.left + insets.left + width + insets.right,
        w->rect.top + insets.top + height + insets.bottom};
    setWindowRect(hwnd, r, true, false);
}

void nativeMoved(HWND hwnd, int x, int y)
{
    const Window* w = usable(hwnd);
    if (!w)
        return;
    const RECT r{x, y, x + (w->rect.right - w->rect.left), y + (w->rect.bottom - w->rect.top)};
    setWindowRect(hwnd, r, false, false);
}

void nativeClose(HWND hwnd)
{
    const Window* w = usable(hwnd);
    if (w && !w->isChild())
        requestClose(hwnd);
}

void nativeActivated(HWND hwnd)
{
    if (hwnd != 0 && !usable(hwnd))
        return;
    setActive(hwnd, false);
}

void nativeFocus(HWND hwnd)
{
    const Window* w = usable(hwnd);
    if (w && w->enabled)
        setFocusTo(hwnd, false);
}

void nativeMenuOpening(HWND hwnd)
{
    const Window* w = usable(hwnd);
    if (w && !w->isChild() && w->menu)
        sendMessageCore(hwnd, WM_INITMENU, w->menu, 0);
}

void nativeMenuCommand(HWND hwnd, UINT id)
{
    const Window* w = usable(hwnd);
    if (w && w->enabled)
        PostMessage(hwnd, WM_COMMAND, WPARAM(id), 0);
}

void nativeEditChanged(HWND edit, const std::string& text)
{
    const Window* w = usable(edit);
    if (w && w->control && w->control->kind == ControlKind::Edit)
        editTextChanged(edit, text);
}

void nativeButtonClicked(HWND button)
{
    if (usable(button))
        clickButton(button, true);
}

void nativeListSelected(HWND list, int index)
{
    Window* w = usable(list);
    if (!w || !w->control || w->control->kind != ControlKind::ListBox)
        return;
    const int next = items::valid(*w->control, index) ? index : -1;
    if (next == w->control->current)
        return;
    w->control->current = next;
    if (w->style & LBS_NOTIFY)
        notifyParent(list, LBN_SELCHANGE, true);
}

void nativeListDoubleClicked(HWND list, int index)
{
    Window* w = usable(list);
    if (!w || !w->control || w->control->kind != ControlKind::ListBox || !items::valid(*w->control, index))
        return;
    w->control->current = index;
    if (w->style & LBS_NOTIFY)
        notifyParent(list, LBN_DBLCLK, true);
}

void nativeComboSelected(HWND combo, int index)
{
    Window* w = usable(combo);
    if (!w || !w->control || w->control->kind != ControlKind::ComboBox)
        return;
    const int next = items::valid(*w->control, index) ? index : -1;
    if (next == w->control->current)
        return;
    w->control->current = next;
    w->text = next >= 0 ? w->control->items[std::size_t(next)].text : std::string();
    notifyParent(combo, CBN_SELCHANGE, true);
}

} // namespace plt::user
