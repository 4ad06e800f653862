// Dialogs from templates: making the dialog and its controls, the modal loop, the dialog
// class's default handling, the dialog keys and the calls on dialog items.
#include "platform/user/DialogUnits.h"

#include "platform/user/Backend.h"
#include "platform/user/Internal.h"
#include "platform/user/ModalLoops.h"
#include "platform/user/PointerTokens.h"
#include "platform/user/Resources.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plt::user {

namespace {

int mulDiv(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return int(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

DialogData* dialogOf(HWND hwnd)
{
    Window* w = userState().window(hwnd);
    return w ? w->dialog.get() : nullptr;
}

bool isTabStop(const Window& w)
{
    return (w.style & WS_TABSTOP) && w.visible && w.enabled;
}

bool isPushButton(const Window& w)
{
    if (!w.control || w.control->kind != ControlKind::Button)
        return false;
    const DWORD type = w.style & 0x0F;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

HWND firstTabItem(HWND dialog)
{
    return GetNextDlgTabItem(dialog, 0, FALSE);
}

void focusDefault(HWND dialog)
{
    DialogData* d = dialogOf(dialog);
    if (!d)
        return;
    HWND target = d->lastFocus;
    if (!target || !IsChild(dialog, target))
        target = firstTabItem(dialog);
    if (target)
        setFocusTo(target, true);
}

// Makes the dialog and its controls and sends WM_INITDIALOG; 0 on failure.
HWND createDialogCore(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param, bool modal)
{
    UserState& s = userState();
    if (owner != 0 && !s.window(owner))
        return 0;
    const DialogBaseUnits base = backend().dialogBaseUnits(t);
    DialogData data;
    data.modal = modal;
    data.baseX = base.x;
    data.baseY = base.y;

    const int cx = dluToPixelsX(t.cx, base);
    const int cy = dluToPixelsY(t.cy, base);
    int x = dluToPixelsX(t.x, base);
    int y = dluToPixelsY(t.y, base);
    DWORD style = t.style & ~WS_VISIBLE;
    if (!(style & WS_CHILD))
        style |= WS_POPUP;
    if (!(t.style & DS_ABSALIGN) && owner != 0 && !(style & WS_CHILD)) {
        POINT origin{0, 0};
        ClientToScreen(owner, &origin);
        x += origin.x;
        y += origin.y;
    }
    const RECT insets = nonClientInsets(style, 0, false);

    CreateParams p;
    p.className = t.className.empty() ? std::string(kDialogClassName) : t.className;
    p.text = t.caption;
    p.style = style;
    p.x = x;
    p.y = y;
    p.cx = cx + insets.left + insets.right;
    p.cy = cy + insets.top + insets.bottom;
    p.parent = owner;
    p.instance = instance;
    p.dialog = &data;
    const HWND dialog = createWindow(p);
    if (!dialog)
        return 0;
    if (!dialogOf(dialog)) {
        // A template class whose procedure is not the dialog's: it still needs the data.
        s.window(dialog)->dialog = std::make_unique<DialogData>(data);
    }

    for (const DialogItemTemplate& item : t.items) {
        CreateParams c;
        c.className = item.className;
        c.text = item.text;
        c.style = item.style | WS_CHILD | WS_VISIBLE;
        c.x = dluToPixelsX(item.x, base);
        c.y = dluToPixelsY(item.y, base);
        c.cx = dluToPixelsX(item.cx, base);
        c.cy = dluToPixelsY(item.cy, base);
        c.parent = dialog;
        c.menu = item.id;
        c.instance = instance;
        const HWND control = createWindow(c);
        if (!control) {
            destroyWindow(dialog);
            return 0;
        }
        Window* cw = s.window(control);
        if (cw->control && cw->control->kind == ControlKind::Static && (item.style & 0x0F) == SS_ICON) {
            cw->control->icon = iconFromResource(instance, ResourceId(item.text));
            if (!cw->control->icon)
                cw->control->icon = LoadIcon(0, IDI_APPLICATION);
            // An icon control takes its icon's size, whatever the template says.
            if (const Icon* icon = s.icons.get(cw->control->icon))
                SetWindowPos(control, 0, 0, 0, icon->image.width, icon->image.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            backend().controlChanged(control); // the control was shown before it had its icon
        }
        if (cw->control && cw->control->kind == ControlKind::Button && (item.style & 0x0F) == BS_DEFPUSHBUTTON)
            dialogOf(dialog)->defId = item.id;
    }

    dialogOf(dialog)->proc = proc;
    const HWND first = firstTabItem(dialog);
    const LRESULT setFocus = sendMessageCore(dialog, WM_INITDIALOG, first, param);
    if (!s.window(dialog))
        return 0;
    if (setFocus && first && s.window(first))
        setFocusTo(first, true);
    if (!modal && (t.style & WS_VISIBLE))
        showWindowCore(dialog, SW_SHOW);
    return s.window(dialog) ? dialog : 0;
}

int runModalDialog(HINSTANCE instance, const DialogTemplate* t, HWND owner, DLGPROC proc, LPARAM param)
{
    UserState& s = userState();
    if (!t || !isGuiThread() || (owner != 0 && !s.window(owner)))
        return -1;
    // The owner is the top-level window that the dialog disables while it runs.
    HWND top = owner;
    while (top && s.window(top) && s.window(top)->isChild())
        top = s.window(top)->parent;
    const HWND dialog = createDialogCore(instance, *t, top, proc, param, true);
    if (!dialog)
        return -1;
    const bool reenable = top && IsWindowEnabled(top);
    if (reenable)
        EnableWindow(top, FALSE);
    if (DialogData* d = dialogOf(dialog); d && !d->ended)
        showWindowCore(dialog, SW_SHOW);

    // Cut short by the quit message or by a close below the dialog, a dialog that its
    // procedure did not end gives 0.
    bool cutShort = false;
    const ModalLoop loop(dialog);
    for (DialogData* d = dialogOf(dialog); d && !d->ended; d = dialogOf(dialog)) {
        if (loop.ending()) {
            // Ended as Escape ends it: its procedure decides what its cancel means.
            sendMessageCore(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
            cutShort = true;
            break;
        }
        MSG msg;
        const PumpResult r = pumpMessage(msg, MessageFilter{}, true, true);
        ++s.programEpoch;
        if (r == PumpResult::Quit) {
            messageQueue().postQuit(int(msg.wParam)); // the program's own loop ends on it
            cutShort = true;
            break;
        }
        if (r != PumpResult::Message)
            continue;
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            dispatchCore(msg);
        }
    }
    const DialogData* d = dialogOf(dialog);
    const int result = (d && d->ended) ? d->result : (cutShort ? 0 : -1);
    if (reenable && s.window(top))
        EnableWindow(top, TRUE);
    destroyWindow(dialog);
    return result;
}

const DialogTemplate* templateOfHandle(HGLOBAL loaded)
{
    const void* t = LockResource(loaded);
    if (t)
        UnlockResource(loaded);
    return static_cast<const DialogTemplate*>(t);
}

} // namespace

DialogBaseUnits baseUnitsOf(const DialogTemplate& t)
{
    if (!(t.style & DS_SETFONT) || t.pointSize <= 0)
        return DialogBaseUnits{8, 16};
    return DialogBaseUnits{std::max(1, mulDiv(t.pointSize, 6, 8)), std::max(1, mulDiv(t.pointSize, 13, 8))};
}

int dluToPixelsX(int units, const DialogBaseUnits& base)
{
    return mulDiv(units, base.x, 4);
}

int dluToPixelsY(int units, const DialogBaseUnits& base)
{
    return mulDiv(units, base.y, 8);
}

bool dialogKey(HWND dialog, const MSG& msg)
{
    if (msg.message == WM_CHAR && (msg.wParam == VK_ESCAPE || msg.wParam == VK_RETURN || msg.wParam == VK_TAB))
        return true; // the key itself was handled
    if (msg.message != WM_KEYDOWN)
        return false;
    UserState& s = userState();
    const Window* focused = s.window(msg.hwnd);
    const bool multiline = focused && focused->control && focused->control->kind == ControlKind::Edit
        && (focused->style & ES_MULTILINE);
    switch (msg.wParam) {
    case VK_ESCAPE: {
        const HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return true;
        }
        sendMessageCore(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
        return true;
    }
    case VK_RETURN: {
        if (multiline && (focused->style & ES_WANTRETURN))
            return false;
        WORD id = IDOK;
        if (focused && focused->hwnd != dialog && isPushButton(*focused))
            id = focused->id;
        else if (const LRESULT def = sendMessageCore(dialog, DM_GETDEFID, 0, 0); HIWORD(DWORD(def)) == DC_HASDEFID)
            id = LOWORD(DWORD(def));
        const HWND button = GetDlgItem(dialog, id);
        if (button && !IsWindowEnabled(button)) {
            MessageBeep(0);
            return true;
        }
        sendMessageCore(dialog, WM_COMMAND, id, MAKELPARAM(button, BN_CLICKED));
        return true;
    }
    case VK_TAB: {
        const HWND next = GetNextDlgTabItem(dialog, s.focus, FALSE);
        if (next)
            setFocusTo(next, true);
        return true;
    }
    default:
        return false;
    }
}

LRESULT dialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefDlgProc(hwnd, message, wParam, lParam);
}

} // namespace plt::user

using namespace plt::user;

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    UserState& s = userState();
    DialogData* d = dialogOf(dialog);
    if (!d)
        return DefWindowProc(dialog, message, wParam, lParam);
    if (d->proc) {
        d->msgResult = 0;
        const DLGPROC proc = d->proc;
        ++s.programEpoch;
        const BOOL handled = proc(dialog, message, wParam, lParam);
        d = dialogOf(dialog);
        if (!d)
            return handled;
        if (handled) {
            switch (message) {
            case WM_INITDIALOG:
            case WM_CTLCOLOR:
            case WM_GETDLGCODE:
                return handled;
            default:
                return d->msgResult;
            }
        }
    }
    switch (message) {
    case WM_CLOSE: {
        const HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel))
            MessageBeep(0);
        else
            PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
        return 0;
    }
    case DM_GETDEFID:
        return LRESULT(MAKELONG(d->defId, DC_HASDEFID));
    case DM_SETDEFID: {
        const WORD old = d->defId;
        d->defId = wParam;
        // The default button shows as such.
        for (WORD id : {old, WORD(wParam)}) {
            if (const HWND b = GetDlgItem(dialog, id)) {
                Window* bw = s.window(b);
                if (bw && isPushButton(*bw)) {
                    bw->style = (bw->style & ~DWORD(0x0F)) | (id == wParam ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
                    backend().controlChanged(b);
                }
            }
        }
        return TRUE;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (s.focus && IsChild(dialog, s.focus))
                d->lastFocus = s.focus;
        } else {
            focusDefault(dialog);
        }
        return 0;
    case WM_SETFOCUS:
        focusDefault(dialog);
        return 0;
    case WM_NEXTDLGCTL: {
        const HWND next = lParam ? HWND(wParam) : GetNextDlgTabItem(dialog, s.focus, wParam ? TRUE : FALSE);
        if (next && IsChild(dialog, next))
            setFocusTo(next, true);
        return 0;
    }
    case WM_GETDLGCODE:
        return 0;
    default:
        return DefWindowProc(dialog, message, wParam, lParam);
    }
}

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc)
{
    return DialogBoxParam(instance, templateName, owner, proc, LPARAM(0));
}

int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param)
{
    return runModalDialog(instance, findDialog(instance, ResourceId::fromCall(templateName)), owner, proc, param);
}

int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, const void* param)
{
    ScopedPointerToken token(param);
    return DialogBoxParam(instance, templateName, owner, proc, token.token());
}

int DialogBoxIndirect(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC proc)
{
    return runModalDialog(instance, templateOfHandle(dialogTemplate), owner, proc, 0);
}

int DialogBoxIndirectParam(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC proc, const void* param)
{
    ScopedPointerToken token(param);
    return runModalDialog(instance, templateOfHandle(dialogTemplate), owner, proc, token.token());
}

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc)
{
    return CreateDialogParam(instance, templateName, owner, proc, nullptr);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, const void* param)
{
    const DialogTemplate* t = findDialog(instance, ResourceId::fromCall(templateName));
    if (!t || !isGuiThread())
        return 0;
    ScopedPointerToken token(param);
    return createDialogCore(instance, *t, owner, proc, token.token(), false);
}

void EndDialog(HWND dialog, int result)
{
    DialogData* d = dialogOf(dialog);
    if (!d)
        return;
    d->result = result;
    d->ended = true;
    if (!d->modal)
        showWindowCore(dialog, SW_HIDE);
}

HWND GetDlgItem(HWND dialog, int id)
{
    const Window* d = userState().window(dialog);
    if (!d)
        return 0;
    for (HWND c : d->children) {
        const Window* w = userState().window(c);
        if (w && w->id == WORD(id))
            return c;
    }
    return 0;
}

int GetDlgCtrlID(HWND hwnd)
{
    const Window* w = userState().window(hwnd);
    return w && w->isChild() ? w->id : 0;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    if (const HWND item = GetDlgItem(dialog, id))
        SetWindowText(item, text);
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size)
{
    if (buffer && size > 0)
        buffer[0] = '\0';
    const HWND item = GetDlgItem(dialog, id);
    return item ? GetWindowText(item, buffer, size) : 0;
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    char text[16];
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    if (translated)
        *translated = FALSE;
    const HWND item = GetDlgItem(dialog, id);
    if (!item)
        return 0;
    const int length = GetWindowTextLength(item);
    std::string text(std::size_t(std::max(length, 0)) + 1, '\0');
    GetWindowText(item, text.data(), int(text.size()));
    text.resize(std::strlen(text.c_str()));
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    std::size_t end = text.size();
    while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    bool negative = false;
    if (isSigned && i < end && text[i] == '-') {
        negative = true;
        ++i;
    }
    if (i == end)
        return 0;
    long value = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return 0;
        value = value * 10 + (text[i] - '0');
        if (value > 65535)
            return 0;
    }
    if (negative)
        value = -value;
    if (isSigned ? (value < -32768 || value > 32767) : value > 65535)
        return 0;
    if (translated)
        *translated = TRUE;
    return static_cast<UINT>(static_cast<int>(value));
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    const HWND item = GetDlgItem(dialog, id);
    if (!item)
        return FALSE;
    SendMessage(item, BM_SETCHECK, WPARAM(check), LPARAM(0));
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    const HWND item = GetDlgItem(dialog, id);
    return item ? UINT(SendMessage(item, BM_GETCHECK, 0, LPARAM(0))) : 0;
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId)
{
    const Window* d = userState().window(dialog);
    if (!d)
        return FALSE;
    const std::vector<HWND> children = d->children;
    for (HWND c : children) {
        const Window* w = userState().window(c);
        if (w && w->id >= firstId && w->id <= lastId)
            SendMessage(c, BM_SETCHECK, w->id == checkId ? BST_CHECKED : BST_UNCHECKED, LPARAM(0));
    }
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND item = GetDlgItem(dialog, id);
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, const void* pointer)
{
    const HWND item = GetDlgItem(dialog, id);
    return item ? SendMessage(item, message, wParam, pointer) : 0;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg)
{
    if (!msg || !userState().window(dialog))
        return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))
        return FALSE;
    if (!dialogKey(dialog, *msg)) {
        TranslateMessage(msg);
        dispatchCore(*msg);
    }
    return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    UserState& s = userState();
    const Window* d = s.window(dialog);
    if (!d)
        return 0;
    std::vector<HWND> stops;
    for (HWND c : d->children)
        if (const Window* w = s.window(c); w && isTabStop(*w))
            stops.push_back(c);
    if (stops.empty())
        return 0;
    auto it = std::find(stops.begin(), stops.end(), control);
    if (it == stops.end())
        return previous ? stops.back() : stops.front();
    const std::size_t i = std::size_t(it - stops.begin());
    const std::size_t n = stops.size();
    return stops[previous ? (i + n - 1) % n : (i + 1) % n];
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    UserState& s = userState();
    const Window* d = s.window(dialog);
    const Window* c = s.window(control);
    if (!d || !c)
        return 0;
    // The group: from the nearest WS_GROUP at or before the control to the next WS_GROUP.
    const auto& list = d->children;
    auto at = std::find(list.begin(), list.end(), control);
    if (at == list.end())
        return 0;
    auto start = at;
    while (start != list.begin() && !(s.window(*start)->style & WS_GROUP))
        --start;
    auto end = at + 1;
    while (end != list.end() && !(s.window(*end)->style & WS_GROUP))
        ++end;
    std::vector<HWND> group(start, end);
    auto it = std::find(group.begin(), group.end(), control);
    const std::size_t i = std::size_t(it - group.begin());
    const std::size_t n = group.size();
    return group[previous ? (i + n - 1) % n : (i + 1) % n];
}

void MapDialogRect(HWND dialog, RECT* rect)
{
    const DialogData* d = dialogOf(dialog);
    if (!d || !rect)
        return;
    const DialogBaseUnits base{d->baseX, d->baseY};
    *rect = RECT{dluToPixelsX(rect->left, base), dluToPixelsY(rect->top, base), dluToPixelsX(rect->right, base),
        dluToPixelsY(rect->bottom, base)};
}

LONG GetDialogBaseUnits()
{
    return LONG(MAKELONG(8, 16));
}

BOOL MessageBeep(UINT type)
{
    backend().beep(type);
    return TRUE;
}
