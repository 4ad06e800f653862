// The BUTTON class: push, default push, check box, radio button, three-state and group box.
// A click (from the backend, the space bar or the mouse) changes an auto button's check and
// sends BN_CLICKED.
#include "platform/user/Backend.h"
#include "platform/user/Internal.h"
#include "platform/user/NativeEvents.h"

namespace plt::user {

namespace {

DWORD typeOf(const Window& w)
{
    return w.style & 0x0F;
}

bool isCheckable(DWORD type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_3STATE
        || type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON;
}

bool isRadio(const Window& w)
{
    return w.control && w.control->kind == ControlKind::Button
        && (typeOf(w) == BS_RADIOBUTTON || typeOf(w) == BS_AUTORADIOBUTTON);
}

void setCheck(HWND hwnd, UINT check)
{
    Window* w = userState().window(hwnd);
    if (!w || !w->control || !isCheckable(typeOf(*w)))
        return;
    const DWORD type = typeOf(*w);
    const UINT most = (type == BS_3STATE || type == BS_AUTO3STATE) ? BST_INDETERMINATE : BST_CHECKED;
    const UINT value = check > most ? most : check;
    if (w->control->check != value) {
        w->control->check = value;
        backend().controlChanged(hwnd);
    }
}

} // namespace

void checkInGroup(HWND button)
{
    UserState& s = userState();
    const Window* b = s.window(button);
    if (!b || !b->isChild())
        return;
    const Window* parent = s.window(b->parent);
    if (!parent)
        return;
    // The group runs from the nearest WS_GROUP at or before the button to the next WS_GROUP.
    const std::vector<HWND> list = parent->children;
    std::size_t at = 0;
    while (at < list.size() && list[at] != button)
        ++at;
    std::size_t start = at;
    while (start > 0 && !(s.window(list[start])->style & WS_GROUP))
        --start;
    std::size_t end = at + 1;
    while (end < list.size() && !(s.window(list[end])->style & WS_GROUP))
        ++end;
    for (std::size_t i = start; i < end; ++i) {
        const Window* w = s.window(list[i]);
        if (w && isRadio(*w))
            setCheck(list[i], list[i] == button ? BST_CHECKED : BST_UNCHECKED);
    }
}

void clickButton(HWND hwnd, bool post)
{
    Window* w = userState().window(hwnd);
    if (!w || !w->control || w->control->kind != ControlKind::Button || !w->enabled)
        return;
    switch (typeOf(*w)) {
    case BS_AUTOCHECKBOX: setCheck(hwnd, w->control->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
    case BS_AUTO3STATE: setCheck(hwnd, (w->control->check + 1) % 3); break;
    case BS_AUTORADIOBUTTON: checkInGroup(hwnd); break;
    case BS_GROUPBOX: return;
    default: break;
    }
    notifyParent(hwnd, BN_CLICKED, post);
}

LRESULT buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = userState().window(hwnd);
    if (!w || !w->control)
        return DefWindowProc(hwnd, message, wParam, lParam);
    ControlState& c = *w->control;
    switch (message) {
    case BM_GETCHECK:
        return isCheckable(typeOf(*w)) ? LRESULT(c.check) : 0;
    case BM_SETCHECK:
        setCheck(hwnd, wParam);
        return 0;
    case BM_GETSTATE:
        return LRESULT(c.check | (c.pushed ? 0x0004u : 0u));
    case BM_SETSTATE:
        c.pushed = wParam != 0;
        backend().controlChanged(hwnd);
        return 0;
    case BM_SETSTYLE:
        w->style = (w->style & ~DWORD(0xFF)) | (wParam & 0xFF);
        backend().controlChanged(hwnd);
        return 0;
    case WM_GETDLGCODE: {
        const DWORD type = typeOf(*w);
        if (type == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        return type == BS_GROUPBOX ? DLGC_STATIC : DLGC_BUTTON;
    }
    case WM_KEYUP:
        if (wParam == VK_SPACE)
            clickButton(hwnd, false);
        return 0;
    case WM_LBUTTONUP:
        clickButton(hwnd, false);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (typeOf(*w) == BS_USERBUTTON || typeOf(*w) == BS_RADIOBUTTON || typeOf(*w) == BS_AUTORADIOBUTTON)
            notifyParent(hwnd, BN_DOUBLECLICKED);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace plt::user
